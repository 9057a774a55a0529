// A walk that touches itself at a node comes apart there into outlines that
// each pass every node once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "node_graph_fixture.h"
#include "engine/graph/LoopPieces.h"
#include "engine/graph/LoopTrace.h"
#include "frame/ResultCodes.h"

namespace {

AcGePoint2d Arrival(const CKlvBoundaryNode& entry)
{
    const AcGePoint3d p = GetElementEndPoint(entry, entry.m_EndFlag);
    return AcGePoint2d(p.x, p.y);
}

// Twice the signed area of the polygon through the entries' arrivals:
// negative when walked clockwise.
double TwiceArea(const LoopBimap& loop)
{
    std::vector<AcGePoint2d> points;
    for (const LoopBimap::right_value_type& entry : loop.right)
        points.push_back(Arrival(entry.second));
    double twice = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const AcGePoint2d& a = points[i];
        const AcGePoint2d& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice;
}

// Keyed 0, 1, 2, ..., each entry arriving where the next leaves, the last
// where the first leaves, and no node arrived at twice.
void ExpectCleanChain(const LoopBimap& loop)
{
    std::vector<CKlvBoundaryNode> entries;
    float key = 0.0f;
    for (const LoopBimap::right_value_type& entry : loop.right) {
        EXPECT_EQ(entry.first, key);
        key += 1.0f;
        entries.push_back(entry.second);
    }
    std::map<int32_t, int> arrivals;
    for (size_t i = 0; i < entries.size(); ++i) {
        const CKlvBoundaryNode& next = entries[(i + 1) % entries.size()];
        EXPECT_LE(Arrival(entries[i]).distanceTo(NodePoint(next)), 1e-9) << "entry " << i;
        EXPECT_EQ(++arrivals[entries[i].m_OtherNodeId], 1) << "node " << entries[i].m_OtherNodeId;
    }
}

class LoopPiecesTest : public NodeGraphTest {
protected:
    std::vector<LoopBimap> TraceAndSplit()
    {
        BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
        LoopBimap loop;
        EXPECT_EQ(TraceLoop(graph, loop), RESULT_OK);
        m_Walked = loop.size();
        if (!loop.empty())
            m_First = loop.right.begin()->second.GetElement();
        std::vector<LoopBimap> pieces = SplitAtRepeatedNodes(loop);
        EXPECT_TRUE(loop.empty());
        return pieces;
    }
    size_t m_Walked = 0;
    const CKlvElement* m_First = nullptr;
};

struct TouchCase {
    const char* name;
    void (*build)(NodeGraphTest&);
    size_t walked;
    // Areas of the pieces, largest first.
    std::vector<double> areas;
};

void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class SelfTouchTest : public LoopPiecesTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(SelfTouchTest, EachPartBetweenTwoPassesOfANodeIsAnOutlineOfItsOwn)
{
    GetParam().build(*this);
    const std::vector<LoopBimap> pieces = TraceAndSplit();
    EXPECT_EQ(m_Walked, GetParam().walked);
    std::vector<double> areas;
    size_t entries = 0;
    for (const LoopBimap& piece : pieces) {
        ExpectCleanChain(piece);
        for (const LoopBimap::right_value_type& entry : piece.right) {
            if (entry.second.GetElement() == m_First) {
                EXPECT_EQ(entry.first, 0.0f) << "the walk's first entry";
            }
        }
        areas.push_back(-TwiceArea(piece) / 2.0);
        entries += piece.size();
    }
    EXPECT_EQ(entries, m_Walked);
    std::sort(areas.rbegin(), areas.rend());
    ASSERT_EQ(areas.size(), GetParam().areas.size());
    for (size_t i = 0; i < areas.size(); ++i)
        EXPECT_NEAR(areas[i], GetParam().areas[i], 1e-9) << "piece " << i;
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Figures, SelfTouchTest,
    ::testing::Values(
        TouchCase{"SmallSquareOnTheLowerLeftCorner",
                  [](NodeGraphTest& t) {
                      t.Square(0, 0, 10);
                      t.Square(-5, -5, 5);
                  },
                  8, {100, 25}},
        TouchCase{"FigureOfEight",
                  [](NodeGraphTest& t) {
                      t.Square(0, 0, 1);
                      t.Square(1, 1, 1);
                  },
                  8, {1, 1}},
        TouchCase{"SquaresOnThreeCorners",
                  [](NodeGraphTest& t) {
                      t.Square(0, 0, 2);
                      t.Square(2, 2, 3);
                      t.Square(2, -1, 1);
                      t.Square(-1, -1, 1);
                  },
                  16, {9, 4, 1, 1}},
        // The walk comes back to its first node along the bottom of the
        // square it starts on; the square below touches that node's far end,
        // and the walk passes it in between.
        TouchCase{"TouchingWhereTheWalkCloses",
                  [](NodeGraphTest& t) {
                      t.Square(-1, -1, 1);
                      t.Square(0, -3, 2);
                      t.Square(0, 0, 3);
                  },
                  12, {9, 4, 1}},
        // Two loops through one node, one inside the turn of the other.
        TouchCase{"TwoTrianglesThroughOneNode",
                  [](NodeGraphTest& t) {
                      t.Line(0, 0, 4, 1);
                      t.Line(4, 1, 4, -1);
                      t.Line(4, -1, 0, 0);
                      t.Line(0, 0, -3, 2);
                      t.Line(-3, 2, -3, -2);
                      t.Line(-3, -2, 0, 0);
                  },
                  6, {6, 4}},
        TouchCase{"SquareAlone", [](NodeGraphTest& t) { t.Square(0, 0, 1); }, 4, {1}}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

// Nothing to cut: the same entries under the same keys, whatever they are.
TEST_F(LoopPiecesTest, ALoopThatPassesEveryNodeOnceKeepsItsKeys)
{
    Square(0, 0, 1);
    Line(1, 0, 2, 0);
    Square(2, 0, 1);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    LoopBimap loop;
    TraceLoop(graph, loop);
    const LoopBimap traced = loop;
    ASSERT_EQ(traced.right.begin()->first, 5.0f);
    const std::vector<LoopBimap> pieces = SplitAtRepeatedNodes(loop);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(std::equal(traced.right.begin(), traced.right.end(), pieces[0].right.begin(), pieces[0].right.end(),
                           [](const LoopBimap::right_value_type& a, const LoopBimap::right_value_type& b) {
                               return a.first == b.first && a.second.m_Element == b.second.m_Element &&
                                      a.second.m_EndFlag == b.second.m_EndFlag;
                           }));
}

TEST_F(LoopPiecesTest, AnEmptyLoopGivesNoPiece)
{
    LoopBimap loop;
    EXPECT_TRUE(SplitAtRepeatedNodes(loop).empty());
}

}  // namespace
