#include "engine/element/CurveDivision.h"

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

int DivideElementToPointMap(const CKlvElement& element, const double& step, ParamPointMap& points)
{
    points.clear();
    std::set<double> params;
    DivideElementByLength(element, step, params);
    for (double t : params)
        points[t] = element.GetPointAtParam(t);
    return RESULT_OK;
}
