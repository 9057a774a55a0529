// Thinning the cut parameters of one element so that no piece is shorter
// than a tolerance.
#include <cmath>
#include <iterator>
#include <limits>

#include "gecurv2d.h"
#include "geintrvl.h"
#include "engine/element/ElementSplit.h"
#include "engine/run/RunParameters.h"
#include "frame/ResultCodes.h"

namespace {

// A parameter that is not finite names no point: it would also break the
// order the thinning relies on.
bool SortFiniteParams(ParamList& params)
{
    params.remove_if([](double t) { return !std::isfinite(t); });
    if (params.empty())
        return false;
    params.sort();
    return true;
}

}  // namespace

double LengthToParamTol(const AcGeCurve2d& curve, double length)
{
    AcGeInterval interval(1e-12);
    curve.getInterval(interval);
    const double span = interval.upperBound() - interval.lowerBound();
    const double curveLength = curve.length(interval.lowerBound(), interval.upperBound(), gEngineTol.equalPoint());
    if (!(curveLength > 0.0) || !std::isfinite(curveLength))
        return std::numeric_limits<double>::infinity();
    return span / curveLength * length;
}

int SortAndThinParams(const AcGeCurve2d*, ParamList& params, const double& tolerance)
{
    if (params.empty() || !SortFiniteParams(params))
        return RESULT_FAIL;
    auto kept = params.begin();
    auto it = std::next(kept);
    while (it != params.end()) {
        if (!(*it - *kept < tolerance)) {
            kept = it++;
            continue;
        }
        if (std::next(it) != params.end()) {
            it = params.erase(it);
            continue;
        }
        // The last entry is an end of the element: the one before it goes.
        if (kept != params.begin())
            params.erase(kept);
        break;
    }
    return RESULT_OK;
}

int SortAndThinParamsByLength(const AcGeCurve2d* curve, ParamList& params, const double& length)
{
    if (params.empty() || !SortFiniteParams(params))
        return RESULT_FAIL;
    if (!curve)
        return RESULT_OK;
    const double tol = LengthToParamTol(*curve, length);
    auto kept = params.begin();
    for (auto it = std::next(kept); it != params.end();) {
        if (*it - *kept < tol)
            it = params.erase(it);
        else
            kept = it++;
    }
    return RESULT_OK;
}
