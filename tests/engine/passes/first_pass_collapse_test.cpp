/*
 * Checks how the first pass turns elements too small to keep into points. GetCollapsePoints gives
 * the points for one element, or none if the element is to stay, and CollapseSmallElements applies
 * this to a whole list, replacing small elements by point elements at its end. The rules depend on
 * the kind of element and on the tolerances in g_RunParameters, which a case may set from the
 * length of the element it has just made. Later tests cover closed curves, points that are not
 * numbers, an empty list and a cancelled run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "first_pass_fixture.h"
#include "engine/element/ElementQueries.h"
#include "engine/passes/FirstPassCollapse.h"
#include "frame/ResultCodes.h"

namespace {

struct CollapseCase {
    // Also becomes the test's name, so it must be unique and hold letters, digits or underscores
    // only.
    const char* name;
    // Makes the element and may set the tolerances against it; returns the
    // points expected, in order.
    std::vector<AcGePoint2d> (*make)(ListBuilder& f);
};

class CollapsePointsTest : public FirstPassTest, public ::testing::WithParamInterface<CollapseCase> {};

TEST_P(CollapsePointsTest, GivesThePointsOfTheRule)
{
    ListBuilder builder = Builder();
    // Must run before GetCollapsePoints, since a case may change the tolerances as well as fill
    // m_List.
    const std::vector<AcGePoint2d> expected = GetParam().make(builder);
    // A leftover point that must be gone afterwards: GetCollapsePoints replaces the content of the
    // list, even when it has nothing to give.
    PointList points{AcGePoint2d(99, 99)};
    GetCollapsePoints(*m_List.front(), points);
    // Stops the test on a wrong count, as the loop below indexes expected by the points received.
    ASSERT_EQ(points.size(), expected.size());
    size_t i = 0;
    for (const AcGePoint2d& p : points)
        ExpectNear(p, expected[i++], 1e-9);
}

const CollapseCase kCollapseCases[] = {
    {"LineOfExactlyTheElementalFuzzIsItsMiddle",
     [](ListBuilder& f) {
         const CKlvElement* line = f.Line(1, 1, 1.00001, 1);
         // Set from the measured length because 1.00001 - 1 is not exactly 1e-5 in floating point.
         // This way the test really hits equality, which still counts as small.
         g_RunParameters.m_ElementalFuzz = line->m_Length;
         return std::vector<AcGePoint2d>{{1.000005, 1}};
     }},
    {"LineUpToTheMainFuzzIsItsDivisionPoints",
     [](ListBuilder& f) {
         // 0.008 / 0.005 rounds to two pieces.
         f.Line(0, 0, 0.008, 0);
         return std::vector<AcGePoint2d>{{0, 0}, {0.004, 0}, {0.008, 0}};
     }},
    {"LineOfExactlyTheMainFuzzIsDivided",
     [](ListBuilder& f) {
         const CKlvElement* line = f.Line(0, 0, 0, 0.01);
         // Equality again: a line as long as m_MainFuzz is still divided, here into 0.01 / 0.005 =
         // 2 pieces with three points.
         g_RunParameters.m_MainFuzz = line->m_Length;
         return std::vector<AcGePoint2d>{{0, 0}, {0, 0.005}, {0, 0.01}};
     }},
    {"LineLongerThanTheMainFuzzStays",
     [](ListBuilder& f) {
         f.Line(0, 0, 0.0101, 0);
         return std::vector<AcGePoint2d>{};
     }},
    {"CircleOfTheMainFuzzStays",
     [](ListBuilder& f) {
         // Unlike a line, a circle at the limit itself stays.
         f.Circle(0, 0, 0.01);
         return std::vector<AcGePoint2d>{};
     }},
    {"SmallCircleIsTheCornersOfItsSquare",
     [](ListBuilder& f) {
         // Circles are judged by radius and not by outline: this one is about 0.044 round, longer
         // than a line that would stay. Its points lie at angles 0, 90, 180 and 270 degrees, in
         // that order.
         f.Circle(1, 2, 0.007);
         return std::vector<AcGePoint2d>{{1.007, 2}, {1, 2.007}, {0.993, 2}, {1, 1.993}};
     }},
    {"CircleOfTheElementalFuzzIsItsCentre",
     [](ListBuilder& f) {
         // Drawing curves this small are read as points: made from geometry.
         f.Append(CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(3, 4), 1e-5), ELEMENT_CIRCLE));
         return std::vector<AcGePoint2d>{{3, 4}};
     }},
    {"PointIsItself",
     [](ListBuilder& f) {
         f.Point(5, 6);
         return std::vector<AcGePoint2d>{{5, 6}};
     }},
    {"ShortArcIsItsMiddle",
     [](ListBuilder& f) {
         // The middle is taken on the arc at angle 0.00045. The middle of the chord lies about
         // 1e-7 from it, which the tolerance of 1e-9 tells apart.
         f.Append(CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(0, 0), 1, 0, 0.0009), ELEMENT_ARC));
         return std::vector<AcGePoint2d>{{std::cos(0.00045), std::sin(0.00045)}};
     }},
    {"ArcOfTinyRadiusIsItsMiddle",
     [](ListBuilder& f) {
         // Longer than m_SubFuzz, but of a radius below it.
         f.Arc(0, 0, 0.0009, 0, kPi);
         // Half of the sweep is pi / 2, which puts the middle straight above the centre.
         return std::vector<AcGePoint2d>{{0, 0.0009}};
     }},
    {"ArcWhoseMiddleIsNearItsStartIsMiddleStartAndEnd",
     [](ListBuilder& f) {
         // The arc is 0.015 long, but its middle is only about 0.0075 from its start, and that
         // distance decides. The middle comes first in the result, before the two ends.
         f.Arc(0, 0, 0.1, 0, 0.15);
         return std::vector<AcGePoint2d>{
             {0.1 * std::cos(0.075), 0.1 * std::sin(0.075)}, {0.1, 0}, {0.1 * std::cos(0.15), 0.1 * std::sin(0.15)}};
     }},
    {"ArcWhoseMiddleIsFarFromItsStartStays",
     [](ListBuilder& f) {
         // Here the middle is about 0.0125 from the start, too far for the arc to collapse.
         f.Arc(0, 0, 0.1, 0, 0.25);
         return std::vector<AcGePoint2d>{};
     }},
    {"ElementWithoutCurveGivesNothing",
     [](ListBuilder& f) {
         f.Append(CKlvElement::FromPoints({}));
         return std::vector<AcGePoint2d>{};
     }},
};

INSTANTIATE_TEST_SUITE_P(Rules, CollapsePointsTest, ::testing::ValuesIn(kCollapseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A closed spline of length L, its tolerances set against L.
class ClosedCurveCollapseTest : public FirstPassTest {
protected:
    CKlvElement* ClosedSpline()
    {
        return Builder().Entity(SplineThrough({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}));
    }
};

TEST_F(ClosedCurveCollapseTest, ClosedSplineOfUpToFiveMainFuzzIsDividedInTenPieces)
{
    CKlvElement* spline = ClosedSpline();
    ASSERT_TRUE(spline->IsClosed());
    // Makes the length 4.9 times m_MainFuzz, just inside the limit of 5, whatever length the
    // spline fit gives.
    g_RunParameters.m_MainFuzz = spline->m_Length / 4.9;
    PointList points;
    GetCollapsePoints(*spline, points);
    // Pieces of 0.49 x m_MainFuzz; the seam is one point.
    ASSERT_EQ(points.size(), 10u);
    for (const AcGePoint2d& p : points)
        EXPECT_TRUE(spline->GetCurve()->isOn(p, AcGeTol(1e-7, 1e-7)));
    ExpectNear(points.front(), AcGePoint2d(0, 0));
}

TEST_F(ClosedCurveCollapseTest, LongerClosedSplineStays)
{
    CKlvElement* spline = ClosedSpline();
    // The length is now 5.1 times m_MainFuzz, just past the limit.
    g_RunParameters.m_MainFuzz = spline->m_Length / 5.1;
    PointList points;
    GetCollapsePoints(*spline, points);
    EXPECT_TRUE(points.empty());
}

TEST_F(FirstPassTest, SmallEllipticalArcAndSplineAreDividedLikeLines)
{
    ListBuilder f = Builder();
    CKlvElement* ellipse = f.Entity(
        new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(0.004, 0, 0), 0.5, 0, kPi / 2));
    CKlvElement* spline = f.Entity(SplineThrough({{0, 0}, {0.003, 0.002}, {0.006, 0}}));
    for (CKlvElement* element : {ellipse, spline}) {
        // Guards the premise: a longer element would give no points and the checks below would
        // mean nothing.
        ASSERT_LE(element->m_Length, g_RunParameters.m_MainFuzz);
        PointList points;
        GetCollapsePoints(*element, points);
        ASSERT_GE(points.size(), 2u);
        ExpectNear(points.front(), element->GetStartPoint());
        ExpectNear(points.back(), element->GetEndPoint());
    }
}

TEST_F(FirstPassTest, CollapseReplacesSmallElementsByPointsAtTheEnd)
{
    ListBuilder f = Builder();
    CKlvElement* long1 = f.Line(0, 0, 5, 0);
    f.Line(5, 0, 5.008, 0);
    CKlvElement* point = f.Point(7, 7);
    // Copied now because the collapse replaces this element, after which its pointer must not be
    // followed.
    const int32_t pointId = point->m_Id;
    CKlvElement* long2 = f.Line(5, 1, 9, 1);

    // Counts the points made: three from the line of 0.008 and one from the point element. With
    // the two long lines the list then holds six.
    EXPECT_EQ(CollapseSmallElements(m_List), 4);
    const std::vector<CKlvElement*> after = Contents();
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[0], long1);
    EXPECT_EQ(after[1], long2);
    const std::vector<AcGePoint2d> expected{{5, 0}, {5.004, 0}, {5.008, 0}, {7, 7}};
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(after[2 + i]->IsPoint());
        ExpectNear(*after[2 + i]->GetPointPtr(), expected[i]);
    }
    // The point element is made anew.
    EXPECT_GT(after[5]->m_Id, pointId);
}

TEST_F(FirstPassTest, CollapseAddsNoPointThatIsNotANumber)
{
    ListBuilder f = Builder();
    f.Point(kNaN, 1);
    f.Line(0, 0, 1, 0);
    // The point with a NaN is still counted, yet it is taken out and no new element replaces it,
    // so the count can exceed the points added.
    EXPECT_EQ(CollapseSmallElements(m_List), 1);
    ASSERT_EQ(m_List.size(), 1u);
    EXPECT_TRUE(m_List.front()->IsLine());
}

TEST_F(FirstPassTest, CollapseOfAnEmptyListMakesNothing)
{
    EXPECT_EQ(CollapseSmallElements(m_List), 0);
    EXPECT_TRUE(m_List.empty());
}

TEST_F(FirstPassTest, CancelledCollapseDestroysTheWorkItem)
{
    ListBuilder f = Builder();
    f.Point(1, 1);
    f.Line(0, 0, 5, 0);
    g_AbortFlag = true;
    // A cancel empties the list altogether, including the long line that a finished run would have
    // kept.
    EXPECT_EQ(ThrownCode([this] { CollapseSmallElements(m_List); }), ABORT_CODE);
    EXPECT_TRUE(m_List.empty());
}

}  // namespace
