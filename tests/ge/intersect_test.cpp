/*
 * Checks AcGeCurveCurveInt2d, which finds the points where two 2d curves meet. A table of curve
 * pairs runs through one test body that verifies the count, the ascending order along the first
 * curve, the parameter ranges and that both curves pass through each reported point. Separate
 * tests cover a curve against its own copy, the merging of close points and the seam of a closed
 * curve. The small factory functions at the top build the curves for both groups.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "ge/acge.h"

namespace {

const double kPi = AcGe::kPi;

std::unique_ptr<AcGeCurve2d> line(double x0, double y0, double x1, double y1)
{
    return std::make_unique<AcGeLineSeg2d>(AcGePoint2d(x0, y0), AcGePoint2d(x1, y1));
}

// The knot vector must hold the number of points plus the degree plus one values, for example 4 +
// 3 + 1 = 8 for a cubic on four points. An empty weight list selects the non-rational constructor.
std::unique_ptr<AcGeCurve2d> nurbs(int degree, std::vector<AcGePoint2d> pts, std::vector<double> knots,
                                   std::vector<double> weights = {})
{
    AcGePoint2dArray p;
    for (const AcGePoint2d& q : pts)
        p.append(q);
    AcGeKnotVector k(static_cast<int>(knots.size()), knots.data());
    if (weights.empty())
        return std::make_unique<AcGeNurbCurve2d>(degree, k, p);
    AcGeDoubleArray w;
    for (double x : weights)
        w.append(x);
    return std::make_unique<AcGeNurbCurve2d>(degree, k, p, w);
}

// A cubic that swings through a wide S across the x axis.
std::unique_ptr<AcGeCurve2d> sCurve()
{
    // The control points are evenly spaced in x, so x = 6t, and y = 40t^3 - 60t^2 + 24t - 2. Its
    // roots are t = 0.5 and about 0.113 and 0.887, which gives the three crossings with the x
    // axis.
    return nurbs(3, {{0, -2}, {2, 6}, {4, -6}, {6, 2}}, {0, 0, 0, 0, 1, 1, 1, 1});
}

struct IntCase {
    const char* name;
    // Functions that make the curves, not the curves themselves: gtest copies its parameters and a
    // unique_ptr cannot be copied.
    std::function<std::unique_ptr<AcGeCurve2d>()> a, b;
    int count;
    // When filled, it needs exactly count entries, because the test reads it with the index of the
    // intersection.
    std::vector<AcGePoint2d> points;  // expected, in order of t1 (empty: not checked)
};

class Intersections : public ::testing::TestWithParam<IntCase> {};

TEST_P(Intersections, ReportedPointsLieOnBothCurvesInOrder)
{
    const IntCase& c = GetParam();
    std::unique_ptr<AcGeCurve2d> a = c.a(), b = c.b();
    AcGeCurveCurveInt2d x(*a, *b);
    // Has to stop the test on a mismatch, since the loop below indexes the expected points by the
    // reported number.
    ASSERT_EQ(x.numIntPoints(), c.count);
    AcGeInterval ia, ib;
    a->getInterval(ia);
    b->getInterval(ib);
    // Lower than any parameter in the table, so the first point passes the order check.
    double last = -1e300;
    for (int i = 0; i < x.numIntPoints(); ++i) {
        double t1 = 0, t2 = 0;
        x.getIntParams(i, t1, t2);
        EXPECT_GE(t1, ia.lowerBound());
        EXPECT_LE(t1, ia.upperBound());
        EXPECT_GE(t2, ib.lowerBound());
        EXPECT_LE(t2, ib.upperBound());
        // Strictly greater, so the same meeting point reported twice at one parameter also fails.
        EXPECT_GT(t1, last) << "ascending t1";
        last = t1;
        AcGePoint2d p = x.intPoint(i);
        // Each curve is evaluated at its own parameter. Together the two checks catch swapped
        // parameters as well as a point that lies on one curve only.
        EXPECT_LE(a->evalPoint(t1).distanceTo(p), 1e-9);
        EXPECT_LE(b->evalPoint(t2).distanceTo(p), 1e-9);
        if (!c.points.empty()) {
            EXPECT_NEAR(p.x, c.points[static_cast<size_t>(i)].x, 1e-9) << "point " << i;
            EXPECT_NEAR(p.y, c.points[static_cast<size_t>(i)].y, 1e-9) << "point " << i;
        }
    }
    // Swapping the curves gives the same points.
    AcGeCurveCurveInt2d y(*b, *a);
    // The order now follows the parameter of the other curve, so the points may come in a
    // different sequence and just their number is compared.
    EXPECT_EQ(y.numIntPoints(), c.count);
}

// Captures by value, so the returned function stays usable after the arguments are gone.
auto circle(double x, double y, double r)
{
    return [=] { return std::unique_ptr<AcGeCurve2d>(new AcGeCircArc2d(AcGePoint2d(x, y), r)); };
}

const double kS2 = std::sqrt(2.0);

// A shared stretch has no single meeting point and gives 0, while collinear segments or concentric
// arcs that share just an end give 1. A tangent point is also counted once. Expected points follow
// the parameter of the first curve: for CirclesTwo the upper point at 60 degrees comes before the
// lower one at 300. Names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, Intersections,
    ::testing::Values(
        IntCase{"LinesCrossing", [] { return line(0, 0, 4, 4); }, [] { return line(0, 4, 4, 0); }, 1, {{2, 2}}},
        IntCase{"LinesParallel", [] { return line(0, 0, 4, 0); }, [] { return line(0, 1, 4, 1); }, 0, {}},
        IntCase{"LinesCollinearOverlap", [] { return line(0, 0, 4, 0); }, [] { return line(2, 0, 6, 0); }, 0, {}},
        IntCase{"LinesCollinearTouchAtEnds", [] { return line(0, 0, 4, 0); }, [] { return line(4, 0, 6, 0); }, 1,
                {{4, 0}}},
        IntCase{"LinesTAtAnEnd", [] { return line(0, 0, 4, 0); }, [] { return line(2, 0, 2, 3); }, 1, {{2, 0}}},
        IntCase{"LinesMissingBeyondAnEnd", [] { return line(0, 0, 4, 0); }, [] { return line(5, -1, 5, 1); }, 0, {}},
        IntCase{"LineCircleTwo", [] { return line(-5, 0, 5, 0); }, circle(0, 0, 2), 2, {{-2, 0}, {2, 0}}},
        IntCase{"LineCircleTangent", [] { return line(-5, 2, 5, 2); }, circle(0, 0, 2), 1, {{0, 2}}},
        IntCase{"LineCircleNone", [] { return line(-5, 2.1, 5, 2.1); }, circle(0, 0, 2), 0, {}},
        IntCase{"LineCircleFromInside", [] { return line(0, 0, 5, 0); }, circle(0, 0, 2), 1, {{2, 0}}},
        IntCase{"LineArcOnlyOnTheArc",
                [] { return line(-5, 0, 5, 0); },
                [] { return std::unique_ptr<AcGeCurve2d>(new AcGeCircArc2d(AcGePoint2d(0, 0), 2, -1, 1)); }, 1,
                {{2, 0}}},
        IntCase{"CirclesTwo", circle(0, 0, 2), circle(2, 0, 2), 2, {{1, std::sqrt(3.0)}, {1, -std::sqrt(3.0)}}},
        IntCase{"CirclesTangentOutside", circle(0, 0, 2), circle(3, 0, 1), 1, {{2, 0}}},
        IntCase{"CirclesTangentInside", circle(0, 0, 2), circle(1, 0, 1), 1, {{2, 0}}},
        IntCase{"CirclesConcentric", circle(0, 0, 2), circle(0, 0, 2), 0, {}},
        IntCase{"ArcsConcentricTouchingAtEnd",
                [] { return std::unique_ptr<AcGeCurve2d>(new AcGeCircArc2d(AcGePoint2d(0, 0), 2, 0, kPi / 2)); },
                [] { return std::unique_ptr<AcGeCurve2d>(new AcGeCircArc2d(AcGePoint2d(0, 0), 2, kPi / 2, kPi)); }, 1,
                {{0, 2}}},
        IntCase{"ArcsConcentricOverlap",
                [] { return std::unique_ptr<AcGeCurve2d>(new AcGeCircArc2d(AcGePoint2d(0, 0), 2, 0, 2)); },
                [] { return std::unique_ptr<AcGeCurve2d>(new AcGeCircArc2d(AcGePoint2d(0, 0), 2, 1, 3)); }, 0, {}},
        IntCase{"LineEllipse",
                [] { return line(-5, 0.5, 5, 0.5); },
                [] {
                    // At y = 0.5 the ellipse has x = 2 * sqrt(1 - 0.25), which is sqrt(3), on
                    // either side.
                    return std::unique_ptr<AcGeCurve2d>(new AcGeEllipArc2d(
                        AcGePoint2d(0, 0), AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, 2.0, 1.0));
                },
                2, {{-std::sqrt(3.0), 0.5}, {std::sqrt(3.0), 0.5}}},
        IntCase{"LineEllipseTangent",
                [] { return line(-5, 1, 5, 1); },
                [] {
                    // The line y = 1 touches the end of the short axis, where two roots fall
                    // together and must come out as one point.
                    return std::unique_ptr<AcGeCurve2d>(new AcGeEllipArc2d(
                        AcGePoint2d(0, 0), AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, 2.0, 1.0));
                },
                1, {{0, 1}}},
        IntCase{"LineRotatedEllipse",
                [] { return line(0, 0, 10, 10); },
                [] {
                    // The long axis lies on the diagonal, and 2 * sqrt(2) along it reaches (2, 2).
                    // The line starts at the centre, so the opposite vertex is not met.
                    return std::unique_ptr<AcGeCurve2d>(new AcGeEllipArc2d(
                        AcGePoint2d(0, 0), AcGeVector2d(1, 1), AcGeVector2d(-1, 1), 2.0 * kS2, 1.0));
                },
                1, {{2, 2}}},
        IntCase{"CircleEllipse", circle(0, 0, 1.5),
                [] {
                    // The radius 1.5 lies between the half axes 1 and 2, so there is one crossing
                    // in each quadrant, near (1.29, 0.76) and its mirror images.
                    return std::unique_ptr<AcGeCurve2d>(new AcGeEllipArc2d(
                        AcGePoint2d(0, 0), AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, 2.0, 1.0));
                },
                4, {}},
        IntCase{"LineNurbs", [] { return line(-1, 0, 7, 0); }, sCurve, 3, {}},
        IntCase{"NurbsNurbs", sCurve,
                [] { return nurbs(2, {{-1, 1}, {3, -3}, {7, 1}}, {0, 0, 0, 1, 1, 1}); }, 3, {}},
        IntCase{"NurbsTouchAtEnds", sCurve, [] { return nurbs(2, {{6, 2}, {7, 5}, {9, 2}}, {0, 0, 0, 1, 1, 1}); },
                1, {{6, 2}}},
        IntCase{"NurbsArc", sCurve, circle(3, 0, 1), 2, {}}),
    [](const ::testing::TestParamInfo<IntCase>& i) { return i.param.name; });

TEST(GeCurveCurveInt2d, SelfLoopOfANurbsIsReportedOnceWithDistinctParams)
{
    // A cubic whose control polygon crosses itself makes one loop.
    std::unique_ptr<AcGeCurve2d> loop = nurbs(3, {{0, 0}, {15, 10}, {-5, 10}, {10, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    std::unique_ptr<AcGeCurve2d> twin(loop->copy());
    // A curve and its copy share every point at equal parameters. Only places reached at two
    // different parameters count as crossings.
    AcGeCurveCurveInt2d x(*loop, *twin);
    ASSERT_EQ(x.numIntPoints(), 1);
    double t1, t2;
    x.getIntParams(0, t1, t2);
    // The crossing could be found as (t1, t2) and as (t2, t1). It is reported once, with the
    // smaller parameter first.
    EXPECT_LT(t1, t2);
    EXPECT_LE(loop->evalPoint(t1).distanceTo(loop->evalPoint(t2)), 1e-9);
    // By symmetry the crossing is at x = 5.
    EXPECT_NEAR(x.intPoint(0).x, 5.0, 1e-9);
    // A cusp is not a crossing.
    std::unique_ptr<AcGeCurve2d> cusp = nurbs(3, {{0, 0}, {10, 10}, {0, 10}, {10, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    // Here x' = 30(1 - 2t)^2 and y' = 30(1 - 2t), so the curve stops and turns back at t = 0.5
    // without meeting itself at another parameter. The temporary copy lives until the end of the
    // full expression, long enough for the count to be read.
    EXPECT_EQ(AcGeCurveCurveInt2d(*cusp, *std::unique_ptr<AcGeCurve2d>(cusp->copy())).numIntPoints(), 0);
    // Curves that never cross themselves report nothing against a copy.
    AcGeCircArc2d c(AcGePoint2d(0, 0), 1);
    // The seam of the circle is reached at both 0 and two pi, yet it does not count as a crossing.
    EXPECT_EQ(AcGeCurveCurveInt2d(c, *std::unique_ptr<AcGeCurve2d>(c.copy())).numIntPoints(), 0);
    std::unique_ptr<AcGeCurve2d> s = sCurve();
    EXPECT_EQ(AcGeCurveCurveInt2d(*s, *std::unique_ptr<AcGeCurve2d>(s->copy())).numIntPoints(), 0);
}

TEST(GeCurveCurveInt2d, PointsCloserThanTheToleranceAreMerged)
{
    // A chord so close to the circle's top that its two crossings are within 1e-6.
    AcGeCircArc2d c(AcGePoint2d(0, 0), 1.0);
    // The chord lies 1e-13 below the top, so its half length is about sqrt(2e-13) = 4.5e-7 and the
    // crossings are about 9e-7 apart. That is inside a tolerance of 1e-6 and outside one of 1e-8.
    AcGeLineSeg2d l(AcGePoint2d(-2, 1 - 1e-13), AcGePoint2d(2, 1 - 1e-13));
    EXPECT_EQ(AcGeCurveCurveInt2d(c, l, AcGeTol(1e-6, 1e-6)).numIntPoints(), 1);
    EXPECT_EQ(AcGeCurveCurveInt2d(c, l, AcGeTol(1e-8, 1e-8)).numIntPoints(), 2);
}

TEST(GeCurveCurveInt2d, ClosedCurvesReportParamsInTheirOwnIntervals)
{
    // The crossing at the circle's seam (angle 0) is reported once.
    AcGeCircArc2d c(AcGePoint2d(0, 0), 2.0);
    AcGeLineSeg2d l(AcGePoint2d(2, -1), AcGePoint2d(2, 1));
    AcGeCurveCurveInt2d x(c, l);
    ASSERT_EQ(x.numIntPoints(), 1);
    double t1, t2;
    x.getIntParams(0, t1, t2);
    // The line touches the circle at (2, 0), which belongs to both ends of the interval. Either
    // parameter is accepted, but not both as separate points.
    EXPECT_TRUE(t1 < 1e-9 || t1 > AcGe::kTwoPi - 1e-9);
    EXPECT_NEAR(t2, 0.5, 1e-12);
}

}  // namespace
