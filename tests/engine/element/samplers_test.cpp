/*
 * Tests three ways of turning an element's curve into points: a given number of pieces, a given
 * spacing, and the division of a circle by the run's polygon step. The first two append to a
 * PointList and the third to LoopRingPoints, each leaving earlier content in place. The division
 * reads its step from g_RunParameters, so those tests set it before the call; the engine fixture
 * puts the saved record back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "entity_elements.h"
#include "engine/run/RunParameters.h"
#include "engine/element/Samplers.h"
#include "ge/acge.h"

namespace {

class SamplerTest : public ElementTest {
protected:
    CKlvElement* Circle(double cx, double cy, double r)
    {
        return FromEntity(new AcDbCircle(AcGePoint3d(cx, cy, 0), AcGeVector3d::kZAxis, r));
    }
    CKlvElement* Arc(double r, double start, double end)
    {
        return FromEntity(new AcDbArc(AcGePoint3d(1, 2, 0), r, start, end));
    }
    CKlvElement* Line(double x1, double y1, double x2, double y2)
    {
        return Make(CKlvElement::FromPoints({AcGePoint2d(x1, y1), AcGePoint2d(x2, y2)}));
    }
    static std::vector<AcGePoint2d> Points(const PointList& list)
    {
        // Copied to a vector so that the tests can index the points.
        return std::vector<AcGePoint2d>(list.begin(), list.end());
    }
};

void ExpectNear(const AcGePoint2d& actual, const AcGePoint2d& expected, double tol = 1e-9)
{
    // A NaN coordinate makes the distance NaN and the comparison false, so such a point fails too.
    EXPECT_LT(actual.distanceTo(expected), tol) << "(" << actual.x << ", " << actual.y << ") instead of ("
                                                << expected.x << ", " << expected.y << ")";
}

// Every point lies on the element's curve, as the geometry library sees it.
void ExpectOnCurve(const CKlvElement& element, const std::vector<AcGePoint2d>& points)
{
    for (const AcGePoint2d& p : points)
        EXPECT_TRUE(element.GetCurve()->isOn(p, AcGeTol(1e-9, 1e-9))) << "(" << p.x << ", " << p.y << ")";
}

TEST_F(SamplerTest, AFullCircleByCountClosesOnItsFirstPoint)
{
    CKlvElement* circle = Circle(1, 1, 2);
    PointList out{AcGePoint2d(7, 7)};
    SampleElementByCount(*circle, 4, out);
    const std::vector<AcGePoint2d> points = Points(out);
    ASSERT_EQ(points.size(), 6u);
    // Appended after what the list held.
    EXPECT_EQ(points[0], AcGePoint2d(7, 7));
    // Four pieces of a full turn are steps of pi/2 from angle 0 about (1, 1), radius 2. That makes
    // five points, the last on the first, and six with the one already in the list.
    const std::vector<AcGePoint2d> expected{{3, 1}, {1, 3}, {-1, 1}, {1, -1}, {3, 1}};
    for (size_t i = 0; i < expected.size(); ++i)
        ExpectNear(points[i + 1], expected[i]);
}

struct CountCase {
    const char* name;
    int count;
    // Expected size: count + 1, as both ends are included, but 2 when the count is zero or
    // negative.
    size_t points;
};

// GoogleTest finds this by overload and prints the case name in failure messages in place of the
// raw struct.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class SampleByCountTest : public SamplerTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(SampleByCountTest, GivesEquallySpacedParametersBetweenBothEnds)
{
    CKlvElement* line = Line(0, 0, 10, 5);
    PointList out;
    SampleElementByCount(*line, GetParam().count, out);
    const std::vector<AcGePoint2d> points = Points(out);
    ASSERT_EQ(points.size(), GetParam().points);
    ExpectNear(points.front(), AcGePoint2d(0, 0));
    ExpectNear(points.back(), AcGePoint2d(10, 5));
    // Inner points only. For counts of zero or less there are just the two ends, so the loop never
    // runs and never divides by zero. With count 10, point 3 is (3, 1.5).
    for (size_t i = 1; i + 1 < points.size(); ++i)
        ExpectNear(points[i], AcGePoint2d(10.0 * i / GetParam().count, 5.0 * i / GetParam().count));
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Counts, SampleByCountTest,
                         ::testing::Values(CountCase{"one", 1, 2}, CountCase{"three", 3, 4}, CountCase{"ten", 10, 11},
                                           CountCase{"zero", 0, 2}, CountCase{"negative", -3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SamplerTest, SamplingAnArcByCountFollowsTheEntity)
{
    // The upper half circle about (1, 2) with radius 2; its middle parameter pi/2 gives the top
    // point (1, 4).
    CKlvElement* arc = Arc(2, 0, kPi);
    PointList out;
    SampleElementByCount(*arc, 2, out);
    const std::vector<AcGePoint2d> points = Points(out);
    ASSERT_EQ(points.size(), 3u);
    ExpectNear(points[0], AcGePoint2d(3, 2));
    ExpectNear(points[1], AcGePoint2d(1, 4));
    ExpectNear(points[2], AcGePoint2d(-1, 2));
}

TEST_F(SamplerTest, AnElementWithoutACurveGivesNoSamples)
{
    const std::vector<CKlvElement*> curveless{Make(CKlvElement::FromPoint(AcGePoint2d(1, 1))),
                                              Make(CKlvElement::FromPoints({}))};
    for (CKlvElement* element : curveless) {
        PointList out;
        SampleElementByCount(*element, 4, out);
        // Uses the same list as the call before, so a point from either sampler fails the check.
        SampleElementBySpacing(*element, 0.5, out);
        EXPECT_TRUE(out.empty());
    }
}

struct SpacingCase {
    const char* name;
    double spacing;
    size_t points;
};

void PrintTo(const SpacingCase& c, std::ostream* os) { *os << c.name; }

class SampleBySpacingTest : public SamplerTest, public ::testing::WithParamInterface<SpacingCase> {};

// A line of length 10: the spacing is rounded to a whole number of pieces.
TEST_P(SampleBySpacingTest, DividesTheLengthIntoWholePieces)
{
    CKlvElement* line = Line(0, 0, 6, 8);
    PointList out;
    SampleElementBySpacing(*line, GetParam().spacing, out);
    const std::vector<AcGePoint2d> points = Points(out);
    ASSERT_EQ(points.size(), GetParam().points);
    // The real piece length follows from the number of points, not from the requested spacing. A
    // spacing of 2.7 gives 10 / 2.7 = 3.7, rounded to 4 pieces of 2.5 and five points; 3.0 gives
    // 3.33, so 3 pieces. A spacing of 30 rounds to 0 pieces, but one remains with both ends, as
    // for zero, negative and NaN.
    const double piece = 10.0 / (points.size() - 1);
    // (0.6, 0.8) is the unit direction of the line from (0, 0) to (6, 8).
    for (size_t i = 0; i < points.size(); ++i)
        ExpectNear(points[i], AcGePoint2d(0.6 * piece * i, 0.8 * piece * i), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Spacings, SampleBySpacingTest,
                         ::testing::Values(SpacingCase{"exact", 2.5, 5}, SpacingCase{"rounded_down", 3.0, 4},
                                           SpacingCase{"rounded_up", 2.7, 5}, SpacingCase{"longer_than_line", 30, 2},
                                           SpacingCase{"zero", 0, 2}, SpacingCase{"negative", -1, 2},
                                           SpacingCase{"nan", std::nan(""), 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SamplerTest, SamplingACircleBySpacingDoesNotRepeatItsStart)
{
    CKlvElement* circle = Circle(0, 0, 1);
    PointList out;
    SampleElementBySpacing(*circle, kPi / 2, out);
    const std::vector<AcGePoint2d> points = Points(out);
    // The circumference 2 pi in steps of pi / 2 makes four pieces. Unlike sampling by count, the
    // closing point is left out, so there are four points and not five.
    ASSERT_EQ(points.size(), 4u);
    ExpectOnCurve(*circle, points);
    ExpectNear(points[0], AcGePoint2d(1, 0));
    ExpectNear(points[2], AcGePoint2d(-1, 0), 1e-6);
}

TEST_F(SamplerTest, SamplingASplineBySpacingStaysOnTheCurve)
{
    CKlvElement* spline = FromEntity(CurvedSpline());
    ASSERT_TRUE(spline->IsSpline());
    PointList out;
    SampleElementBySpacing(*spline, spline->GetLength() / 8, out);
    const std::vector<AcGePoint2d> points = Points(out);
    // Eight pieces of an open curve have nine points, both ends included.
    ASSERT_EQ(points.size(), 9u);
    ExpectOnCurve(*spline, points);
    ExpectNear(points.front(), AcGePoint2d(0, 0));
    ExpectNear(points.back(), AcGePoint2d(10, 0));
}

class DivideCircleTest : public SamplerTest {
protected:
    // The points all on the circle about c of radius r, in counter-clockwise
    // order from angle 0 round to the start.
    static void ExpectWholeCircle(const LoopRingPoints& out, const AcGePoint2d& c, double r, size_t count)
    {
        // The helper reads points 0 and 1 further down, so it must stop here when the size is
        // wrong.
        ASSERT_EQ(out.size(), count);
        double previous = -1;
        for (const AcGePoint2d& p : out) {
            EXPECT_NEAR(p.distanceTo(c), r, 1e-9);
            // atan2 gives angles from -pi to pi; adding a full turn and taking the remainder moves
            // them to 0 up to 2 pi. The bottom point, -pi/2, becomes 3 pi/2, which keeps the order
            // rising.
            const double angle = std::fmod(std::atan2(p.y - c.y, p.x - c.x) + 2 * kPi, 2 * kPi);
            EXPECT_GT(angle + 1e-9, previous);
            previous = angle;
        }
        EXPECT_NEAR(out.at(0).x, c.x + r, 1e-9);
        // The gap back to the start is less than two steps: the whole circle.
        const double step = std::atan2(out.at(1).y - c.y, out.at(1).x - c.x);
        // With 25 points a quarter radian apart the last lies at 6.0, leaving a gap of about 0.28,
        // below the limit of 0.5.
        EXPECT_LT(2 * kPi - previous, 2 * step);
    }
};

TEST_F(DivideCircleTest, ACircleIsDividedAboutThePolygonStepApart)
{
    g_RunParameters.m_DivPolygonLength = 0.5;
    CKlvElement* circle = Circle(1, 2, 2);
    LoopRingPoints out;
    DivideCircleElement(*circle, out);
    // A circumference of 4 pi in pieces of 0.5: a quarter radian apart, up to
    // the last one more than 0.9 of a piece before the start, 25 points.
    ExpectWholeCircle(out, AcGePoint2d(1, 2), 2, 25);
}

TEST_F(DivideCircleTest, AnArcGivesThePointsOfItsWholeCircle)
{
    g_RunParameters.m_DivPolygonLength = 0.5;
    // The arc covers only pi/4 to pi/2, yet the points must start at angle 0 and go all the way
    // round.
    CKlvElement* arc = Arc(2, kPi / 4, kPi / 2);
    LoopRingPoints out;
    DivideCircleElement(*arc, out);
    ExpectWholeCircle(out, AcGePoint2d(1, 2), 2, 25);
}

TEST_F(DivideCircleTest, ASmallCircleStillGivesThreePoints)
{
    // The circumference is about 0.063, shorter than the step 0.09; zero, negative and NaN steps
    // must end at the same minimum of three points.
    for (double step : {0.09, 0.0, -1.0, std::nan("")}) {
        g_RunParameters.m_DivPolygonLength = step;
        LoopRingPoints out;
        DivideCircleElement(*Circle(1, 2, 0.01), out);
        ExpectWholeCircle(out, AcGePoint2d(1, 2), 0.01, 3);
    }
}

TEST_F(DivideCircleTest, PointsAlreadyThereStayAhead)
{
    g_RunParameters.m_DivPolygonLength = 10;
    LoopRingPoints out{AcGePoint2d(99, 99)};
    DivideCircleElement(*Circle(0, 0, 1), out);
    // A step of 10 exceeds the circumference of about 6.28, so the circle gives its minimum of
    // three points, after the one already there.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out.at(0), AcGePoint2d(99, 99));
    EXPECT_NEAR(out.at(1).x, 1.0, 1e-9);
}

TEST_F(DivideCircleTest, OtherKindsGiveNothing)
{
    // The last element is marked as a circle but has a NaN centre, so its kind alone must not be
    // enough to produce points.
    const std::vector<CKlvElement*> others{Line(0, 0, 1, 1), Make(CKlvElement::FromPoint(AcGePoint2d(1, 1))),
                                           FromEntity(CurvedSpline()),
                                           Make(CKlvElement::FromCurve(
                                               new AcGeCircArc2d(AcGePoint2d(std::nan(""), 0), 1), ELEMENT_CIRCLE))};
    for (CKlvElement* element : others) {
        LoopRingPoints out;
        DivideCircleElement(*element, out);
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
