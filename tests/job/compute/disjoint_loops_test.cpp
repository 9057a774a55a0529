// The choice of disjoint loops and the polygon tests it and the engine worker share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include <boost/geometry.hpp>

#include "../engine/node_graph_fixture.h"
#include "frame/ResultCodes.h"
#include "job/compute/DisjointLoops.h"
#include "job/compute/EnclosingLoops.h"

namespace {

// A loop record of the ring through the points (counter-clockwise), with the
// area and envelope the engine would give it; `name` stands in m_InnerPoint.x.
CKlvClosedLoop LoopOf(std::initializer_list<AcGePoint2d> points, double name = 0.0)
{
    CKlvClosedLoop loop;
    for (const AcGePoint2d& p : points)
        loop.m_Polygon.outer().push_back(p);
    loop.m_Polygon.outer().push_back(*points.begin());
    loop.m_Area = boost::geometry::area(loop.m_Polygon);
    boost::geometry::envelope(loop.m_Polygon, loop.m_Envelope);
    loop.m_InnerPoint = AcGePoint2d(name, 0.0);
    return loop;
}

CKlvClosedLoop SquareLoop(double x, double y, double side, double name = 0.0)
{
    return LoopOf({AcGePoint2d(x, y), AcGePoint2d(x + side, y), AcGePoint2d(x + side, y + side),
                   AcGePoint2d(x, y + side)},
                  name);
}

CKlvClosedLoop Rectangle(double x1, double y1, double x2, double y2, double name)
{
    return LoopOf({AcGePoint2d(x1, y1), AcGePoint2d(x2, y1), AcGePoint2d(x2, y2), AcGePoint2d(x1, y2)}, name);
}

// A loop cut from the traced walk numbered `walk`.
CKlvClosedLoop OfWalk(CKlvClosedLoop loop, uint64_t walk)
{
    loop.m_Walk = walk;
    return loop;
}

CKlvClosedLoop Polygon(double cx, double cy, double radius, int sides, double name = 0.0)
{
    CKlvClosedLoop loop;
    for (int i = 0; i < sides; ++i) {
        const double a = 2.0 * kPi * i / sides;
        loop.m_Polygon.outer().push_back(AcGePoint2d(cx + radius * std::cos(a), cy + radius * std::sin(a)));
    }
    loop.m_Polygon.outer().push_back(loop.m_Polygon.outer().front());
    loop.m_Area = boost::geometry::area(loop.m_Polygon);
    boost::geometry::envelope(loop.m_Polygon, loop.m_Envelope);
    loop.m_InnerPoint = AcGePoint2d(name, 0.0);
    return loop;
}

// The names of the chosen loops, in the order of choice.
std::vector<double> Choose(std::list<CKlvClosedLoop>& loops)
{
    LoopPositionList chosen;
    EXPECT_EQ(SelectDisjointLoops(loops, chosen), RESULT_OK);
    std::vector<double> names;
    for (const auto& it : chosen)
        names.push_back(it->m_InnerPoint.x);
    for (const CKlvClosedLoop& loop : loops)
        EXPECT_FALSE(loop.IsMarked());
    return names;
}

TEST(SelectDisjointLoops, SeparateLoopsAreAllChosenLargestFirst)
{
    std::list<CKlvClosedLoop> loops{SquareLoop(0, 0, 1, 1), SquareLoop(10, 0, 3, 9), SquareLoop(20, 0, 2, 4)};
    EXPECT_EQ(Choose(loops), (std::vector<double>{9, 4, 1}));
    // The list itself is sorted too.
    std::vector<double> areas;
    for (const CKlvClosedLoop& loop : loops)
        areas.push_back(loop.m_Area);
    EXPECT_EQ(areas, (std::vector<double>{9, 4, 1}));
}

struct ChoiceCase {
    const char* name;
    std::vector<CKlvClosedLoop> loops;
    std::vector<double> chosen;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceTest, KeepsALoopOnlyWhenNoLargerChosenLoopMeetsIt)
{
    std::list<CKlvClosedLoop> loops(GetParam().loops.begin(), GetParam().loops.end());
    EXPECT_EQ(Choose(loops), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ChoiceTest,
    ::testing::Values(
        ChoiceCase{"CircleInsideSquare", {Polygon(2, 2, 1, 32, 2), SquareLoop(0, 0, 4, 1)}, {1}},
        ChoiceCase{"EqualAreasTouchingAtAPoint", {SquareLoop(0, 0, 1, 1), SquareLoop(1, 1, 1, 2)}, {1}},
        // Cut from one walk where it touched itself: side by side, both stay.
        ChoiceCase{"OneWalkTouchingAtAPoint", {OfWalk(SquareLoop(0, 0, 1, 1), 7), OfWalk(SquareLoop(1, 1, 2, 2), 7)},
                   {2, 1}},
        // Another loop that touches one of them still meets it.
        ChoiceCase{"OneWalkAndALoopTouchingItsSmallerPart",
                   {OfWalk(SquareLoop(0, 0, 3, 3), 7), OfWalk(SquareLoop(3, 3, 1, 1), 7), SquareLoop(4, 4, 2, 2),
                    OfWalk(SquareLoop(6, 6, 1.5, 1.5), 8)},
                   {3, 2}},
        ChoiceCase{"SharedEdge", {SquareLoop(0, 0, 2, 1), SquareLoop(2, 0, 1, 2)}, {1}},
        ChoiceCase{"Overlapping", {SquareLoop(0, 0, 2, 1), SquareLoop(1, 1, 2, 2)}, {1}},
        // A meets B and B meets C, A and C stay apart: B alone is dropped.
        ChoiceCase{"ChainOfThree",
                   {Rectangle(9, 0, 14, 1, 5), Rectangle(5, 0, 9, 2, 8), Rectangle(0, 0, 5, 2, 10)},
                   {10, 5}},
        // Envelopes overlap, outlines stay apart.
        ChoiceCase{"InterlockedLShapes",
                   {LoopOf({AcGePoint2d(0, 0), AcGePoint2d(4, 0), AcGePoint2d(4, 1), AcGePoint2d(1, 1),
                            AcGePoint2d(1, 4), AcGePoint2d(0, 4)},
                           1),
                    LoopOf({AcGePoint2d(2, 2), AcGePoint2d(5, 2), AcGePoint2d(5, 5), AcGePoint2d(1.5, 5),
                            AcGePoint2d(1.5, 4.5), AcGePoint2d(4.5, 4.5), AcGePoint2d(4.5, 2.5), AcGePoint2d(2, 2.5)},
                           2)},
                   {1, 2}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST(SelectDisjointLoops, EmptyListFailsAndChoosesNothing)
{
    std::list<CKlvClosedLoop> loops;
    LoopPositionList chosen;
    EXPECT_EQ(SelectDisjointLoops(loops, chosen), RESULT_FAIL);
    EXPECT_TRUE(chosen.empty());
}

TEST(SelectDisjointLoops, MarksLeftByAnEarlierChoiceDoNotHideALoop)
{
    std::list<CKlvClosedLoop> loops{SquareLoop(0, 0, 1, 1), SquareLoop(5, 0, 1, 2)};
    loops.front().SetMarked();
    loops.back().SetMarked();
    EXPECT_EQ(Choose(loops), (std::vector<double>{1, 2}));
}

TEST(SelectDisjointLoops, ALoopWithoutARingIsChosenAloneAndMeetsNothing)
{
    std::list<CKlvClosedLoop> loops{SquareLoop(0, 0, 2, 1), CKlvClosedLoop()};
    loops.back().m_InnerPoint = AcGePoint2d(2, 0);
    EXPECT_EQ(Choose(loops), (std::vector<double>{1, 2}));
}

TEST(IsPointInsideLoop, OnlyTheInteriorCounts)
{
    CKlvClosedLoop loop = SquareLoop(0, 0, 4);
    // A hole from 1 to 3: inner rings run clockwise.
    loop.m_Polygon.inners().resize(1);
    for (const AcGePoint2d& p : {AcGePoint2d(1, 1), AcGePoint2d(1, 3), AcGePoint2d(3, 3), AcGePoint2d(3, 1),
                                 AcGePoint2d(1, 1)})
        loop.m_Polygon.inners()[0].push_back(p);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(IsPointInsideLoop(loop, AcGePoint2d(0.5, 0.5)));
    EXPECT_FALSE(IsPointInsideLoop(loop, AcGePoint2d(0, 2)));      // on the outline
    EXPECT_FALSE(IsPointInsideLoop(loop, AcGePoint2d(2, 2)));      // in the hole
    EXPECT_FALSE(IsPointInsideLoop(loop, AcGePoint2d(1, 2)));      // on the hole's edge
    EXPECT_FALSE(IsPointInsideLoop(loop, AcGePoint2d(5, 2)));      // outside
    EXPECT_FALSE(IsPointInsideLoop(loop, AcGePoint2d(nan, 2)));
    EXPECT_FALSE(IsPointInsideLoop(CKlvClosedLoop(), AcGePoint2d(0, 0)));
}

class EnclosedComponentsTest : public NodeGraphTest {};

TEST_F(EnclosedComponentsTest, DropsComponentsInsideTheLoopsUntilOneLiesOutside)
{
    Square(1, 1, 1);    // leftmost, inside the loop
    Square(3, 1, 1);    // inside as well
    Square(20, 1, 1);   // outside
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    ASSERT_EQ(graph.size(), 12u);
    const std::list<CKlvClosedLoop> loops{SquareLoop(100, 100, 1), SquareLoop(0, 0, 10)};
    RemoveEnclosedComponents(graph, loops);
    ASSERT_EQ(graph.size(), 4u);
    EXPECT_GE(NodePoint(*graph.begin()->second.begin()).x, 20.0);
}

TEST_F(EnclosedComponentsTest, AComponentOnALoopsOutlineStays)
{
    Square(0, 0, 10);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    const std::list<CKlvClosedLoop> loops{SquareLoop(0, 0, 10)};
    RemoveEnclosedComponents(graph, loops);
    EXPECT_EQ(graph.size(), 4u);
    BoundaryNodeMap empty;
    RemoveEnclosedComponents(empty, loops);
    EXPECT_TRUE(empty.empty());
}

// Loops join the index one by one as the tracer finds them; only a point
// strictly inside one of them counts, not one that merely lies in its box.
TEST(EnclosingLoopsTest, HoldsAPointOnlyWhereALoopAddedSoFarEnclosesIt)
{
    const std::list<CKlvClosedLoop> loops{
        LoopOf({AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(10, 2), AcGePoint2d(2, 2), AcGePoint2d(2, 10),
                AcGePoint2d(0, 10)}),
        SquareLoop(20, 0, 4), CKlvClosedLoop()};
    CEnclosingLoops index;
    const AcGePoint2d inFirst(1, 5), inBoxOfFirstOnly(6, 6), inSecond(22, 2), onSecond(20, 2);
    for (const CKlvClosedLoop& loop : loops)
        index.Add(loop);
    EXPECT_TRUE(index.Encloses(inFirst));
    EXPECT_FALSE(index.Encloses(inBoxOfFirstOnly));
    EXPECT_TRUE(index.Encloses(inSecond));
    EXPECT_FALSE(index.Encloses(onSecond));
    EXPECT_FALSE(index.Encloses(AcGePoint2d(std::numeric_limits<double>::quiet_NaN(), 5)));
    CEnclosingLoops first;
    first.Add(loops.front());
    EXPECT_FALSE(first.Encloses(inSecond));
    EXPECT_TRUE(CEnclosingLoops(loops).Encloses(inSecond));
}

}  // namespace
