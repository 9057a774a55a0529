/*
 * Checks how a spline is cut where it crosses itself, comparing the pieces with the crossing that
 * the geometry library finds on the converted curve. Pieces arrive in m_Pieces in the order of the
 * walk along the spline, and the tests leave the source spline's ownership with the caller.
 * Splines without a crossing, a null pointer and a spline without data must add no piece.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>

#include "entity_elements.h"
#include "engine/element/CurveConversion.h"
#include "engine/element/SplineSelfIntersection.h"
#include "ge/acge.h"

namespace {

class SelfSplitTest : public ElementTest {
protected:
    // The list holds raw pointers that the test owns. Deleting them here also covers a test that
    // stops early at a failed ASSERT.
    ~SelfSplitTest() override
    {
        for (AcRxObject* piece : m_Pieces)
            delete piece;
    }
    std::list<AcRxObject*> m_Pieces;
};

AcGePoint2d StartOf(const AcRxObject* object)
{
    AcGePoint3d p;
    // The cast result is used unchecked, so the object must be a curve.
    AcDbCurve::cast(object)->getStartPoint(p);
    return AcGePoint2d(p.x, p.y);
}

AcGePoint2d EndOf(const AcRxObject* object)
{
    AcGePoint3d p;
    AcDbCurve::cast(object)->getEndPoint(p);
    return AcGePoint2d(p.x, p.y);
}

TEST_F(SelfSplitTest, CrossingSplineIsCutAtTheCrossing)
{
    // The first leg rises to (10, 10) and the last runs back from (10, 0) to (0, 10), so the two
    // cross once.
    std::unique_ptr<AcDbSpline> spline(SplineThrough({{0, 0}, {10, 10}, {10, 0}, {0, 10}}));
    // Where the geometry library sees the crossing.
    const std::unique_ptr<AcGeNurbCurve2d> curve(SplineToNurbCurve2d(spline.get()));
    const AcGeCurveCurveInt2d self(*curve, *curve);
    ASSERT_EQ(self.numIntPoints(), 1);
    SplitSplineAtSelfIntersections(spline.get(), m_Pieces);
    // One crossing is passed twice, which cuts the spline into the part before it, the loop and
    // the part after it.
    ASSERT_EQ(m_Pieces.size(), 3u);
    const auto first = m_Pieces.begin(), loop = std::next(first), last = std::next(loop);
    for (AcRxObject* piece : m_Pieces)
        EXPECT_NE(AcDbSpline::cast(piece), nullptr);
    AcGePoint3d start, end;
    spline->getStartPoint(start);
    spline->getEndPoint(end);
    EXPECT_LT(StartOf(*first).distanceTo(AcGePoint2d(start.x, start.y)), 1e-9);
    EXPECT_LT(EndOf(*last).distanceTo(AcGePoint2d(end.x, end.y)), 1e-9);
    // The loop starts and ends at the crossing, where the others meet it.
    const AcGePoint2d crossing = StartOf(*loop);
    // Looser than the checks between neighbouring pieces, because two separately computed
    // crossings are compared.
    EXPECT_LT(crossing.distanceTo(self.intPoint(0)), 1e-6);
    EXPECT_LT(EndOf(*loop).distanceTo(crossing), 1e-6);
    EXPECT_LT(EndOf(*first).distanceTo(crossing), 1e-9);
    EXPECT_LT(StartOf(*last).distanceTo(EndOf(*loop)), 1e-9);
}

TEST_F(SelfSplitTest, SplineThatDoesNotCrossItselfGivesNoPiece)
{
    std::unique_ptr<AcDbSpline> spline(CurvedSpline());
    SplitSplineAtSelfIntersections(spline.get(), m_Pieces);
    EXPECT_TRUE(m_Pieces.empty());
    SplitSplineAtSelfIntersections(nullptr, m_Pieces);
    EXPECT_TRUE(m_Pieces.empty());
}

TEST_F(SelfSplitTest, SplineWithoutDataIsReportedAndLeftWhole)
{
    AcDbSpline empty;
    SplitSplineAtSelfIntersections(&empty, m_Pieces);
    EXPECT_TRUE(m_Pieces.empty());
    EXPECT_EQ(ErrorBoxTexts(), std::vector<std::wstring>{L"Error 33-488"});
    EXPECT_NE(cadhost::DebugLogText().find(L"\n*** Null NURBS! ***"), std::wstring::npos);
}

}  // namespace
