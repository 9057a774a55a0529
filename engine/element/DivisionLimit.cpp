#include "engine/element/DivisionLimit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "dbcurve.h"
#include "dbspline.h"
#include "gearc2d.h"
#include "gecurv2d.h"
#include "geell2d.h"
#include "genurb2d.h"
#include "gevec2d.h"
#include "engine/element/CurveConversion.h"
#include "engine/run/RunParameters.h"

namespace {

// Samples of the bend in every smooth span of a free-form curve.
const int kBendSamplesPerSpan = 8;

// The largest second derivative (in parameter, or the curvature in length)
// over samples of every smooth span; NaN when a sample is not finite.
double LargestBend(const AcGeCurve2d& curve, bool byLength)
{
    std::vector<double> breaks;
    curve.getBreakParams(curve.lowerParam(), curve.upperParam(), breaks);
    double largest = 0.0;
    AcGeVector2dArray derivatives;
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        for (int k = 0; k <= kBendSamplesPerSpan; ++k) {
            const double t = breaks[i] + (breaks[i + 1] - breaks[i]) * k / kBendSamplesPerSpan;
            derivatives.removeAll();
            curve.evalPoint(t, 2, derivatives);
            if (derivatives.length() < 2)
                return std::nan("");
            const AcGeVector2d& d1 = derivatives[0];
            const AcGeVector2d& d2 = derivatives[1];
            double bend = d2.length();
            if (byLength) {
                // Where the curve stands still its curvature says nothing of its chords.
                const double speed = d1.length();
                if (!(speed > 0.0))
                    continue;
                bend = std::fabs(d1.x * d2.y - d1.y * d2.x) / (speed * speed * speed);
            }
            if (!std::isfinite(bend))
                return std::nan("");
            largest = std::max(largest, bend);
        }
    }
    return largest;
}

}  // namespace

double SagittaPieces(const AcGeCurve2d& curve, bool byLength, double length, double tolerance)
{
    if (!(tolerance > 0.0))
        return INFINITY;
    const double span = curve.upperParam() - curve.lowerParam();
    // Arcs and ellipses are parameterised by angle: their bend is a radius.
    if (curve.type() == AcGe::kCircArc2d && !byLength)
        return span * std::sqrt(static_cast<const AcGeCircArc2d&>(curve).radius() / (8.0 * tolerance));
    if (curve.type() == AcGe::kEllipArc2d && !byLength) {
        const AcGeEllipArc2d& ellipse = static_cast<const AcGeEllipArc2d&>(curve);
        const double radius = std::max(ellipse.majorRadius(), ellipse.minorRadius());
        return span * std::sqrt(radius / (8.0 * tolerance));
    }
    const double bend = LargestBend(curve, byLength);
    if (!byLength)
        return span * std::sqrt(bend / (8.0 * tolerance));
    return length * std::sqrt(bend / (8.0 * tolerance));
}

double DivisionPieceLimit(const AcGeCurve2d& curve, bool byLength, double length, double floor)
{
    const double pieces = SagittaPieces(curve, byLength, length, g_RunParameters.m_SubFuzz);
    if (!(pieces < kDivisionCapPieces))
        return kDivisionCapPieces;
    return std::max(pieces, floor);
}

double LimitDivisionStep(const AcGeCurve2d& curve, bool byLength, double length, double step)
{
    // Fewer pieces than the floor are never held back: nothing to measure. A
    // step of zero or less is the caller's to refuse.
    if (!(step > 0.0) || !(length > step * kDivisionFloorPieces))
        return step;
    return std::max(step, length / DivisionPieceLimit(curve, byLength, length));
}

double LimitRingArcStep(const AcGeCurve2d& curve, double length, double ringLength, double step)
{
    if (!(step > 0.0) || !(ringLength > step * kDivisionFloorPieces) || !(length > 0.0))
        return step;
    const double share = kDivisionFloorPieces * std::min(length / ringLength, 1.0);
    return std::max(step, length / DivisionPieceLimit(curve, false, length, share));
}

double LimitCurveDivisionStep(const AcDbCurve& curve, double length, double step)
{
    if (!(step > 0.0) || !(length > step * kDivisionFloorPieces))
        return step;
    const AcDbSpline* spline = AcDbSpline::cast(&curve);
    const std::unique_ptr<AcGeNurbCurve2d> plane(spline && !spline->isNull() ? SplineToNurbCurve2d(spline) : nullptr);
    if (!plane)
        return std::max(step, length / kDivisionCapPieces);
    return LimitDivisionStep(*plane, true, length, step);
}
