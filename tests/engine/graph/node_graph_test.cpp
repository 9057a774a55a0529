/*
 * These tests cover how a list of elements becomes a graph of nodes and records, and how that
 * graph is cut down to its closed parts. Most draw a figure, call BuildBoundaryNodes, which also
 * prunes free ends, and compare the nodes and records that stay. States that the build does not
 * produce, such as dangling chains, self loops and missing twins, are added to a graph by hand
 * before a single step is called. The tolerance and the abort flag are globals that the engine
 * reads, so they must be set before the call they are meant for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "node_graph_fixture.h"
#include "frame/ResultCodes.h"
#include "win/hostwin.h"

namespace {

// An edge has a record at both its nodes, so a sound graph gives twice its number of edges: 8 for
// a square.
size_t RecordCount(const BoundaryNodeMap& graph)
{
    size_t count = 0;
    for (const auto& node : graph)
        count += node.second.size();
    return count;
}

struct FigureCase {
    const char* name;
    void (*build)(NodeGraphTest&);
    size_t nodes;
    size_t records;
};

void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

class GraphFigureTest : public NodeGraphTest, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(GraphFigureTest, KeepsTheNodesAndEdgesOfItsClosedParts)
{
    GetParam().build(*this);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    EXPECT_EQ(graph.size(), GetParam().nodes);
    EXPECT_EQ(RecordCount(graph), GetParam().records);
    ExpectSoundGraph(graph);
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

// Slightly under half of the 1e-5 tolerance. At the corner (0, 0) of the figure below, the ends
// (0, 0) and (kHalfFuzz, kHalfFuzz) are about 0.57e-5 apart and still become one node.
const double kHalfFuzz = 0.4e-5;

INSTANTIATE_TEST_SUITE_P(
    Figures, GraphFigureTest,
    ::testing::Values(
        FigureCase{"Empty", [](NodeGraphTest&) {}, 0, 0},
        FigureCase{"PointsOnly",
                   [](NodeGraphTest& t) {
                       t.Point(0, 0);
                       t.Point(1, 1);
                   },
                   0, 0},
        FigureCase{"ClosedElement", [](NodeGraphTest& t) { t.Circle(0, 0, 2); }, 0, 0},
        FigureCase{"Square", [](NodeGraphTest& t) { t.Square(0, 0, 1); }, 4, 8},
        FigureCase{"OpenPolyline",
                   [](NodeGraphTest& t) {
                       t.Line(0, 0, 1, 0);
                       t.Line(1, 0, 1, 1);
                       t.Line(1, 1, 2, 3);
                   },
                   0, 0},
        FigureCase{"SquareWithTail",
                   [](NodeGraphTest& t) {
                       // The tail ends free at (3, 2). Pruning takes (3, 2), then (2, 2), and
                       // stops at (1, 1), where two edges of the square remain.
                       t.Square(0, 0, 1);
                       t.Line(1, 1, 2, 2);
                       t.Line(2, 2, 3, 2);
                   },
                   4, 8},
        FigureCase{"TwoEdgeCycle",
                   [](NodeGraphTest& t) {
                       // Two nodes joined by two different elements are already a cycle: each node
                       // has two records, so neither counts as a free end.
                       t.Line(0, 0, 2, 0);
                       t.Arc(1, 0, 1, 0, kPi);
                   },
                   2, 4},
        FigureCase{"TJunction",
                   [](NodeGraphTest& t) {
                       t.Line(0, 0, 1, 0);
                       t.Line(1, 0, 2, 0);
                       t.Line(1, 0, 1, 1);
                   },
                   0, 0},
        FigureCase{"SquaresSharingAnEdge",
                   [](NodeGraphTest& t) {
                       // Seven edges between six nodes, hence 14 records; the shared edge is part
                       // of two closed figures but is recorded like the others, once at each end.
                       t.Square(0, 0, 1);
                       t.Line(1, 0, 2, 0);
                       t.Line(2, 0, 2, 1);
                       t.Line(2, 1, 1, 1);
                   },
                   6, 14},
        FigureCase{"SquareWithDiagonal",
                   [](NodeGraphTest& t) {
                       t.Square(0, 0, 1);
                       t.Line(0, 0, 1, 1);
                   },
                   4, 10},
        FigureCase{"EndsWithinTheElementalTolerance",
                   [](NodeGraphTest& t) {
                       t.Line(0, 0, 1, kHalfFuzz);
                       t.Line(1 + kHalfFuzz, 0, 1, 1);
                       t.Line(1, 1 - kHalfFuzz, 0, 1);
                       t.Line(-kHalfFuzz, 1, kHalfFuzz, kHalfFuzz);
                   },
                   4, 8},
        FigureCase{"EndsJustOutsideTheElementalTolerance",
                   [](NodeGraphTest& t) {
                       // The ends at (1, 0) are 1.5e-5 apart and stay two nodes. That one gap
                       // makes the ring an open chain, so pruning eats all four lines from both
                       // sides.
                       t.Line(0, 0, 1, 0);
                       t.Line(1, 1.5e-5, 1, 1);
                       t.Line(1, 1, 0, 1);
                       t.Line(0, 1, 0, 0);
                   },
                   0, 0}),
    [](const ::testing::TestParamInfo<FigureCase>& info) { return std::string(info.param.name); });

TEST_F(NodeGraphTest, TheFirstNodeIsTheLowerLeftCorner)
{
    // The lower left corner appears last in the list as a start point, so its id 0 has to come
    // from the position and not from the drawing order.
    Line(1, 1, 0, 1);
    Line(1, 0, 1, 1);
    Line(0, 1, 0, 0);
    Line(0, 0, 1, 0);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    ASSERT_EQ(graph.size(), 4u);
    EXPECT_EQ(graph.begin()->first, 0);
    for (const CKlvBoundaryNode& record : graph.begin()->second)
        EXPECT_LT(NodePoint(record).distanceTo(AcGePoint2d(0, 0)), 1e-12);
    // Ids follow x, then y.
    EXPECT_LT(NodePoint(*graph.at(1).begin()).distanceTo(AcGePoint2d(0, 1)), 1e-12);
    EXPECT_LT(NodePoint(*graph.at(2).begin()).distanceTo(AcGePoint2d(1, 0)), 1e-12);
}

TEST_F(NodeGraphTest, RecordsNameTheEndAtTheOtherNode)
{
    CKlvElement* line = Line(0, 0, 2, 0);
    // Closes the figure: a line alone would have two free ends and be pruned, leaving no records
    // to look at.
    Arc(1, 0, 1, 0, kPi);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    ASSERT_EQ(graph.size(), 2u);
    // The line runs from node 0 at (0, 0) to node 1 at (2, 0).
    const NodeRecordSet::iterator atStart = graph.at(0).find(CKlvBoundaryNode(-1, PositionOf(line), 0, {}));
    ASSERT_NE(atStart, graph.at(0).end());
    EXPECT_EQ(atStart->m_OtherNodeId, 1);
    EXPECT_EQ(atStart->m_EndFlag, 1);
    const NodeRecordSet::iterator atEnd = graph.at(1).find(CKlvBoundaryNode(-1, PositionOf(line), 0, {}));
    ASSERT_NE(atEnd, graph.at(1).end());
    EXPECT_EQ(atEnd->m_OtherNodeId, 0);
    EXPECT_EQ(atEnd->m_EndFlag, 0);
}

TEST_F(NodeGraphTest, OfElementsThatShareAnIdANodeKeepsTheFirstInTheList)
{
    // Ids ahead of and behind the shared one, the shared one many times.
    std::vector<CKlvElement*> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back(Line(0, 0, 2, 0));
    CKlvElement* arc = Arc(1, 0, 1, 0, kPi);
    for (size_t i = 0; i < lines.size(); ++i)
        if (i % 3 != 0)
            lines[i]->m_Id = lines[1]->m_Id;
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    ASSERT_EQ(graph.size(), 2u);
    ExpectSoundGraph(graph);
    for (const auto& node : graph) {
        // The lines of ids of their own, the shared id once, the arc.
        EXPECT_EQ(node.second.size(), (lines.size() + 2) / 3 + 2);
        const NodeRecordSet::const_iterator shared =
            node.second.find(CKlvBoundaryNode(-1, PositionOf(lines[1]), 0, {}));
        ASSERT_NE(shared, node.second.end());
        EXPECT_EQ(shared->m_Element, PositionOf(lines[1]));
        EXPECT_NE(node.second.find(CKlvBoundaryNode(-1, PositionOf(arc), 0, {})), node.second.end());
    }
}

TEST_F(NodeGraphTest, ANodeIsASeedWithItsNeighboursNotAChainOfThem)
{
    // Three ends 0.6 fuzz apart: the first two are one node, the third is
    // a node of its own although it is within the fuzz of the second.
    const double step = 0.6e-5;
    // The lower ends lie at x = 0, 0.6e-5 and 1.2e-5, and the fuzz is 1e-5. The end of a is the
    // seed and takes in b; c is 1.2e-5 from the seed and stays out, although b is near it.
    CKlvElement* a = Line(0, 0, 0, 10);
    CKlvElement* b = Line(step, 0, 0, 10);
    CKlvElement* c = Line(2 * step, 0, 0, 10);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    // a and b make a two-edge cycle; c hangs from a node of its own and goes.
    ASSERT_EQ(graph.size(), 2u);
    ExpectSoundGraph(graph);
    for (const auto& node : graph) {
        ASSERT_EQ(node.second.size(), 2u);
        EXPECT_NE(node.second.find(CKlvBoundaryNode(-1, PositionOf(a), 0, {})), node.second.end());
        EXPECT_NE(node.second.find(CKlvBoundaryNode(-1, PositionOf(b), 0, {})), node.second.end());
        EXPECT_EQ(node.second.find(CKlvBoundaryNode(-1, PositionOf(c), 0, {})), node.second.end());
    }
}

TEST_F(NodeGraphTest, PointAndClosedElementsLeaveTheirTraces)
{
    Point(0, 0);
    Point(3, 3);
    Circle(5, 5, 1);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    EXPECT_TRUE(graph.empty());
    // One trace for each of the two points and one for the circle. None of the three has two
    // separate ends to join, so no node comes of them.
    EXPECT_EQ(DebugLines(L"\n--- Element Type: 3"), 2u);
    EXPECT_EQ(DebugLines(L"\nCriticalNode Error1!"), 1u);
}

TEST_F(NodeGraphTest, AnElementWithAnEndThatIsNotANumberIsNoEdge)
{
    Square(0, 0, 1);
    // Both lines have one good end on a corner of the square, so a half-added edge would show as a
    // ninth record. A NaN compares false with every number and has no place in an order by x and
    // y.
    Line(1, 1, std::numeric_limits<double>::quiet_NaN(), 2);
    Line(std::numeric_limits<double>::infinity(), 0, 0, 0);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    EXPECT_EQ(graph.size(), 4u);
    EXPECT_EQ(RecordCount(graph), 8u);
    ExpectSoundGraph(graph);
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

TEST_F(NodeGraphTest, ANegativeToleranceStillJoinsEqualEnds)
{
    // No distance is below a negative tolerance, so equal ends have to be joined for being equal.
    // Otherwise the square would fall into eight nodes of one edge each and be pruned to nothing.
    g_RunParameters.m_ElementalFuzz = -1.0;
    Square(0, 0, 1);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    EXPECT_EQ(graph.size(), 4u);
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

TEST_F(NodeGraphTest, RemoveFirstComponentTakesThePartOfNodeZero)
{
    // Drawn first, but its lowest node is not node 0: that one is the corner (0, 0) of the second
    // square. So the first call takes the second square, and the records left have x of 5 or more.
    Square(5, 0, 1);
    Square(0, 0, 1);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    ASSERT_EQ(graph.size(), 8u);
    EXPECT_TRUE(RemoveFirstComponent(graph));
    ASSERT_EQ(graph.size(), 4u);
    ExpectSoundGraph(graph);
    for (const auto& node : graph)
        for (const CKlvBoundaryNode& record : node.second)
            EXPECT_GE(NodePoint(record).x, 5.0);
    EXPECT_TRUE(RemoveFirstComponent(graph));
    EXPECT_TRUE(graph.empty());
    // False says that there was no component left to take.
    EXPECT_FALSE(RemoveFirstComponent(graph));
}

TEST_F(NodeGraphTest, PruningEatsAChainBackToANodeOfThreeEdges)
{
    Square(0, 0, 1);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    ASSERT_EQ(graph.size(), 4u);
    // A chain of two edges from corner node 3 at (1, 1) to free node 10.
    CKlvElement* first = Line(1, 1, 2, 2);
    CKlvElement* second = Line(2, 2, 3, 3);
    const BoundaryNodeMap::iterator corner = graph.find(3);
    const BoundaryNodeMap::iterator middle = graph.emplace(9, NodeRecordSet()).first;
    const BoundaryNodeMap::iterator free = graph.emplace(10, NodeRecordSet()).first;
    corner->second.insert(CKlvBoundaryNode(9, PositionOf(first), 1, corner));
    middle->second.insert(CKlvBoundaryNode(3, PositionOf(first), 0, middle));
    middle->second.insert(CKlvBoundaryNode(10, PositionOf(second), 1, middle));
    free->second.insert(CKlvBoundaryNode(9, PositionOf(second), 0, free));
    // Node 10 has one record and goes, which leaves node 9 with one, and it goes too. Corner 3
    // falls from three records to two and so ends the walk.
    PruneDanglingEnds(graph);
    EXPECT_EQ(graph.size(), 4u);
    EXPECT_EQ(graph.at(3).size(), 2u);
    ExpectSoundGraph(graph);
}

TEST_F(NodeGraphTest, RemoveSelfLoopsKeepsTheNode)
{
    CKlvElement* line = Line(0, 0, 1, 0);
    BoundaryNodeMap graph;
    const BoundaryNodeMap::iterator node = graph.emplace(4, NodeRecordSet()).first;
    // The record leads from node 4 to node 4. Removing it empties the set, and the node stays
    // because this step does not prune.
    node->second.insert(CKlvBoundaryNode(4, PositionOf(line), 1, node));
    RemoveSelfLoops(graph);
    ASSERT_EQ(graph.size(), 1u);
    EXPECT_TRUE(graph.at(4).empty());
}

struct BrokenWalkCase {
    const char* name;
    bool farNodeExists;
    const wchar_t* error;
};

class BrokenWalkTest : public NodeGraphTest, public ::testing::WithParamInterface<BrokenWalkCase> {};

TEST_P(BrokenWalkTest, StopsThatWalkAndGoesOn)
{
    // Node 0 dangles towards node 1, which is missing or lacks the twin;
    // the chain of nodes 5 to 6 is still pruned.
    CKlvElement* broken = Line(0, 0, 1, 0);
    CKlvElement* other = Line(2, 0, 3, 0);
    CKlvElement* chain = Line(5, 0, 6, 0);
    BoundaryNodeMap graph;
    const BoundaryNodeMap::iterator n0 = graph.emplace(0, NodeRecordSet()).first;
    n0->second.insert(CKlvBoundaryNode(1, PositionOf(broken), 1, n0));
    if (GetParam().farNodeExists) {
        // Node 1 gets two records, neither of them for the broken line. The search for the twin
        // fails there, and with two records node 1 is not itself a free end; the debug line
        // reports that size of 2.
        const BoundaryNodeMap::iterator n1 = graph.emplace(1, NodeRecordSet()).first;
        n1->second.insert(CKlvBoundaryNode(7, PositionOf(other), 0, n1));
        n1->second.insert(CKlvBoundaryNode(8, PositionOf(chain), 0, n1));
    }
    const BoundaryNodeMap::iterator n5 = graph.emplace(5, NodeRecordSet()).first;
    const BoundaryNodeMap::iterator n6 = graph.emplace(6, NodeRecordSet()).first;
    n5->second.insert(CKlvBoundaryNode(6, PositionOf(chain), 1, n5));
    n6->second.insert(CKlvBoundaryNode(5, PositionOf(chain), 0, n6));
    PruneDanglingEnds(graph);
    EXPECT_EQ(ErrorBoxTexts(), std::vector<std::wstring>{GetParam().error});
    // The broken walk stops before it takes anything, so node 0 stays. Nodes 5 and 6 come later in
    // the map and are gone, which shows that the pass went on.
    EXPECT_EQ(graph.count(0), 1u);
    EXPECT_EQ(graph.count(5), 0u);
    EXPECT_EQ(graph.count(6), 0u);
    if (GetParam().farNodeExists) {
        EXPECT_EQ(DebugLines(L"\nNode size: <2>"), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Graphs, BrokenWalkTest,
                         ::testing::Values(BrokenWalkCase{"FarNodeMissing", false, L"Internal Error #116-1"},
                                           BrokenWalkCase{"TwinMissing", true, L"Internal Error #115-1"}),
                         [](const ::testing::TestParamInfo<BrokenWalkCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(NodeGraphTest, ACancelEndsEveryStepWithAnEmptyGraph)
{
    Square(0, 0, 1);
    Square(3, 0, 1);
    g_AbortFlag = true;
    // The inner handler checks the value of the thrown code and throws it on, because EXPECT_THROW
    // looks at the type alone.
    EXPECT_THROW(
        {
            try {
                BuildBoundaryNodes(m_List);
            } catch (int& code) {
                EXPECT_EQ(code, ABORT_CODE);
                throw;
            }
        },
        int);
    g_AbortFlag = false;
    for (int (*step)(BoundaryNodeMap&) : {PruneDanglingEnds, RemoveSelfLoops}) {
        BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
        ASSERT_EQ(graph.size(), 8u);
        // Raised after the build, because the build obeys the flag as well and would throw outside
        // the try block. It is lowered again below for the next round's build.
        g_AbortFlag = true;
        try {
            step(graph);
            ADD_FAILURE() << "no cancel";
        } catch (int& code) {
            EXPECT_EQ(code, ABORT_CODE);
        }
        g_AbortFlag = false;
        EXPECT_TRUE(graph.empty());
    }
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    g_AbortFlag = true;
    EXPECT_THROW(RemoveFirstComponent(graph), int);
}

TEST_F(NodeGraphTest, DestroyingAGraphFreesIt)
{
    Square(0, 0, 1);
    // On the heap because DestroyBoundaryNodeMap frees the map it is given; the pointer must not
    // be used after that call. A null pointer is accepted.
    BoundaryNodeMap* graph = new BoundaryNodeMap(BuildBoundaryNodes(m_List));
    EXPECT_EQ(graph->size(), 4u);
    DestroyBoundaryNodeMap(graph);
    DestroyBoundaryNodeMap(nullptr);
}

}  // namespace
