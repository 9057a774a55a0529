/*
 * Checks the 2d curve classes against geometry whose answers can be worked out by hand: points at
 * a parameter, lengths, projection, closedness, splitting and the nearest points of two curves.
 * Tests for a single class come first, then those that go through the AcGeCurve2d interface. Two
 * parameterized fixtures run one body over a table of arcs and over four kinds of curve placed
 * about 1e6 from the origin. Curves handed out by pointer belong to the caller, so the tests wrap
 * them in unique_ptr or delete them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ge/acge.h"

namespace {

const double kPi = AcGe::kPi;

// The tolerance is absolute and applies to x and y separately. Near 1e6 neighbouring doubles are
// about 1.2e-10 apart, so there the default of 1e-12 passes nothing but an exact match. Results of
// an iterative search need a wider value.
void expectPoint(const AcGePoint2d& p, double x, double y, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

TEST(GeLineSeg2d, ParameterRunsFromZeroAtStartToOneAtEnd)
{
    AcGeLineSeg2d l(AcGePoint2d(1, 2), AcGePoint2d(5, 5));
    AcGeInterval i;
    l.getInterval(i);
    EXPECT_EQ(i.lowerBound(), 0.0);
    EXPECT_EQ(i.upperBound(), 1.0);
    // The segment runs by (4, 3), so half of it adds (2, 1.5) to the start. The next line shows
    // that evalPoint extrapolates along the line instead of clamping.
    expectPoint(l.evalPoint(0.5), 3, 3.5);
    expectPoint(l.evalPoint(1.25), 6, 5.75);  // outside the interval
    EXPECT_DOUBLE_EQ(l.length(), 5.0);
    EXPECT_DOUBLE_EQ(l.paramAtLength(0.0, 2.5), 0.5);
    // The false argument measures the length backwards from the given parameter.
    EXPECT_DOUBLE_EQ(l.paramAtLength(1.0, 2.5, false), 0.5);
    EXPECT_DOUBLE_EQ(l.paramAtLength(0.0, 50.0), 1.0);  // clamped at the end
    // The offset from the start is (5, -2). Its dot product with (4, 3) is 14, and 14 over the
    // squared length 25 gives 0.56.
    EXPECT_DOUBLE_EQ(l.paramOf(AcGePoint2d(6, 0)), 0.56);  // the foot point
}

// Projecting on a segment normally divides by its squared length, which is zero here. The results
// are pinned to parameter 0 and the common point, so a NaN would fail. The segment still counts as
// valid, unlike a circle of zero radius.
TEST(GeLineSeg2d, ZeroLengthSegmentBehavesAsItsPoint)
{
    AcGeLineSeg2d l(AcGePoint2d(3, 4), AcGePoint2d(3, 4));
    EXPECT_TRUE(l.isValid());
    EXPECT_EQ(l.length(), 0.0);
    EXPECT_EQ(l.paramOf(AcGePoint2d(10, 10)), 0.0);
    expectPoint(l.closestPointTo(AcGePoint2d(10, 10)), 3, 4);
    EXPECT_EQ(l.paramAtLength(0.0, 1.0), 0.0);
    EXPECT_TRUE(l.isClosed());
}

TEST(GeCircArc2d, FullCircleStartsAtPlusXAndRunsToTwoPi)
{
    AcGeCircArc2d c(AcGePoint2d(1, 1), 2.0);
    EXPECT_EQ(c.startAng(), 0.0);
    EXPECT_EQ(c.endAng(), AcGe::kTwoPi);
    expectPoint(c.evalPoint(0.0), 3, 1);
    expectPoint(c.evalPoint(kPi / 2), 1, 3);
    EXPECT_TRUE(c.isClosed());
    EXPECT_NEAR(c.length(0, AcGe::kTwoPi), 4 * kPi, 1e-12);
    // The parameter is an angle, so a length of pi on radius 2 is a turn of pi / 2.
    EXPECT_NEAR(c.paramAtLength(0.0, kPi), kPi / 2, 1e-15);
}

TEST(GeCircArc2d, ParamOfStaysInsideAWrappingInterval)
{
    // An arc over [350, 550] degrees: its leftmost point is at 540 degrees.
    AcGeCircArc2d a(AcGePoint2d(0, 0), 1.0);
    // The range passes a full turn, so an angle taken from a point's direction may have to be
    // raised by 360 degrees before it fits. The leftmost point goes from 180 to 540, and the +x
    // direction is reported as 360, not 0.
    AcGeInterval range(350 * kPi / 180, 550 * kPi / 180);
    ASSERT_TRUE(a.setInterval(range));
    EXPECT_NEAR(a.paramOf(AcGePoint2d(-1, 0)), kPi * 3, 1e-12);
    EXPECT_NEAR(a.paramOf(AcGePoint2d(1, 0)), AcGe::kTwoPi, 1e-12);
    // The direction of 90 degrees is inside because 90 + 360 = 450 lies between 350 and 550.
    EXPECT_TRUE(a.isOn(AcGePoint2d(0, 1)));
    EXPECT_FALSE(a.isOn(AcGePoint2d(0, -1)));  // 270 degrees is outside
    // A point off the arc projects to the nearer end.
    EXPECT_NEAR(a.paramOf(AcGePoint2d(-0.1, -1)), 550 * kPi / 180, 1e-12);
}

TEST(GeCircArc2d, SetAddsATurnToAnEndBelowTheStart)
{
    // The end of 0.5 pi is below the start of 1.5 pi and becomes 2.5 pi. The arc then passes
    // through 2 pi, the +x direction, on its way from bottom to top.
    AcGeCircArc2d a(AcGePoint2d(0, 0), 1.0, 1.5 * kPi, 0.5 * kPi);
    EXPECT_DOUBLE_EQ(a.endAng(), 2.5 * kPi);
    expectPoint(a.startPoint(), 0, -1);
    expectPoint(a.endPoint(), 0, 1);
    expectPoint(a.evalPoint(2 * kPi), 1, 0);
}

struct ThreePointCase {
    // Used as the suffix of the test name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    AcGePoint2d s, m, e;
    bool clockwise;
    AcGePoint2d center;
    double radius;
};

class ThreePointArc : public ::testing::TestWithParam<ThreePointCase> {};

// A clockwise arc must also have a parameter that rises from s to e. Code that walks from startAng
// to endAng therefore meets the three points in the order given, whatever the sense.
TEST_P(ThreePointArc, ParameterRisesFromStartThroughMiddleToEnd)
{
    const ThreePointCase& c = GetParam();
    AcGeCircArc2d a(c.s, c.m, c.e);
    ASSERT_TRUE(a.isValid());
    EXPECT_EQ(a.isClockWise(), c.clockwise);
    expectPoint(a.center(), c.center.x, c.center.y);
    EXPECT_NEAR(a.radius(), c.radius, 1e-12);
    EXPECT_LT(a.startAng(), a.endAng());
    expectPoint(a.startPoint(), c.s.x, c.s.y);
    expectPoint(a.endPoint(), c.e.x, c.e.y);
    double tm = a.paramOf(c.m);
    // Strictly between the ends: the middle point decides which of the two arcs joining s and e is
    // meant.
    EXPECT_GT(tm, a.startAng());
    EXPECT_LT(tm, a.endAng());
    expectPoint(a.evalPoint(tm), c.m.x, c.m.y);
}

// The first two rows are the same half circle walked in opposite senses. The row cwLong goes from
// 270 degrees through 180 to 0, a sweep of 270 degrees, so it catches code that takes the shorter
// way round. The last row repeats the first around (1e6, 1e6), where squaring raw coordinates
// would lose the digits that matter.
INSTANTIATE_TEST_SUITE_P(
    Senses, ThreePointArc,
    ::testing::Values(ThreePointCase{"ccw", {1, 0}, {0, 1}, {-1, 0}, false, {0, 0}, 1.0},
                      ThreePointCase{"cw", {-1, 0}, {0, 1}, {1, 0}, true, {0, 0}, 1.0},
                      ThreePointCase{"cwLong", {0, -2}, {-2, 0}, {2, 0}, true, {0, 0}, 2.0},
                      ThreePointCase{"farAway", {1e6 + 1, 1e6}, {1e6, 1e6 + 1}, {1e6 - 1, 1e6}, false, {1e6, 1e6}, 1.0}),
    [](const ::testing::TestParamInfo<ThreePointCase>& i) { return i.param.name; });

TEST(GeCircArc2d, DegenerateInputIsDetectable)
{
    // No circle passes through three different points on one line. The failure shows as isValid
    // being false and a radius of 0, while evalPoint still returns a finite point.
    AcGeCircArc2d collinear(AcGePoint2d(0, 0), AcGePoint2d(1, 1), AcGePoint2d(2, 2));
    EXPECT_FALSE(collinear.isValid());
    EXPECT_EQ(collinear.radius(), 0.0);
    expectPoint(collinear.evalPoint(0.3), 0, 0);
    AcGeCircArc2d coincident(AcGePoint2d(1, 1), AcGePoint2d(1, 1), AcGePoint2d(1, 1));
    EXPECT_FALSE(coincident.isValid());
    EXPECT_FALSE(AcGeCircArc2d(AcGePoint2d(0, 0), 0.0).isValid());
    AcGeCircArc2d nan(AcGePoint2d(std::nan(""), 0), 1.0);
    EXPECT_FALSE(nan.isValid());
    // Queries on degenerate curves return without hanging.
    nan.paramOf(AcGePoint2d(1, 1));
    // Comparisons with NaN are false, so a search loop must not depend on one becoming true in
    // order to stop.
    EXPECT_FALSE(nan.isOn(AcGePoint2d(1, 1)));
    AcGeLineSeg2d l(AcGePoint2d(0, 0), AcGePoint2d(1, 0));
    EXPECT_EQ(AcGeCurveCurveInt2d(l, nan).numIntPoints(), 0);
}

TEST(GeEllipArc2d, ParameterIsEccentricAnomalyNotPolarAngle)
{
    // Axes of any length give only directions.
    AcGeEllipArc2d e(AcGePoint2d(10, 0), AcGeVector2d(0, 5), AcGeVector2d(-3, 0), 2.0, 1.0);
    expectPoint(e.evalPoint(0.0), 10, 2);
    expectPoint(e.evalPoint(kPi / 2), 9, 0);
    double t = kPi / 4;
    AcGePoint2d p = e.evalPoint(t);
    expectPoint(p, 10 - std::sqrt(0.5), 2 * std::sqrt(0.5));
    // Its polar angle from the centre about the major axis is atan(b/a tan t), not t.
    double polar = std::atan2(-(p.x - 10), p.y);
    // For t of 45 degrees the polar angle is atan(0.5), about 26.6 degrees. The two agree only on
    // the axes of this ellipse, so paramOf cannot return a plain atan2 of the offset.
    EXPECT_NEAR(polar, std::atan(0.5), 1e-12);
    EXPECT_NEAR(e.paramOf(p), t, 1e-12);
}

TEST(GeEllipArc2d, LengthAndParamAtLength)
{
    // Circumference of a = 2, b = 1 (complete elliptic integral).
    AcGeEllipArc2d e(AcGePoint2d(0, 0), AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, 2.0, 1.0);
    const double circumference = 9.688448220547675;
    EXPECT_NEAR(e.length(0, AcGe::kTwoPi), circumference, 1e-10);
    // By symmetry half the circumference ends at pi. The arc length of an ellipse has no
    // elementary inverse, so the other lengths are checked by measuring the returned piece again.
    double half = e.paramAtLength(0.0, circumference / 2);
    EXPECT_NEAR(half, kPi, 1e-9);
    double q = e.paramAtLength(0.0, 1.0);
    EXPECT_NEAR(e.length(0.0, q), 1.0, 1e-10);
    double back = e.paramAtLength(kPi, 1.0, false);
    EXPECT_NEAR(e.length(back, kPi), 1.0, 1e-10);
    EXPECT_LT(back, kPi);
}

// Projection onto each kind far from the origin: the point found must itself
// pass isOn with the global tolerance.
class FarFromOrigin : public ::testing::TestWithParam<int> {
protected:
    // Returns a new curve owned by the caller. The numbers have to match those listed where the
    // suite is instantiated; a value other than 0, 1 or 2 yields the NURBS curve.
    static std::unique_ptr<AcGeCurve2d> make(int kind)
    {
        // The fractions have no exact binary form, so the coordinates carry rounding of about
        // 1e-10 from the start.
        AcGePoint2d c(1e6 + 0.123, -1e6 + 0.456);
        switch (kind) {
        case 0:
            return std::make_unique<AcGeLineSeg2d>(c, c + AcGeVector2d(3.3, 1.7));
        case 1:
            return std::make_unique<AcGeCircArc2d>(c, 2.5, 0.3, 4.0);
        case 2:
            return std::make_unique<AcGeEllipArc2d>(c, AcGeVector2d(1, 1), AcGeVector2d(-1, 1), 3.0, 1.2, 0.2, 5.5);
        default: {
            AcGePoint2dArray pts;
            for (AcGeVector2d v : {AcGeVector2d(0, 0), AcGeVector2d(1, 2), AcGeVector2d(3, -1), AcGeVector2d(4, 1),
                                   AcGeVector2d(6, 0)})
                pts.append(c + v);
            // Five control points of degree 3 need 5 + 3 + 1 = 9 knots. The inner knot at 0.4
            // makes two spans of unequal length.
            double k[] = {0, 0, 0, 0, 0.4, 1, 1, 1, 1};
            return std::make_unique<AcGeNurbCurve2d>(3, AcGeKnotVector(9, k), pts);
        }
        }
    }
};

TEST_P(FarFromOrigin, ClosestPointIsOnTheCurveWithGlobalTolerance)
{
    std::unique_ptr<AcGeCurve2d> c = make(GetParam());
    AcGeInterval range;
    c->getInterval(range);
    for (int i = 0; i <= 20; ++i) {
        // Gives 21 samples including both ends, where the nearest point may be an end and not a
        // perpendicular foot.
        double t = range.lowerBound() + range.length() * i / 20.0;
        AcGePoint2d onCurve = c->evalPoint(t);
        // Moves the sample by 0.3 in a direction that turns by one radian each time, so that both
        // sides of the curve are tried.
        AcGePoint2d near = onCurve + AcGeVector2d(0.3 * std::cos(i), 0.3 * std::sin(i));
        AcGePoint2d q = c->closestPointTo(near);
        EXPECT_TRUE(c->isOn(q, AcGeContext::gTol)) << "sample " << i;
        // The sample itself is on the curve at distance 0.3, so a true nearest point cannot be
        // farther than that. The 1e-9 allows for rounding at these coordinates.
        EXPECT_LE(q.distanceTo(near), near.distanceTo(onCurve) + 1e-9) << "sample " << i;
        EXPECT_TRUE(c->isOn(onCurve, AcGeContext::gTol)) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FarFromOrigin, ::testing::Values(0, 1, 2, 3));

TEST(GeCurve2d, IsOnAndIsClosedAtTheirToleranceBoundaries)
{
    AcGeTol tol(1e-3, 1e-3);
    AcGeLineSeg2d l(AcGePoint2d(0, 0), AcGePoint2d(10, 0));
    EXPECT_TRUE(l.isOn(AcGePoint2d(5, 0.999e-3), tol));
    EXPECT_FALSE(l.isOn(AcGePoint2d(5, 1.001e-3), tol));
    // Past an end the distance to the end point counts, although the query lies exactly on the
    // infinite line.
    EXPECT_TRUE(l.isOn(AcGePoint2d(10 + 0.999e-3, 0), tol));
    EXPECT_FALSE(l.isOn(AcGePoint2d(10 + 1.001e-3, 0), tol));

    AcGeCircArc2d c(AcGePoint2d(0, 0), 5.0);
    EXPECT_TRUE(c.isOn(AcGePoint2d(0, 5 + 0.999e-3), tol));
    EXPECT_FALSE(c.isOn(AcGePoint2d(0, 5 + 1.001e-3), tol));

    // An arc whose ends are 0.999e-3 apart is closed, 1.001e-3 apart is not.
    double gapIn = 2 * std::asin(0.999e-3 / 10), gapOut = 2 * std::asin(1.001e-3 / 10);
    // A chord of length d on radius 5 spans an angle of 2 * asin(d / 10), which is how the gaps
    // are computed. The closedness test must compare the distance between the end points, not the
    // missing angle.
    EXPECT_TRUE(AcGeCircArc2d(AcGePoint2d(0, 0), 5.0, 0.0, AcGe::kTwoPi - gapIn).isClosed(tol));
    EXPECT_FALSE(AcGeCircArc2d(AcGePoint2d(0, 0), 5.0, 0.0, AcGe::kTwoPi - gapOut).isClosed(tol));
    EXPECT_FALSE(AcGeLineSeg2d(AcGePoint2d(0, 0), AcGePoint2d(1.001e-3, 0)).isClosed(tol));
    EXPECT_TRUE(AcGeLineSeg2d(AcGePoint2d(0, 0), AcGePoint2d(0.999e-3, 0)).isClosed(tol));
}

TEST(GeCurve2d, SetIntervalKeepsTheParameterToPointMapping)
{
    AcGeEllipArc2d e(AcGePoint2d(0, 0), AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, 2.0, 1.0);
    AcGePoint2d before = e.evalPoint(1.0);
    // Trimming changes the interval alone. Rescaling the parameter to the new range would move the
    // point at 1.0 and break callers that stored parameters.
    ASSERT_TRUE(e.setInterval(AcGeInterval(0.5, 2.0)));
    expectPoint(e.evalPoint(1.0), before.x, before.y);
    EXPECT_EQ(e.startAng(), 0.5);
    // A range with its ends reversed is refused, and so is a default-constructed one.
    EXPECT_FALSE(e.setInterval(AcGeInterval(3.0, 2.0)));
    EXPECT_FALSE(e.setInterval(AcGeInterval()));
}

TEST(GeCurve2d, SplitPiecesKeepClassAndParameterisation)
{
    AcGeCircArc2d c(AcGePoint2d(2, 3), 1.5);
    AcGeCurve2d *p1 = nullptr, *p2 = nullptr;
    c.getSplitCurves(1.0, p1, p2);
    ASSERT_TRUE(p1 && p2);
    // The pieces are new objects owned by the caller.
    std::unique_ptr<AcGeCurve2d> a(p1), b(p2);
    EXPECT_EQ(a->type(), AcGe::kCircArc2d);
    AcGeInterval ia, ib;
    a->getInterval(ia);
    b->getInterval(ib);
    EXPECT_EQ(ia.upperBound(), 1.0);
    EXPECT_EQ(ib.lowerBound(), 1.0);
    EXPECT_EQ(ib.upperBound(), AcGe::kTwoPi);
    // The second piece keeps the angles of the whole circle, so 2.0 means the same point on both.
    expectPoint(b->evalPoint(2.0), c.evalPoint(2.0).x, c.evalPoint(2.0).y);

    // At an end: one null piece; outside: both null.
    c.getSplitCurves(0.0, p1, p2);
    // The variable still held the address of an earlier piece before the call, so null here proves
    // that the call overwrites its outputs.
    EXPECT_EQ(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    delete p2;
    c.getSplitCurves(AcGe::kTwoPi, p1, p2);
    EXPECT_EQ(p2, nullptr);
    ASSERT_NE(p1, nullptr);
    delete p1;
    // A full turn is about 6.283, so 7.0 is outside and is not wrapped round to 0.717.
    c.getSplitCurves(7.0, p1, p2);
    EXPECT_EQ(p1, nullptr);
    EXPECT_EQ(p2, nullptr);
    c.getSplitCurves(std::nan(""), p1, p2);
    EXPECT_EQ(p1, nullptr);
}

TEST(GeCurve2d, ClosestPointsOfTwoCurvesForANearMiss)
{
    // A circle of radius 1 at the origin and a line passing 0.01 above it.
    AcGeCircArc2d c(AcGePoint2d(0, 0), 1.0);
    // The nearest point is at parameter 3 / 7 of the line, so neither an end nor the midpoint
    // gives the answer by luck.
    AcGeLineSeg2d l(AcGePoint2d(-3, 1.01), AcGePoint2d(4, 1.01));
    AcGePoint2d onLine;
    AcGePoint2d onCircle = c.closestPointTo(l, onLine);
    expectPoint(onCircle, 0, 1, 1e-9);
    expectPoint(onLine, 0, 1.01, 1e-9);

    // Two ellipses side by side: the gap between their nearest vertices.
    AcGeEllipArc2d e1(AcGePoint2d(0, 0), AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, 2.0, 1.0);
    // The long axis points along y and the radius of 0.4 along x, which puts the leftmost point at
    // 4.5 - 0.4 = 4.1.
    AcGeEllipArc2d e2(AcGePoint2d(4.5, 0), AcGeVector2d::kYAxis, -AcGeVector2d::kXAxis, 3.0, 0.4);
    AcGePoint2d on2;
    AcGePoint2d on1 = e1.closestPointTo(e2, on2);
    // Near a minimum the distance changes with the square of the offset, so the points are fixed
    // less sharply than the distance. Hence 1e-8 here.
    expectPoint(on1, 2, 0, 1e-8);
    expectPoint(on2, 4.1, 0, 1e-8);
    // Crossing curves give a crossing.
    AcGeLineSeg2d through(AcGePoint2d(-3, 0.5), AcGePoint2d(3, 0.5));
    on1 = c.closestPointTo(through, on2);
    // The line meets the circle twice and either crossing will do, so the test asks only that the
    // two points coincide.
    EXPECT_NEAR(on1.distanceTo(on2), 0.0, 1e-10);
}

// A circle that counts the points asked of it.
class CountedCircle : public AcGeCircArc2d {
public:
    using AcGeCircArc2d::AcGeCircArc2d;
    // Evaluation in the base classes reaches this override through virtual dispatch, which lets
    // the test measure the work done without changing any result.
    void evalLocal(double t, AcGeVector2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const override
    {
        ++m_Points;
        AcGeCircArc2d::evalLocal(t, p, d1, d2);
    }
    // Mutable because evalLocal is const.
    mutable long m_Points = 0;
};

TEST(GeCurve2d, ACurveDrawnTwiceIsClosestToItselfAtOnce)
{
    // Touching at the first points tried: no pair of pieces comes nearer, and
    // a drawing of a thousand such circles would meet every pair of them.
    CountedCircle a(AcGePoint2d(10, 10), 5.0), b(AcGePoint2d(10, 10), 5.0);
    AcGePoint2d onB;
    const AcGePoint2d onA = a.closestPointTo(b, onB);
    // Exact equality is meant: the two circles are built from the same numbers, so equal
    // parameters give equal points.
    EXPECT_EQ(onA.distanceTo(onB), 0.0);
    EXPECT_NEAR(onA.distanceTo(AcGePoint2d(10, 10)), 5.0, 1e-9);
    // The ends tried, not the pieces of either circle (hundreds, met pair by pair).
    EXPECT_LT(a.m_Points + b.m_Points, 100);
}

}  // namespace
