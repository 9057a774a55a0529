/*
 * Single steps of the tracing are checked here: the order and keys of a walk, the choice between
 * edges of equal direction, what a removal leaves behind, and the behaviour on broken graphs and
 * on a cancel. Sound graphs come from BuildBoundaryNodes, broken ones are put together record by
 * record. The fixture collects error boxes and debug lines, so a test can compare the messages of
 * several calls in the order they came.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "node_graph_fixture.h"
#include "engine/graph/LoopTrace.h"
#include "frame/ResultCodes.h"
#include "ge/acge.h"
#include "win/hostwin.h"

namespace {

std::vector<CKlvElement*> ElementsInKeyOrder(const LoopBimap& loop)
{
    std::vector<CKlvElement*> elements;
    for (LoopBimap::right_const_iterator it = loop.right.begin(); it != loop.right.end(); ++it)
        elements.push_back(it->second.GetElement());
    return elements;
}

std::vector<float> Keys(const LoopBimap& loop)
{
    std::vector<float> keys;
    for (LoopBimap::right_const_iterator it = loop.right.begin(); it != loop.right.end(); ++it)
        keys.push_back(it->first);
    return keys;
}

AcGePoint2d Arrival(const CKlvBoundaryNode& record)
{
    const AcGePoint3d p = GetElementEndPoint(record, record.m_EndFlag);
    return AcGePoint2d(p.x, p.y);
}

class TraceTest : public NodeGraphTest {};

TEST_F(TraceTest, AUnitSquareIsWalkedClockwiseFromItsLowerLeftCorner)
{
    // Drawn neither in walking order nor from the starting corner, so the expected order cannot
    // come from the list.
    CKlvElement* top = Line(1, 1, 0, 1);
    CKlvElement* right = Line(1, 0, 1, 1);
    CKlvElement* bottom = Line(0, 0, 1, 0);
    CKlvElement* left = Line(0, 1, 0, 0);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    LoopBimap loop;
    EXPECT_EQ(TraceLoop(graph, loop), RESULT_OK);
    EXPECT_EQ(graph.size(), 4u);
    // Key 0 belongs to the closing edge, the one that arrives at the start. The bottom line is
    // drawn from (0, 0) to (1, 0) but walked back to (0, 0); then come left, top and right,
    // arriving at (0, 1), (1, 1) and (1, 0).
    EXPECT_EQ(ElementsInKeyOrder(loop), (std::vector<CKlvElement*>{bottom, left, top, right}));
    EXPECT_EQ(Keys(loop), (std::vector<float>{0, 1, 2, 3}));
    const std::vector<AcGePoint2d> arrivals{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    size_t i = 0;
    for (LoopBimap::right_const_iterator it = loop.right.begin(); it != loop.right.end(); ++it, ++i)
        EXPECT_LT(Arrival(it->second).distanceTo(arrivals[i]), 1e-12) << "entry " << i;
    RemoveLoopFromGraph(graph, loop);
    EXPECT_TRUE(graph.empty());
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

TEST_F(TraceTest, ABridgeLeadsToTheLoopBeyondItAndTheRestStays)
{
    Square(0, 0, 1);
    CKlvElement* bridge = Line(1, 0, 2, 0);
    Square(2, 0, 1);
    const std::vector<CKlvElement*> right(std::prev(m_List.end(), 4), m_List.end());
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    LoopBimap loop;
    TraceLoop(graph, loop);
    // The lead-in has used up the keys before 5: the closing edge 0, three sides of the left
    // square 1 to 3 and the bridge 4. The loop proper starts and ends at (2, 0) and keeps its
    // keys, so a loop need not begin at 0.
    EXPECT_EQ(Keys(loop), (std::vector<float>{5, 6, 7, 8}));
    std::vector<CKlvElement*> walked = ElementsInKeyOrder(loop);
    // Sorted by address on both sides, because just the membership matters here, not the order of
    // the walk.
    std::sort(walked.begin(), walked.end());
    std::vector<CKlvElement*> expected = right;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(walked, expected);
    RemoveLoopFromGraph(graph, loop);
    // The bridge went with the right square's corner; the left square stays.
    ASSERT_EQ(graph.size(), 4u);
    // A record is looked up by its element; the other node -1 and the flag 0 in the probe play no
    // part in the match.
    for (const auto& node : graph)
        EXPECT_EQ(node.second.find(CKlvBoundaryNode(-1, PositionOf(bridge), 0, {})), node.second.end());
    TraceLoop(graph, loop);
    EXPECT_EQ(loop.size(), 4u);
    RemoveLoopFromGraph(graph, loop);
    EXPECT_TRUE(graph.empty());
}

// The removal prunes from the nodes it stripped; a chain left dangling is
// eaten along its whole length, to where a full pass would stop.
TEST_F(TraceTest, ALongBridgeIsEatenBackToTheSquareItLeaves)
{
    Square(0, 0, 1);
    const std::vector<CKlvElement*> bridge{Line(1, 0, 2, 0.5), Line(2, 0.5, 3, -0.5), Line(3, -0.5, 4, 0)};
    Square(4, 0, 1);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    // Four corners for each square and the two inner nodes of the bridge. Once the right square is
    // gone the bridge hangs free and is eaten up to (1, 0), which still has two edges of the left
    // square.
    ASSERT_EQ(graph.size(), 10u);
    LoopBimap loop;
    TraceLoop(graph, loop);
    EXPECT_EQ(loop.size(), 4u);
    RemoveLoopFromGraph(graph, loop);
    ASSERT_EQ(graph.size(), 4u);
    ExpectSoundGraph(graph);
    for (const auto& node : graph)
        for (const CKlvElement* element : bridge)
            EXPECT_EQ(node.second.find(CKlvBoundaryNode(-1, PositionOf(element), 0, {})), node.second.end());
    PruneDanglingEnds(graph);
    EXPECT_EQ(graph.size(), 4u);
}

// Ties at the largest angle go to the higher element id, whichever was drawn
// first; the figures make two edges leave a node in one direction.
class TieTest : public TraceTest, public ::testing::WithParamInterface<bool> {
public:
    // Two elements in the order of the parameter: the later gets the higher id.
    std::pair<CKlvElement*, CKlvElement*> Pair(std::function<CKlvElement*()> a, std::function<CKlvElement*()> b)
    {
        // The pair comes back as (a, b) either way, only the calls change places. Making one
        // element in a statement of its own fixes which is drawn first.
        if (GetParam()) {
            CKlvElement* first = a();
            return {first, b()};
        }
        CKlvElement* first = b();
        return {a(), first};
    }
};

TEST_P(TieTest, TheStartLeavesAlongTheHigherIdOfTwoEqualDirections)
{
    // Up from (0, 0) to (0, 1) and to (0, 2), both at the largest angle.
    const auto ups = Pair([this] { return Line(0, 0, 0, 1); }, [this] { return Line(0, 0, 0, 2); });
    // These lines tie the upper ends back to (0, 0) through (1, 0); with a free end the tied edges
    // would be pruned before the start is chosen.
    Line(0, 1, 1, 0);
    Line(0, 2, 1, 0);
    Line(0, 0, 1, 0);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    CKlvBoundaryNode closing, first;
    FindStartEdge(graph, closing, first);
    const CKlvElement* higher = ups.first->m_Id > ups.second->m_Id ? ups.first : ups.second;
    EXPECT_EQ(first.GetElement(), higher);
}

TEST_P(TieTest, TheNextEdgeIsTheHigherIdOfTwoEqualDirections)
{
    // From R = (1, 0) two lines run up-left, to (0.5, 0.5) and to (0, 1).
    CKlvElement* base = Line(0, 0, 1, 0);
    const auto turns = Pair([this] { return Line(1, 0, 0.5, 0.5); }, [this] { return Line(1, 0, 0, 1); });
    Line(0, 0, 0.5, 0.5);
    Line(0, 0, 0, 1);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    ExpectSoundGraph(graph);
    // Walking the base from (0, 0) to R.
    const NodeRecordSet& start = graph.begin()->second;
    const NodeRecordSet::const_iterator walked = start.find(CKlvBoundaryNode(-1, PositionOf(base), 0, {}));
    ASSERT_NE(walked, start.end());
    CKlvBoundaryNode next;
    EXPECT_EQ(NextEdgeAtNode(graph, *walked, next), RESULT_OK);
    const CKlvElement* higher = turns.first->m_Id > turns.second->m_Id ? turns.first : turns.second;
    EXPECT_EQ(next.GetElement(), higher);
}

INSTANTIATE_TEST_SUITE_P(DrawingOrders, TieTest, ::testing::Bool());

TEST_F(TraceTest, GraphsThatBreakTheInvariantsGiveAnEmptyLoop)
{
    LoopBimap loop;
    BoundaryNodeMap graph;
    // An empty graph raises an error box, yet the result is still RESULT_OK; the empty loop is
    // what tells the caller.
    EXPECT_EQ(TraceLoop(graph, loop), RESULT_OK);
    EXPECT_TRUE(loop.empty());
    // A first node without records.
    graph.emplace(0, NodeRecordSet());
    TraceLoop(graph, loop);
    EXPECT_TRUE(loop.empty());
    // A first node whose lowest edge leads to a missing node.
    CKlvElement* line = Line(0, 0, 1, 0);
    CKlvElement* other = Line(0, 0, 0, 1);
    const BoundaryNodeMap::iterator node = graph.begin();
    node->second.insert(CKlvBoundaryNode(5, PositionOf(line), 1, node));
    node->second.insert(CKlvBoundaryNode(6, PositionOf(other), 1, node));
    TraceLoop(graph, loop);
    EXPECT_TRUE(loop.empty());
    // The far node is there but without the twin.
    graph.emplace(5, NodeRecordSet());
    TraceLoop(graph, loop);
    EXPECT_TRUE(loop.empty());
    // One message for each of the four calls, in their order: empty graph, no records, missing far
    // node, missing twin.
    EXPECT_EQ(ErrorBoxTexts(), (std::vector<std::wstring>{L"Internal Error #107", L"Internal Error #119-1",
                                                           L"Internal Error #131-1", L"Internal Error #138-1"}));
}

TEST_F(TraceTest, AWalkIntoAMissingNodeStops)
{
    CKlvElement* line = Line(0, 0, 1, 0);
    BoundaryNodeMap graph;
    const BoundaryNodeMap::iterator node = graph.emplace(0, NodeRecordSet()).first;
    const CKlvBoundaryNode current(42, PositionOf(line), 1, node);
    // Filled with a recognisable 7 to show that a failed step leaves the output record as it was.
    CKlvBoundaryNode next(7, PositionOf(line), 0, {});
    EXPECT_EQ(NextEdgeAtNode(graph, current, next), -111);
    EXPECT_EQ(next.m_OtherNodeId, 7);
    EXPECT_EQ(DebugLines(L"\nErr TrueNode: 42"), 1u);
    EXPECT_EQ(ErrorBoxTexts(), std::vector<std::wstring>{L"Internal Error #108"});
}

TEST_F(TraceTest, RemovalOfBrokenLoopsSaysWhatIsMissing)
{
    BoundaryNodeMap graph;
    LoopBimap loop;
    RemoveLoopFromGraph(graph, loop);
    CKlvElement* a = Line(0, 0, 1, 0);
    CKlvElement* b = Line(0, 0, 0, 1);
    CKlvElement* c = Line(0, 0, 1, 1);
    const BoundaryNodeMap::iterator node = graph.emplace(0, NodeRecordSet()).first;
    graph.emplace(2, NodeRecordSet());
    node->second.insert(CKlvBoundaryNode(1, PositionOf(a), 1, node));
    node->second.insert(CKlvBoundaryNode(2, PositionOf(b), 1, node));
    // Two kinds of breakage in one loop: c arrives at node 0, which has no record of c, and the
    // second entry, a's record, leads to node 1, which the graph lacks. The removal reports them
    // and still empties the graph.
    loop.insert(LoopBimap::value_type(CKlvBoundaryNode(0, PositionOf(c), 1, {}), 0.0f));
    loop.insert(LoopBimap::value_type(*node->second.begin(), 1.0f));
    RemoveLoopFromGraph(graph, loop);
    EXPECT_TRUE(graph.empty());
    EXPECT_EQ(DebugLines(L"\nNode Error 112"), 1u);
    EXPECT_EQ(ErrorBoxTexts(), (std::vector<std::wstring>{L"Internal Error #338", L"Internal Error #334",
                                                           L"Internal Error #335"}));
}

TEST_F(TraceTest, ACancelLeavesNeitherLoopNorGraph)
{
    Square(0, 0, 1);
    Square(0, 3, 1);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    LoopBimap loop;
    // A cancelled trace leaves the 8 nodes as they were, so the same graph can be traced again
    // once the flag is down. A cancelled removal differs: it clears the graph, the untraced square
    // included.
    g_AbortFlag = true;
    EXPECT_THROW(TraceLoop(graph, loop), int);
    EXPECT_TRUE(loop.empty());
    EXPECT_EQ(graph.size(), 8u);
    g_AbortFlag = false;
    TraceLoop(graph, loop);
    ASSERT_EQ(loop.size(), 4u);
    g_AbortFlag = true;
    // Caught by hand because EXPECT_THROW would check the type of the exception but not its value.
    try {
        RemoveLoopFromGraph(graph, loop);
        ADD_FAILURE() << "no cancel";
    } catch (int& code) {
        EXPECT_EQ(code, ABORT_CODE);
    }
    EXPECT_TRUE(graph.empty());
}

}  // namespace
