/*
 * Samples splines into points and planned pieces on helper threads, and hands the results out in
 * the order of the input. Helpers claim spline indices under one mutex, sample with it released,
 * and swap the result into a ring of slots that Next empties in turn. With no helper running, Next
 * does the sampling itself on the calling thread.
 */
#include "job/compute/SplineSamples.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "acadstrc.h"
#include "dbspline.h"
#include "gepnt3d.h"
#include "engine/element/CurveDivision.h"

void SampleSpline(const AcDbSpline& spline, double tolerance, CSplineSamples& samples)
{
    std::deque<double> params;
    GetCurveDivisionParams(&spline, params, &samples.m_Step);
    // Repeating the first parameter closes the outline: parameters 0, 1, 2 of a closed spline are
    // evaluated as 0, 1, 2, 0.
    if (spline.isClosed() && !params.empty())
        params.push_back(params.front());
    samples.m_Points.clear();
    samples.m_Points.reserve(params.size());
    for (double param : params) {
        AcGePoint3d point;
        if (spline.getPointAtParam(param, point) == Acad::eOk)
            samples.m_Points.emplace_back(point.x, point.y);
    }
    PlanSamplesByArcs(samples.m_Points, tolerance, samples.m_Pieces);
}

CSplineSampler::CSplineSampler(const std::vector<const AcDbSpline*>& splines, double tolerance, size_t ahead)
    : m_Splines(splines),
      m_Tolerance(tolerance),
      m_Slots(std::max<size_t>(1, std::min(ahead, splines.size()))),
      m_Ready(m_Slots.size(), 0)
{
    // One spline is sampled sooner here than on a thread started for it.
    const size_t cores = std::max(1u, boost::thread::hardware_concurrency());
    const size_t helpers = splines.size() > 1 ? std::min(cores, splines.size()) : 0;
    try {
        for (size_t i = 0; i < helpers; ++i)
            m_Helpers.create_thread([this] { Help(); });
    } catch (const boost::thread_resource_error&) {
        // The helpers started do it all; with none, Next samples itself.
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the helpers already using
        // this object are joined here.
        Stop();
        throw;
    }
}

CSplineSampler::~CSplineSampler() { Stop(); }

void CSplineSampler::Stop()
{
    {
        boost::mutex::scoped_lock lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    m_Helpers.join_all();
}

void CSplineSampler::Help()
{
    CSplineSamples samples;
    boost::mutex::scoped_lock lock(m_Mutex);
    for (;;) {
        // A helper may only start a spline whose slot is free. With 3 slots and 2 splines taken,
        // index 4 may start, but 5 waits because it shares slot 2 with spline 2, which is still
        // untaken.
        m_Changed.wait(lock, [this] {
            return m_Stopping || m_Started == m_Splines.size() || m_Started < m_Taken + m_Slots.size();
        });
        if (m_Stopping || m_Started == m_Splines.size())
            return;
        const size_t i = m_Started++;
        lock.unlock();
        try {
            SampleSpline(*m_Splines[i], m_Tolerance, samples);
        } catch (...) {
            lock.lock();
            // The first failure is kept; the other helpers finish the spline in hand and then
            // stop.
            if (!m_Failure)
                m_Failure = std::current_exception();
            m_Stopping = true;
            m_Changed.notify_all();
            return;
        }
        lock.lock();
        std::swap(m_Slots[i % m_Slots.size()], samples);
        m_Ready[i % m_Slots.size()] = 1;
        m_Changed.notify_all();
    }
}

void CSplineSampler::Next(CSplineSamples& samples)
{
    if (m_Helpers.size() == 0) {
        SampleSpline(*m_Splines[m_Taken++], m_Tolerance, samples);
        return;
    }
    boost::mutex::scoped_lock lock(m_Mutex);
    const size_t slot = m_Taken % m_Slots.size();
    m_Changed.wait(lock, [this, slot] { return m_Ready[slot] || m_Failure; });
    if (m_Failure)
        std::rethrow_exception(m_Failure);
    std::swap(m_Slots[slot], samples);
    m_Ready[slot] = 0;
    ++m_Taken;
    m_Changed.notify_all();
}
