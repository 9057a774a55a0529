#include <gtest/gtest.h>

#include "node_graph_fixture.h"
#include "engine/graph/LoopEars.h"
#include "engine/graph/LoopTrace.h"
#include "engine/run/RunParameters.h"
#include "frame/ResultCodes.h"

namespace {

// A square whose top and right sides run past the corner, their ends joined
// by the link the hulls make: the outer walk goes round the little triangle.
struct EarCase {
    const char* name;
    double overshoot;
    double mainFuzz;
    size_t entries;
};

void PrintTo(const EarCase& c, std::ostream* os) { *os << c.name; }

class LoopEarTest : public NodeGraphTest, public ::testing::WithParamInterface<EarCase> {};

TEST_P(LoopEarTest, OvershootingCornerLeavesNoEar)
{
    const EarCase& c = GetParam();
    g_RunParameters.m_MainFuzz = c.mainFuzz;
    Line(0, 0, 10, 0);
    Line(10, 0, 10, 10);
    Line(10, 10, 10, 10 + c.overshoot);
    Line(10 + c.overshoot, 10, 10, 10);
    Line(10, 10, 0, 10);
    Line(0, 10, 0, 0);
    Line(10, 10 + c.overshoot, 10 + c.overshoot, 10);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    LoopBimap loop;
    ASSERT_EQ(TraceLoop(graph, loop), RESULT_OK);
    ASSERT_EQ(loop.size(), 7u);
    EXPECT_EQ(CutLoopEars(loop), c.entries == 4);
    EXPECT_EQ(loop.size(), c.entries);
    // Still a chain that closes, keyed from 0.
    float key = 0.0f;
    for (LoopBimap::right_const_iterator it = loop.right.begin(); it != loop.right.end(); ++it, key += 1.0f) {
        EXPECT_EQ(it->first, key);
        const CKlvBoundaryNode& next = std::next(it) == loop.right.end() ? loop.right.begin()->second
                                                                         : std::next(it)->second;
        EXPECT_LE(GetElementEndPoint(it->second, it->second.m_EndFlag)
                      .distanceTo(GetElementEndPoint(next, static_cast<int16_t>(1 - next.m_EndFlag))),
                  1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Corners, LoopEarTest,
                         ::testing::Values(EarCase{"Overshoot0p005", 0.005, 0.01, 4},
                                           EarCase{"WallsOvershooting0p49", 0.49, 0.5, 4},
                                           // A real notch, larger than the tolerance, stays.
                                           EarCase{"NotchAboveTheTolerance", 0.5, 0.01, 7}),
                         [](const ::testing::TestParamInfo<EarCase>& info) { return std::string(info.param.name); });

}  // namespace
