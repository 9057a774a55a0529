#include "job/compute/SplineSamples.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>

#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include "acadstrc.h"
#include "dbspline.h"
#include "gepnt3d.h"
#include "engine/element/CurveDivision.h"
#include "frame/Cancellation.h"

void SampleSpline(const AcDbSpline& spline, CSplineSamples& samples)
{
    std::deque<double> params;
    GetCurveDivisionParams(&spline, params, &samples.m_Step);
    if (spline.isClosed() && !params.empty())
        params.push_back(params.front());
    samples.m_Points.clear();
    samples.m_Points.reserve(params.size());
    for (double param : params) {
        AcGePoint3d point;
        if (spline.getPointAtParam(param, point) == Acad::eOk)
            samples.m_Points.emplace_back(point.x, point.y);
    }
}

void SampleSplines(const std::vector<const AcDbSpline*>& splines, std::vector<CSplineSamples>& samples)
{
    samples.assign(splines.size(), CSplineSamples());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    boost::mutex failureMutex;
    std::exception_ptr failure;
    const auto work = [&] {
        for (size_t i = next++; i < splines.size() && !failed; i = next++) {
            try {
                SampleSpline(*splines[i], samples[i]);
            } catch (...) {
                boost::mutex::scoped_lock lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
                failed = true;
            }
        }
    };
    boost::thread_group helpers;
    // However this function is left, no helper may outlive what it works on.
    struct CJoin {
        boost::thread_group& m_Threads;
        ~CJoin() { m_Threads.join_all(); }
    } join{helpers};
    const size_t cores = std::max(1u, boost::thread::hardware_concurrency());
    for (size_t i = 1; i < std::min(cores, splines.size()); ++i) {
        try {
            helpers.create_thread(work);
        } catch (const boost::thread_resource_error&) {
            break;  // the threads started, this one among them, do it all
        }
    }
    work();
    helpers.join_all();
    if (failure)
        std::rethrow_exception(failure);
}
