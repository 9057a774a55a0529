/*
 * Tests the pass that bridges gaps between the ends of elements with the help of hulls. A test
 * fills the list, runs RunElementStages2 and then examines three things: the elements left in the
 * list, the lines added between former ends, and the number of hulls the thread still holds, which
 * must be zero after success and cancel alike. Some tests also trace loops through the node graph,
 * to show that an outline open before the pass is closed after it. The tolerances set in the
 * fixture decide which gaps count, so the coordinates are chosen to suit them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "hull_fixture.h"
#include "engine/element/ElementListOps.h"
#include "engine/passes/FirstPass.h"
#include "engine/graph/LoopTrace.h"
#include "engine/graph/NodeGraph.h"
#include "engine/passes/SecondPass.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "ge/acge.h"
#include "win/hostwin.h"

namespace {

// Sets the tolerances that the gaps below are measured against and owns the list handed to the
// pass.
class SecondPassTest : public HullTest {
protected:
    void SetUp() override
    {
        HullTest::SetUp();
        // Powers of two keep a gap of exactly m_MainFuzz at it.
        g_RunParameters.m_MainFuzz = 0.125;
        g_RunParameters.m_SubFuzz = 0.0125;
        g_RunParameters.m_ElementalFuzz = 1e-4;
        g_RunParameters.m_GridMargin = 0.25;
        gEngineTol = AcGeTol(1e-4, 1e-4);
    }
    void TearDown() override
    {
        // The elements are cleared first, while the base fixture they were built on is still up.
        ClearElementList(m_List);
        HullTest::TearDown();
    }
    CKlvElement* Line(double x1, double y1, double x2, double y2)
    {
        CKlvElement* element = CKlvElement::FromEntity(AddLine(x1, y1, x2, y2));
        m_List.push_back(element);
        return element;
    }
    CKlvElement* Point(double x, double y)
    {
        CKlvElement* element = CKlvElement::FromPoint(AcGePoint2d(x, y));
        m_List.push_back(element);
        return element;
    }
    // A square of side 4 whose last side stops `gap` short of the first corner.
    void SquareWithGap(double gap)
    {
        Line(0, 0, 4, 0);
        Line(4, 0, 4, 4);
        Line(4, 4, 0, 4);
        Line(0, 4, 0, gap);
    }
    std::vector<CKlvElement*> Contents() const { return std::vector<CKlvElement*>(m_List.begin(), m_List.end()); }
    // The outlines the engine worker would trace from the list.
    size_t LoopCount()
    {
        BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
        size_t loops = 0;
        // Each round takes one loop out of the graph. The limit of 100 ends the test should a
        // removal ever fail to make the graph smaller.
        while (!graph.empty() && loops < 100) {
            LoopBimap loop;
            TraceLoop(graph, loop);
            // An empty loop means that what remains in the graph closes nowhere, so open ends are
            // not counted.
            if (loop.empty())
                break;
            ++loops;
            RemoveLoopFromGraph(graph, loop);
        }
        return loops;
    }
    // Whether some line of the list joins the two points, either way round.
    bool HasLineBetween(const AcGePoint2d& a, const AcGePoint2d& b) const
    {
        // Ten times 1e-4 is 1e-3, well below the smallest gap looked for, 0.05, so the two ends of
        // a bridge cannot be taken for each other.
        const double tol = 10 * g_RunParameters.m_ElementalFuzz;
        for (const CKlvElement* element : m_List) {
            if (!element->IsLine())
                continue;
            const AcGePoint2d s = element->GetStartPoint();
            const AcGePoint2d e = element->GetEndPoint();
            if ((s.distanceTo(a) < tol && e.distanceTo(b) < tol) || (s.distanceTo(b) < tol && e.distanceTo(a) < tol))
                return true;
        }
        return false;
    }

    ElementList m_List;
};

TEST_F(SecondPassTest, AnEmptyListIsLeftAlone)
{
    // An empty list is reported as a failure code, not thrown and not taken as success.
    EXPECT_EQ(RunElementStages2(m_List, nullptr), RESULT_FAIL);
    EXPECT_TRUE(m_List.empty());
    EXPECT_EQ(ThreadHullCount(), 0u);
}

TEST_F(SecondPassTest, ElementsWithoutGapsLeaveUnchanged)
{
    SquareWithGap(0);
    const std::vector<CKlvElement*> before = Contents();
    EXPECT_EQ(RunElementStages2(m_List, nullptr), RESULT_OK);
    // Equal pointers in equal order: without a gap the pass neither copies nor moves an element.
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(ThreadHullCount(), 0u);
    EXPECT_EQ(LoopCount(), 1u);
}

TEST_F(SecondPassTest, ASquareWithACornerGapIsClosed)
{
    SquareWithGap(0.05);
    // The corner is open by 0.05, so nothing can be traced yet. The gap is below the main
    // tolerance of 0.125 and the pass should close it.
    EXPECT_EQ(LoopCount(), 0u);
    const std::vector<CKlvElement*> before = Contents();
    EXPECT_EQ(RunElementStages2(m_List, nullptr), RESULT_OK);
    // The sides stay in front (the hull pass may reorder them), the bridge
    // comes behind them.
    ASSERT_GT(m_List.size(), before.size());
    EXPECT_EQ(std::set<CKlvElement*>(m_List.begin(), std::next(m_List.begin(), 4)),
              std::set<CKlvElement*>(before.begin(), before.end()));
    EXPECT_TRUE(HasLineBetween(AcGePoint2d(0, 0.05), AcGePoint2d(0, 0)));
    EXPECT_EQ(ThreadHullCount(), 0u);
    EXPECT_EQ(LoopCount(), 1u);
}

struct GapCase {
    const char* name;
    double gap;  // in units of m_MainFuzz
    bool bridged;
};

class GapTableTest : public SecondPassTest, public ::testing::WithParamInterface<GapCase> {};

// The limit itself is included. With a factor of 1 the second line starts at 1.125, which is exact
// in binary, so the gap is 0.125 and is bridged; with 1.01 it is 0.12625 and stays open. A bridge
// adds one element to the two lines.
TEST_P(GapTableTest, EndsWithinTheMainToleranceAreBridged)
{
    const double gap = GetParam().gap * g_RunParameters.m_MainFuzz;
    Line(0, 0, 1, 0);
    Line(1 + gap, 0, 3, 0);
    EXPECT_EQ(RunElementStages2(m_List, nullptr), RESULT_OK);
    EXPECT_EQ(HasLineBetween(AcGePoint2d(1, 0), AcGePoint2d(1 + gap, 0)), GetParam().bridged);
    EXPECT_EQ(m_List.size(), GetParam().bridged ? 3u : 2u);
    EXPECT_EQ(ThreadHullCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Gaps, GapTableTest,
                         ::testing::Values(GapCase{"half", 0.5, true}, GapCase{"exactly", 1.0, true},
                                           GapCase{"beyond", 1.01, false}, GapCase{"far", 8.0, false}),
                         [](const ::testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

// Two rooms side by side: the left one with a door in its lower wall, the
// wall between them stopping 0.05 short of the upper wall.
TEST_F(SecondPassTest, TheFloorPlanKeepsTheDoorOpenAndJoinsTheWall)
{
    // The door from x = 2 to x = 3 is eight times the main tolerance wide and has to stay open,
    // while the gap of 0.05 above the dividing wall is within it.
    Line(0, 0, 2, 0);
    Line(3, 0, 10, 0);
    Line(10, 0, 10, 6);
    Line(10, 6, 0, 6);
    Line(0, 6, 0, 0);
    Line(5, 0, 5, 5.95);
    // The first pass comes before the second, as the dividing wall starts at (5, 0) in the middle
    // of a lower wall.
    RunElementStages1(m_List);
    EXPECT_EQ(LoopCount(), 0u);
    EXPECT_EQ(RunElementStages2(m_List, nullptr), RESULT_OK);
    EXPECT_FALSE(HasLineBetween(AcGePoint2d(2, 0), AcGePoint2d(3, 0)));
    EXPECT_TRUE(HasLineBetween(AcGePoint2d(5, 5.95), AcGePoint2d(5, 6)));
    // Only the right room is closed now.
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    LoopBimap loop;
    TraceLoop(graph, loop);
    ASSERT_FALSE(loop.empty());
    for (LoopBimap::right_const_iterator it = loop.right.begin(); it != loop.right.end(); ++it) {
        const CKlvElement* element = it->second.GetElement();
        // No element of the loop may reach left of the dividing wall. That requires both the lower
        // and the upper wall to be parted at x = 5; uncut, they would begin at 3 and 0.
        EXPECT_GE(std::min(element->GetStartPoint().x, element->GetEndPoint().x), 5 - 1e-3);
    }
    RemoveLoopFromGraph(graph, loop);
    // With the right room taken out nothing remains, so the left room with its open door leaves no
    // nodes behind.
    EXPECT_TRUE(graph.empty());
    EXPECT_EQ(ThreadHullCount(), 0u);
}

TEST_F(SecondPassTest, AShortElementWinsOverTheSegmentThatRepeatsIt)
{
    CKlvElement* left = Line(0, 0, 1, 0);
    // At 0.05 long it spans two ends that the pass would bridge anyway. The original element has
    // to survive in place of the new segment, and it ends up behind the other two.
    CKlvElement* shortOne = Line(1, 0, 1.05, 0);
    CKlvElement* right = Line(1.05, 0, 3, 0);
    EXPECT_EQ(RunElementStages2(m_List, nullptr), RESULT_OK);
    ASSERT_EQ(m_List.size(), 3u);
    EXPECT_EQ(std::set<CKlvElement*>(m_List.begin(), std::next(m_List.begin(), 2)),
              (std::set<CKlvElement*>{left, right}));
    EXPECT_EQ(m_List.back(), shortOne);
}

// The first two points are 0.05 apart and leave a line between them. The third has no neighbour
// and leaves nothing, so one element remains of three.
TEST_F(SecondPassTest, PointElementsMayBridgeButNeverStay)
{
    Point(0, 0);
    Point(0.05, 0);
    Point(7, 7);
    EXPECT_EQ(RunElementStages2(m_List, nullptr), RESULT_OK);
    ASSERT_EQ(m_List.size(), 1u);
    EXPECT_TRUE(HasLineBetween(AcGePoint2d(0, 0), AcGePoint2d(0.05, 0)));
}

TEST_F(SecondPassTest, ElementsNoLongerThanTheElementalToleranceGo)
{
    Line(0, 0, 4, 0);
    // Half of the elemental tolerance of 1e-4 long, so it is dropped, and the long line remains as
    // the same object.
    Line(9, 9, 9 + 0.5e-4, 9);
    CKlvElement* keep = m_List.front();
    EXPECT_EQ(RunElementStages2(m_List, nullptr), RESULT_OK);
    EXPECT_EQ(Contents(), std::vector<CKlvElement*>{keep});
}

TEST_F(SecondPassTest, AnEndThatIsNotANumberIsTracedAndChangesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Line(0, 0, 4, 0);
    // Built from points, as one coordinate is not a number. The pass must still return normally
    // and leave no hull behind.
    CKlvElement* bad = CKlvElement::FromPoints({AcGePoint2d(5, 5), AcGePoint2d(nan, 6)});
    m_List.push_back(bad);
    EXPECT_EQ(RunElementStages2(m_List, nullptr), RESULT_OK);
    EXPECT_EQ(ThreadHullCount(), 0u);
    EXPECT_NE(m_List.front()->GetLength(), 0.0);
}

TEST_F(SecondPassTest, HullsLeftByAnInterruptedCallAreDeleted)
{
    BuildFrom(Square(20, 20, 0.05));
    // Makes sure a hull exists before the call. The single line has no gap, so the count of zero
    // afterwards shows that the earlier hull was removed.
    ASSERT_EQ(ThreadHullCount(), 1u);
    Line(0, 0, 4, 0);
    EXPECT_EQ(RunElementStages2(m_List, nullptr), RESULT_OK);
    EXPECT_EQ(ThreadHullCount(), 0u);
}

struct CancelCase {
    const char* name;
    // The second list receives the new elements of CloseGapsWithHulls. The whole pass has no such
    // parameter, so its row ignores it.
    std::function<int(ElementList&, ElementList&)> run;
};

class CancelTableTest : public SecondPassTest, public ::testing::WithParamInterface<CancelCase> {};

// Both entry points must throw the abort code, hand out no new elements and leave no hull,
// whatever they had built by then.
TEST_P(CancelTableTest, ACancelReleasesTheHullsAndTheNewElements)
{
    SquareWithGap(0.05);
    Point(9, 9);
    g_AbortFlag = true;
    ElementList made;
    try {
        GetParam().run(m_List, made);
        ADD_FAILURE() << "no cancel";
    } catch (const int& code) {
        EXPECT_EQ(code, ABORT_CODE);
    }
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(ThreadHullCount(), 0u);
    // Lowered before the list is walked, so the checks below and the tear-down run without a
    // pending cancel.
    g_AbortFlag = false;
    // The list is still whole for the caller to clear.
    for (const CKlvElement* element : m_List)
        EXPECT_TRUE(element->IsValid());
}

INSTANTIATE_TEST_SUITE_P(
    Stages, CancelTableTest,
    ::testing::Values(CancelCase{"pass", [](ElementList& list, ElementList&) { return RunElementStages2(list, nullptr); }},
                      CancelCase{"hulls",
                                 [](ElementList& list, ElementList& made) {
                                     return CloseGapsWithHulls(list, nullptr, made);
                                 }}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

// The cancel comes while the end points are gathered: the trace of an end
// that is not a number sets the flag, as the status box would.
TEST_F(SecondPassTest, ACancelWhileTheEndsAreGatheredGoesOn)
{
    Line(0, 0, 4, 0);
    Line(4.05, 0, 8, 0);
    m_List.push_back(CKlvElement::FromPoints(
        {AcGePoint2d(5, 5), AcGePoint2d(std::numeric_limits<double>::quiet_NaN(), 6)}));
    // The hook sees the debug output line by line. Raising the flag from it places the cancel in
    // the middle of the call, where a flag set beforehand could not.
    cadhost::SetDebugEcho([](const std::wstring& line) {
        if (line.find(L"---Type") != std::wstring::npos)
            g_AbortFlag = true;
    });
    try {
        RunElementStages2(m_List, nullptr);
        ADD_FAILURE() << "no cancel";
    } catch (const int& code) {
        EXPECT_EQ(code, ABORT_CODE);
    }
    // The hook is global. Left in place, it would raise the flag again at the next such trace in
    // another test.
    cadhost::SetDebugEcho(nullptr);
    EXPECT_EQ(ThreadHullCount(), 0u);
    // All three elements are still there: a cancel at this stage takes nothing out of the list and
    // adds no bridge over the gap at x = 4.
    EXPECT_EQ(m_List.size(), 3u);
}

}  // namespace
