#include "engine/element/CurveDivision.h"

#include <algorithm>
#include <boost/thread/thread.hpp>
#include <cmath>
#include <iterator>
#include <vector>

#include "acadstrc.h"
#include "dbcurve.h"
#include "gecurv2d.h"
#include "geintrvl.h"
#include "gepnt2d.h"
#include "getol.h"
#include "engine/element/ChordThinning.h"
#include "engine/element/DivisionLimit.h"
#include "frame/Cancellation.h"
#include "frame/DebugTrace.h"
#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"
#include "frame/ResultCodes.h"

void DivideElementByLength(const CKlvElement& element, const double& step, std::set<double>& params)
{
    params.clear();
    const AcGeCurve2d* curve = element.GetCurve();
    if (!curve)
        return;
    AcGeInterval interval(1e-12);
    curve->getInterval(interval);
    const double lower = interval.lowerBound();
    const double upper = interval.upperBound();
    params.insert(lower);
    if (!element.IsClosed())
        params.insert(upper);
    if (step < element.m_Length) {
        const double spacing = LimitDivisionStep(*curve, false, element.m_Length, step);
        const double delta = (upper - lower) * spacing / element.m_Length;
        // A step of zero or less, or one too small to move the parameter,
        // would never reach the upper bound.
        if (delta > 0.0 && std::isfinite(delta)) {
            for (double t = lower + delta; t < upper - 0.9 * delta; t += delta) {
                params.insert(t);
                if (t + delta == t)
                    break;
                PollAbort();
            }
        }
    }
    if (element.IsSpline() && params.size() == 1) {
        if (!element.IsClosed()) {
            DebugTrace(L"\nNot Closed");
        } else {
            DebugTrace(L"\nInputDivLength: %f, m_Length: %f, RLength: %f\nLowerBound: %f, UpperBound: %f", step,
                       element.m_Length, curve->length(lower, upper, AcGeContext::gTol.equalPoint()), lower, upper);
            DebugTrace(L"\nClosed");
        }
    }
}

int SimplifyCurveParams(const CKlvElement& element, std::set<double>& params)
{
    const AcGeCurve2d* curve = element.GetCurve();
    if (!curve)
        return RESULT_FAIL;
    return ThinByChords(
        params, g_RunParameters.m_MainFuzz, [curve](double t) { return curve->evalPoint(t); },
        [](std::set<double>& items, std::set<double>::iterator it) { return items.erase(it); });
}

int SimplifyPointList(std::list<AcGePoint2d>& points, const double& tolerance)
{
    return ThinByChords(
        points, tolerance, [](const AcGePoint2d& p) { return p; },
        [](std::list<AcGePoint2d>& items, std::list<AcGePoint2d>::iterator it) { return items.erase(it); });
}

int SimplifyPointEntries(PointEntryList& entries, const double& tolerance)
{
    return ThinByChords(
        entries, tolerance, [](const PointEntry& entry) { return entry.first; },
        [](PointEntryList& items, PointEntryList::iterator it) {
            delete it->second;
            return items.erase(it);
        });
}

namespace {

// Below this many distances one thread finds them sooner than several.
const size_t kDistancesPerThread = 4096;

// The parameters at the distances, in their order; a distance the curve
// cannot place gives none. Each is found on its own, so that threads that
// share the work find the very parameters one thread would.
void ParamsAtDistances(const AcDbCurve& curve, const std::vector<double>& distances, std::deque<double>& params)
{
    std::vector<double> found(distances.size(), 0.0);
    std::vector<char> placed(distances.size(), 0);
    const auto run = [&](size_t first, size_t end) {
        for (size_t i = first; i < end && !g_AbortFlag; ++i)
            placed[i] = curve.getParamAtDist(distances[i], found[i]) == Acad::eOk;
    };
    const size_t threads = std::min<size_t>(std::max(1u, boost::thread::hardware_concurrency()),
                                            distances.size() / kDistancesPerThread);
    const size_t share = threads > 1 ? (distances.size() + threads - 1) / threads : distances.size();
    boost::thread_group group;
    // A thread that cannot be started leaves its share, and those after it,
    // to this one.
    size_t started = 1;
    try {
        for (; started < threads; ++started)
            group.create_thread([&run, started, share, &distances] {
                run(started * share, std::min(distances.size(), (started + 1) * share));
            });
    } catch (const boost::thread_resource_error&) {
    }
    run(0, share);
    run(started * share, distances.size());
    group.join_all();
    PollAbort();
    for (size_t i = 0; i < distances.size(); ++i)
        if (placed[i])
            params.push_back(found[i]);
}

}  // namespace

int GetCurveDivisionParams(const AcDbCurve* curve, std::deque<double>& params, double* usedStep)
{
    if (!curve)
        return RESULT_OK;
    params.clear();
    double startParam = 0.0, endParam = 0.0, length = 0.0;
    curve->getStartParam(startParam);
    curve->getEndParam(endParam);
    params.push_back(startParam);
    if (curve->getDistAtParam(endParam, length) != Acad::eOk)
        length = 0.0;
    double step = g_RunParameters.m_DivCurveLength;
    // A step of zero, or one too small to move the distance, never ends.
    if (length > step && step > 0.0 && std::isfinite(length)) {
        step = LimitCurveDivisionStep(*curve, length, step);
        std::vector<double> distances;
        for (double k = 1.0; k * step < length && (k + 1.0) * step != k * step; k += 1.0) {
            distances.push_back(k * step);
            PollAbort();
        }
        ParamsAtDistances(*curve, distances, params);
    }
    if (!curve->isClosed())
        params.push_back(endParam);
    if (usedStep)
        *usedStep = step;
    return RESULT_OK;
}

int DivideElementToPointMap(const CKlvElement& element, const double& step, ParamPointMap& points)
{
    points.clear();
    std::set<double> params;
    DivideElementByLength(element, step, params);
    for (double t : params)
        points[t] = element.GetPointAtParam(t);
    return RESULT_OK;
}
