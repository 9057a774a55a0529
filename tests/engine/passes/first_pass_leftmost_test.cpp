/*
 * Checks how an element is cut where its curve reaches its smallest x, first element by element
 * and then over a list. The table test builds one element per row, lets
 * SplitElementAtLeftmostPoint fill a separate list of pieces, and compares the cut with a smallest
 * x found independently by sampling the curve. The two list tests run SplitAtLeftmostPoints and
 * look at which elements are left, in which order, and what a raised abort flag leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "first_pass_fixture.h"
#include "engine/passes/LeftmostSplit.h"
#include "frame/ResultCodes.h"

namespace {

// The smallest x of the curve, from a dense walk of its parameter range.
double SmallestX(const AcGeCurve2d& curve)
{
    AcGeInterval interval(1e-12);
    curve.getInterval(interval);
    double x = std::numeric_limits<double>::infinity();
    // The sampling must be finer than the tightest tolerance it is compared with. For the arc from
    // 3 to 4 radians the samples lie 5e-5 apart, so one is at most 2.5e-5 from the angle pi, and
    // at radius 2 its x is within about 6e-10 of the smallest. On the half circles the middle
    // sample falls on pi.
    const int steps = 20000;
    for (int i = 0; i <= steps; ++i)
        x = std::min(x, curve.evalPoint(interval.lowerBound() + interval.length() * i / steps).x);
    return x;
}

struct LeftmostCase {
    const char* name;
    // A plain function pointer, so a lambda of the table may capture nothing and reaches the list
    // through the builder alone.
    CKlvElement* (*make)(ListBuilder& f);
    bool split;
    // How far the cut may lie from the curve's smallest x: exact for arcs,
    // the sample spacing for sampled curves.
    double tolerance;
};

class LeftmostTableTest : public FirstPassTest, public ::testing::WithParamInterface<LeftmostCase> {
protected:
    // Runs after a failed ASSERT too, so pieces made before the failure are still cleared.
    void TearDown() override
    {
        ClearElementList(m_Pieces);
        FirstPassTest::TearDown();
    }
    ElementList m_Pieces;
};

TEST_P(LeftmostTableTest, CutsAtTheSmallestX)
{
    ListBuilder builder = Builder();
    CKlvElement* element = GetParam().make(builder);
    ASSERT_TRUE(element->IsValid());
    const bool split = SplitElementAtLeftmostPoint(*element, m_Pieces);
    ASSERT_EQ(split, GetParam().split);
    if (!split) {
        EXPECT_TRUE(m_Pieces.empty());
        return;
    }
    ASSERT_EQ(m_Pieces.size(), 2u);
    const CKlvElement* first = m_Pieces.front();
    const CKlvElement* second = m_Pieces.back();
    EXPECT_EQ(first->GetKind(), element->GetKind());
    EXPECT_EQ(second->GetKind(), element->GetKind());
    // The pieces keep the element's direction: the front one runs from its start to the cut, the
    // back one from the cut to its end. This holds for the clockwise arc as well.
    ExpectNear(first->GetStartPoint(), element->GetStartPoint(), 1e-9);
    ExpectNear(second->GetEndPoint(), element->GetEndPoint(), 1e-9);
    ExpectNear(first->GetEndPoint(), second->GetStartPoint(), 1e-9);
    // Checking the first piece is enough, since its end and the second piece's start have just
    // been found equal.
    EXPECT_NEAR(first->GetEndPoint().x, SmallestX(*element->GetCurve()), GetParam().tolerance);
    EXPECT_NEAR(first->m_Length + second->m_Length, element->m_Length, 1e-6);
}

// Both ends lie far to the right (x = 5 and 6) and the curve passes through (0, 1), so its
// smallest x is reached inside and not at an end.
CKlvElement* SpiralSpline(ListBuilder& f)
{
    return f.Entity(SplineThrough({{5, 5}, {0, 1}, {0.5, -3}, {6, -4}}));
}

// Rows expecting no split carry a tolerance of 0 that is never read, because the test returns
// before the cut is measured.
const LeftmostCase kLeftmostCases[] = {
    {"ArcThroughTheLeftmostPoint", [](ListBuilder& f) { return f.Arc(1, 2, 3, kPi / 2, 3 * kPi / 2); }, true,
     1e-9},
    {"ClockwiseArcThroughTheLeftmostPoint",
     [](ListBuilder& f) { return f.ArcThrough({0, 1}, {-1, 0}, {0, -1}); }, true, 1e-9},
    {"ArcOverTheSeamOfItsAngles", [](ListBuilder& f) { return f.Arc(0, 0, 2, 3, 4); }, true, 1e-9},
    {"ArcEndingAtTheLeftmostPoint", [](ListBuilder& f) { return f.Arc(0, 0, 1, 0, kPi); }, false, 0},
    {"ArcStartingAtTheLeftmostPoint", [](ListBuilder& f) { return f.Arc(0, 0, 1, kPi, 1.5 * kPi); }, false, 0},
    {"ArcOnTheRightSide", [](ListBuilder& f) { return f.Arc(0, 0, 1, -kPi / 2, kPi / 2); }, false, 0},
    {"SplineBulgingLeft", SpiralSpline, true, 0.07},
    {"SplineStartingAtItsLeftmostPoint",
     [](ListBuilder& f) { return f.Entity(SplineThrough({{0, 0}, {5, 5}, {10, 0}})); }, false, 0},
    {"SplineOfGeometryBulgingLeft",
     [](ListBuilder& f) {
         // The source element joins the list too. The element under test gets a copy of the curve,
         // so the two do not share one.
         const CKlvElement* source = SpiralSpline(f);
         return f.Append(CKlvElement::FromCurve(source->GetCurve()->copy(), ELEMENT_SPLINE));
     },
     true, 0.07},
    {"EllipticalArcThroughTheLeftEnd",
     [](ListBuilder& f) {
         // The angles 1 to 5 include pi, where this ellipse has its left end at (-1, 1).
         return f.Entity(
             new AcDbEllipse(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5, 1.0, 5.0));
     },
     true, 0.07},
    {"EllipticalArcOnTheRight",
     [](ListBuilder& f) {
         // From -1 to 1 the angle pi is left out, so the smallest x, about 2.08, is at the two
         // ends and there is nothing to cut inside.
         return f.Entity(
             new AcDbEllipse(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5, -1.0, 1.0));
     },
     false, 0},
    {"FullEllipse",
     [](ListBuilder& f) {
         return f.Entity(new AcDbEllipse(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5));
     },
     false, 0},
    {"ClosedSpline",
     [](ListBuilder& f) { return f.Entity(SplineThrough({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}})); }, false, 0},
    {"Line", [](ListBuilder& f) { return f.Line(3, 0, -3, 1); }, false, 0},
    {"Circle", [](ListBuilder& f) { return f.Circle(0, 0, 2); }, false, 0},
    {"Point", [](ListBuilder& f) { return f.Point(0, 0); }, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Kinds, LeftmostTableTest, ::testing::ValuesIn(kLeftmostCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The line and the circle must be the same objects as before and close up to the front, while the
// arc between them disappears and its two halves follow at the back.
TEST_F(FirstPassTest, SplitElementsAreReplacedByTheirPiecesAtTheEnd)
{
    ListBuilder f = Builder();
    CKlvElement* line = f.Line(0, 0, 1, 0);
    f.Arc(0, 0, 1, kPi / 2, 3 * kPi / 2);
    CKlvElement* circle = f.Circle(5, 5, 1);
    SplitAtLeftmostPoints(m_List);
    const std::vector<CKlvElement*> after = Contents();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], line);
    EXPECT_EQ(after[1], circle);
    ASSERT_TRUE(after[2]->IsArc());
    ASSERT_TRUE(after[3]->IsArc());
    ExpectNear(after[2]->GetEndPoint(), AcGePoint2d(-1, 0));
    ExpectNear(after[3]->GetStartPoint(), AcGePoint2d(-1, 0));
}

TEST_F(FirstPassTest, CancelledLeftmostSplitKeepsWhatIsNotCutYet)
{
    ListBuilder f = Builder();
    f.Arc(0, 0, 1, kPi / 2, 3 * kPi / 2);
    CKlvElement* line = f.Line(0, 0, 1, 0);
    // Raised before the call, yet the arc is gone afterwards: the cancel takes effect after the
    // first cut, and the line behind it is not reached.
    g_AbortFlag = true;
    EXPECT_EQ(ThrownCode([this] { SplitAtLeftmostPoints(m_List); }), ABORT_CODE);
    // The arc was cut and its pieces destroyed; nothing was added.
    EXPECT_EQ(Contents(), std::vector<CKlvElement*>{line});
}

}  // namespace
