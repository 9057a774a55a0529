/*
 * Samples curves at roughly a wanted spacing and thins such samples where the curve runs nearly
 * straight. Elements are divided evenly in parameter by one generator that feeds either a set or a
 * vector; drawing curves are divided evenly in length, by asking the curve for the parameter at
 * each distance. The simplifiers share one chord-thinning routine and hand it their own way to
 * read a point and erase an item.
 */
#include "engine/element/CurveDivision.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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

namespace {

// Gives `add` the bounds of the element's curve and its samples, in the
// order the set of DivideElementByLength is filled; the bounds.
template <class Add>
void EachDivisionParam(const CKlvElement& element, const AcGeCurve2d& curve, const double& step, double& lower,
                       double& upper, Add add)
{
    AcGeInterval interval(1e-12);
    curve.getInterval(interval);
    lower = interval.lowerBound();
    upper = interval.upperBound();
    add(lower);
    // On a closed curve the upper bound is the lower bound's point again and would be a duplicate
    // sample.
    if (!element.IsClosed())
        add(upper);
    if (step < element.m_Length) {
        // The limiter can only lengthen the step. The next line turns length into parameter as if
        // speed were constant: bounds 0 to 10, length 100 and spacing 30 give a delta of 3.
        const double spacing = LimitDivisionStep(curve, false, element.m_Length, step);
        const double delta = (upper - lower) * spacing / element.m_Length;
        // A step of zero or less, or one too small to move the parameter,
        // would never reach the upper bound.
        if (delta > 0.0 && std::isfinite(delta)) {
            // Stopping 0.9 of a delta short avoids a sliver before the upper bound. With bounds 0
            // to 10 and delta 3 the limit is 7.3, so 3 and 6 are added and the last gap is 4.
            for (double t = lower + delta; t < upper - 0.9 * delta; t += delta) {
                add(t);
                if (t + delta == t)
                    break;
                PollAbort();
            }
        }
    }
}

// A closed spline keeps a single sample when the step is not below its length; an open one does so
// when its bounds are equal.
void TraceLoneSample(const CKlvElement& element, const double& step, size_t count, double lower, double upper)
{
    if (!element.IsSpline() || count != 1)
        return;
    if (!element.IsClosed()) {
        DebugTrace(L"\nNot Closed");
    } else {
        DebugTrace(L"\nInputDivLength: %f, m_Length: %f, RLength: %f\nLowerBound: %f, UpperBound: %f", step,
                   element.m_Length, element.GetCurve()->length(lower, upper, AcGeContext::gTol.equalPoint()), lower,
                   upper);
        DebugTrace(L"\nClosed");
    }
}

}  // namespace

void DivideElementByLength(const CKlvElement& element, const double& step, std::set<double>& params)
{
    params.clear();
    const AcGeCurve2d* curve = element.GetCurve();
    if (!curve)
        return;
    double lower = 0.0, upper = 0.0;
    // The set sorts and drops equal values, so the upper bound may arrive before the inner
    // samples.
    EachDivisionParam(element, *curve, step, lower, upper, [&params](double t) { params.insert(t); });
    TraceLoneSample(element, step, params.size(), lower, upper);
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
            // Erasing the entry frees only the pointer, so the object has to be deleted while the
            // entry still exists.
            delete it->second;
            return items.erase(it);
        });
}

int GetCurveDivisionParams(const AcDbCurve* curve, std::deque<double>& params, double* usedStep)
{
    if (!curve)
        return RESULT_OK;
    params.clear();
    double startParam = 0.0, endParam = 0.0, length = 0.0;
    curve->getStartParam(startParam);
    curve->getEndParam(endParam);
    params.push_back(startParam);
    // Without a length the loop is skipped, leaving the start and, for an open curve, the end.
    if (curve->getDistAtParam(endParam, length) != Acad::eOk)
        length = 0.0;
    double step = g_RunParameters.m_DivCurveLength;
    // A step of zero, or one too small to move the distance, never ends.
    if (length > step && step > 0.0 && std::isfinite(length)) {
        step = LimitCurveDivisionStep(*curve, length, step);
        // Multiplying by k keeps rounding errors from adding up. Length 100 and step 30 give 30,
        // 60 and 90; the last piece is the remainder, here 10, however short.
        for (double k = 1.0; k * step < length && (k + 1.0) * step != k * step; k += 1.0) {
            double param = 0.0;
            if (curve->getParamAtDist(k * step, param) == Acad::eOk)
                params.push_back(param);
            PollAbort();
        }
    }
    if (!curve->isClosed())
        params.push_back(endParam);
    if (usedStep)
        *usedStep = step;
    return RESULT_OK;
}

void DivideElementToPoints(const CKlvElement& element, const double& step, std::vector<double>& params,
                           std::vector<AcGePoint2d>& points)
{
    params.clear();
    points.clear();
    const AcGeCurve2d* curve = element.GetCurve();
    if (!curve)
        return;
    double lower = 0.0, upper = 0.0;
    bool finite = true;
    EachDivisionParam(element, *curve, step, lower, upper, [&](double t) {
        params.push_back(t);
        finite = finite && std::isfinite(t);
    });
    // Samples arrive as lower, upper, then the inner ones, so they need sorting before equal
    // neighbours can be dropped.
    if (finite) {
        // As the set keeps them: ascending, the first of equal ones.
        std::stable_sort(params.begin(), params.end());
        params.erase(std::unique(params.begin(), params.end()), params.end());
    } else {
        // A set compares what is not a number with no order of its own.
        const std::set<double> kept(params.begin(), params.end());
        params.assign(kept.begin(), kept.end());
    }
    TraceLoneSample(element, step, params.size(), lower, upper);
    // Filled last, from the final parameters, so that points[i] belongs to params[i].
    for (double t : params)
        points.push_back(element.GetPointAtParam(t));
}
