#include "engine/element/StraightSpline.h"

#include <algorithm>
#include <cmath>

#include "acadstrc.h"
#include "dbspline.h"
#include "gelnsg2d.h"
#include "gepnt2d.h"
#include "gepnt3d.h"
#include "getol.h"
#include "engine/element/DivisionLimit.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"

bool IsStraightSpline(const AcDbSpline* spline)
{
    if (!spline || spline->isClosed())
        return false;
    double endParam = 0.0, length = 0.0;
    if (spline->getEndParam(endParam) != Acad::eOk || spline->getDistAtParam(endParam, length) != Acad::eOk)
        return false;
    AcGePoint3d start, end;
    spline->getStartPoint(start);
    spline->getEndPoint(end);
    const AcGeLineSeg2d chord(AcGePoint2d(start.x, start.y), AcGePoint2d(end.x, end.y));
    const double runStep = g_RunParameters.m_DivCurveLength;
    if (!(length > runStep))
        return true;
    // Without a positive step there is no walk to judge by: the curve is kept.
    if (!(runStep > 0.0) || !std::isfinite(length))
        return false;
    // The whole length, at least every step the curve's bend asks for: a hook
    // near an end counts.
    const double step = LimitCurveDivisionStep(*spline, length, runStep);
    const double pieces = std::min(std::ceil(length / step), kDivisionCapPieces);
    const int n = std::max(static_cast<int>(pieces), 2);
    for (int i = 1; i < n; ++i) {
        double param = 0.0;
        AcGePoint3d point;
        if (spline->getParamAtDist(length * i / n, param) == Acad::eOk &&
            spline->getPointAtParam(param, point) == Acad::eOk) {
            const AcGePoint2d p(point.x, point.y);
            if (p.distanceTo(chord.closestPointTo(p, AcGeContext::gTol)) > g_RunParameters.m_SubFuzz)
                return false;
        }
        PollAbort();
    }
    return true;
}
