// Curves that stand still, jitter at the scale of the tolerance or lie far
// from parameter zero: their self-crossings and lengths come in bounded work
// (these inputs used to take from seconds to hours) and keep their meaning.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ge/acge.h"
#include "ge/gecubicfit.h"

namespace {

// A cubic with uniform interior knots through the given control points.
std::unique_ptr<AcGeNurbCurve2d> Cubic(const std::vector<AcGePoint2d>& points)
{
    AcGePoint2dArray p;
    for (const AcGePoint2d& q : points)
        p.append(q);
    const int n = static_cast<int>(points.size());
    std::vector<double> knots;
    for (int i = 0; i < n + 4; ++i)
        knots.push_back(std::min(std::max(i - 3, 0), n - 3));
    return std::make_unique<AcGeNurbCurve2d>(3, AcGeKnotVector(static_cast<int>(knots.size()), knots.data()), p);
}

int SelfCrossings(const AcGeCurve2d& curve)
{
    const std::unique_ptr<AcGeCurve2d> copy(curve.copy());
    return AcGeCurveCurveInt2d(curve, *copy).numIntPoints();
}

TEST(DegenerateCurves, ACurveSmallerThanTheShortestLoopCrossesItselfNowhere)
{
    // Every control point at one place: a curve of one point.
    EXPECT_EQ(SelfCrossings(*Cubic(std::vector<AcGePoint2d>(2000, AcGePoint2d(5, 5)))), 0);
    // Jitter of a few tolerances back and forth; its "loops" are noise.
    std::vector<AcGePoint2d> jitter;
    for (int i = 0; i < 400; ++i)
        jitter.emplace_back(5.0 + (i % 2) * 2e-8, 5.0 + (i % 3) * 1e-8);
    EXPECT_EQ(SelfCrossings(*Cubic(jitter)), 0);
}

TEST(DegenerateCurves, ALoopIsStillFoundAmongManySpans)
{
    // The crossing cubic of the intersection tests, after a long tail of
    // spans: the loop's length is taken from the spans between its ends.
    std::vector<AcGePoint2d> points{{0, 0}, {15, 10}, {-5, 10}, {10, 0}};
    for (int i = 1; i <= 600; ++i)
        points.emplace_back(10.0 + i, (i % 2) * 0.5);
    const std::unique_ptr<AcGeNurbCurve2d> curve = Cubic(points);
    const std::unique_ptr<AcGeCurve2d> copy(curve->copy());
    const AcGeCurveCurveInt2d crossings(*curve, *copy);
    ASSERT_EQ(crossings.numIntPoints(), 1);
    double t1 = 0, t2 = 0;
    crossings.getIntParams(0, t1, t2);
    EXPECT_LE(curve->evalPoint(t1).distanceTo(curve->evalPoint(t2)), 1e-9);
}

TEST(DegenerateCurves, SpansFarFromParameterZeroAreMeasured)
{
    // Knots of chord length on a curve of 1e9 put short spans at parameters
    // of 1e9, where halving the parameter runs out of digits.
    AcGePoint3dArray fit;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(2, 0, 0),
                                 AcGePoint3d(1e9, 0, 0), AcGePoint3d(1e9 + 1, 1, 0), AcGePoint3d(1e9 + 2, 0, 0),
                                 AcGePoint3d(1e9 + 3, 1, 0), AcGePoint3d(1e9 + 4, 0, 0), AcGePoint3d(1e9 + 5, 1, 0),
                                 AcGePoint3d(1e9 + 6, 0, 0)})
        fit.append(p);
    AcGePoint3dArray ctrl;
    AcGeDoubleArray knots;
    ASSERT_TRUE(AcGeCubicFit::interpolate(fit, AcGeVector3d(), AcGeVector3d(), false, ctrl, knots));
    const AcGeNurbCurve3d curve(3, AcGeKnotVector(knots), ctrl);
    const double length = curve.length(curve.lowerParam(), curve.upperParam());
    // The polyline through dense samples of every knot span.
    double polyline = 0;
    for (int k = 3; k + 4 < knots.length(); ++k)
        for (int i = 0; i < 2000; ++i) {
            const double a = knots[k] + (knots[k + 1] - knots[k]) * i / 2000;
            const double b = knots[k] + (knots[k + 1] - knots[k]) * (i + 1) / 2000;
            polyline += curve.evalPoint(a).distanceTo(curve.evalPoint(b));
        }
    EXPECT_NEAR(length, polyline, 1e-6 * polyline);
}

}  // namespace
