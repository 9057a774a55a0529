/*
 * Small drawings are turned into node graphs and traced until nothing is left, and the loops are
 * held against worked-out entry counts and areas. TraceAll alternates TraceLoop and
 * RemoveLoopFromGraph, checks that the walk closes before its edges are removed, and splits walks
 * that touch themselves. Loops are read through the right side of the bimap, whose rising keys
 * give the walking order. Random crossing lines go the same way, with Boost.Geometry judging
 * whether the first outline encloses the inner pieces.
 */
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "node_graph_fixture.h"
#include "engine/graph/LoopPieces.h"
#include "engine/graph/LoopTrace.h"
#include "ge/acge.h"

namespace {

namespace bg = boost::geometry;
typedef bg::model::d2::point_xy<double> XY;
// Clockwise and closed, as the tracer walks outlines.
typedef bg::model::polygon<XY> Outline;

// The walk's outline: every element sampled from the end it leaves to the
// end it arrives at, the arrival left to the next element.
std::vector<AcGePoint2d> WalkPoints(const LoopBimap& loop)
{
    std::vector<AcGePoint2d> points;
    for (LoopBimap::right_const_iterator it = loop.right.begin(); it != loop.right.end(); ++it) {
        const CKlvElement* element = it->second.GetElement();
        AcGeInterval interval;
        element->GetCurve()->getInterval(interval);
        // A straight line is given by the point it leaves from; a curve becomes 256 chords. Two
        // half circles then make 512 sides, whose area falls short of the circle's by about 2.5e-5
        // of it, well within the 1e-3 the figures allow.
        const int pieces = element->IsLine() ? 1 : 256;
        // The flag names the end of arrival, so 1 runs the parameter upwards. Forwards f goes from
        // 0 to 255/256, backwards from 1 down to 1/256.
        const bool forward = it->second.m_EndFlag == 1;
        for (int i = 0; i < pieces; ++i) {
            const double f = forward ? double(i) / pieces : 1.0 - double(i) / pieces;
            points.push_back(element->GetCurve()->evalPoint(interval.lowerBound() + f * interval.length()));
        }
    }
    return points;
}

// Shoelace sum: positive for a counter-clockwise walk, negative for a clockwise one. The unit
// square walked (0,0), (0,1), (1,1), (1,0) gives the terms 0, -1, -1, 0 and so an area of -1. The
// modulo joins the last point to the first.
double SignedArea(const std::vector<AcGePoint2d>& points)
{
    double twice = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const AcGePoint2d& a = points[i];
        const AcGePoint2d& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

// Each entry arrives where the next one leaves, the last where the first leaves.
void ExpectClosedChain(const LoopBimap& loop)
{
    std::vector<CKlvBoundaryNode> entries;
    for (LoopBimap::right_const_iterator it = loop.right.begin(); it != loop.right.end(); ++it)
        entries.push_back(it->second);
    for (size_t i = 0; i < entries.size(); ++i) {
        const CKlvBoundaryNode& next = entries[(i + 1) % entries.size()];
        const AcGePoint3d arrives = GetElementEndPoint(entries[i], entries[i].m_EndFlag);
        const AcGePoint3d leaves = GetElementEndPoint(next, static_cast<int16_t>(1 - next.m_EndFlag));
        // Ends joined into one node lie within the fuzz of its seed, so two of them can be up to
        // twice the fuzz apart.
        EXPECT_LE(arrives.distanceTo(leaves), 2 * g_RunParameters.m_ElementalFuzz) << "entry " << i;
    }
}

// What the engine worker does with a graph: trace, strip, until it is
// empty; a walk that touches itself comes apart into its outlines.
std::vector<LoopBimap> TraceAll(BoundaryNodeMap& graph)
{
    std::vector<LoopBimap> loops;
    std::set<const CKlvElement*> seen;
    // Progress depends on the removal taking nodes out; the limit turns a graph that stops
    // shrinking into a failure instead of an endless test.
    for (int round = 0; !graph.empty(); ++round) {
        if (round > 1000) {
            ADD_FAILURE() << "the graph never empties";
            break;
        }
        LoopBimap loop;
        TraceLoop(graph, loop);
        if (loop.empty()) {
            ADD_FAILURE() << "an empty loop from a graph of " << graph.size() << " nodes";
            break;
        }
        for (LoopBimap::right_const_iterator it = loop.right.begin(); it != loop.right.end(); ++it)
            EXPECT_TRUE(seen.insert(it->second.GetElement()).second) << "an element in two loops";
        ExpectClosedChain(loop);
        RemoveLoopFromGraph(graph, loop);
        for (LoopBimap& piece : SplitAtRepeatedNodes(loop))
            loops.push_back(piece);
    }
    return loops;
}

struct LoopShape {
    size_t entries;
    double area;
};

struct TraceFigure {
    const char* name;
    void (*build)(NodeGraphTest&);
    // In the order in which TraceAll returns them, since they are compared by index. An empty list
    // says that no loop may come out.
    std::vector<LoopShape> loops;
};

void PrintTo(const TraceFigure& c, std::ostream* os) { *os << c.name; }

class TraceFigureTest : public NodeGraphTest, public ::testing::WithParamInterface<TraceFigure> {};

TEST_P(TraceFigureTest, GivesItsOuterOutlinesClockwise)
{
    GetParam().build(*this);
    BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
    const std::vector<LoopBimap> loops = TraceAll(graph);
    ASSERT_EQ(loops.size(), GetParam().loops.size());
    for (size_t i = 0; i < loops.size(); ++i) {
        EXPECT_EQ(loops[i].size(), GetParam().loops[i].entries) << "loop " << i;
        const double area = SignedArea(WalkPoints(loops[i]));
        // Clockwise: negative in walking order.
        EXPECT_NEAR(-area, GetParam().loops[i].area, 1e-3 * GetParam().loops[i].area) << "loop " << i;
    }
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

// Under half of the 1e-5 tolerance. The widest gap in the figure that uses it is at (1, 0),
// between (1, kNear) and (1 - kNear, 0): about 0.57e-5, still one node.
const double kNear = 0.4e-5;

INSTANTIATE_TEST_SUITE_P(
    Figures, TraceFigureTest,
    ::testing::Values(
        TraceFigure{"Square", [](NodeGraphTest& t) { t.Square(0, 0, 1); }, {{4, 1.0}}},
        TraceFigure{"TwoSquaresSharingAnEdge",
                    [](NodeGraphTest& t) {
                        t.Square(0, 0, 1);
                        t.Line(1, 0, 2, 0);
                        t.Line(2, 0, 2, 1);
                        t.Line(2, 1, 1, 1);
                    },
                    {{6, 2.0}}},
        TraceFigure{"SquareWithADiagonal",
                    [](NodeGraphTest& t) {
                        t.Square(0, 0, 1);
                        t.Line(0, 0, 1, 1);
                    },
                    {{4, 1.0}}},
        TraceFigure{"CircleCutByALine",
                    [](NodeGraphTest& t) {
                        t.Line(-2, 0, -1, 0);
                        t.Line(-1, 0, 1, 0);
                        t.Line(1, 0, 2, 0);
                        t.Arc(0, 0, 1, 0, kPi);
                        t.Arc(0, 0, 1, kPi, 2 * kPi);
                    },
                    {{2, kPi}}},
        // The circle stays a closed element of its own; the line has free ends.
        TraceFigure{"CircleTouchingALine",
                    [](NodeGraphTest& t) {
                        t.Circle(0, 0, 1);
                        t.Line(-2, -1, 0, -1);
                        t.Line(0, -1, 2, -1);
                    },
                    {}},
        TraceFigure{"DoorSwing",
                    [](NodeGraphTest& t) {
                        t.Line(-1, 0, 0, 0);
                        t.Line(0, 0, 1, 0);
                        t.Line(1, 0, 2, 0);
                        t.Line(0, 0, 0, 1);
                        t.Arc(0, 0, 1, 0, kPi / 2);
                    },
                    {{3, kPi / 4}}},
        TraceFigure{"TJunctionWithADanglingEnd",
                    [](NodeGraphTest& t) {
                        t.Line(0, 0, 1, 0);
                        t.Line(1, 0, 2, 0);
                        t.Line(1, 0, 1, 1);
                    },
                    {}},
        TraceFigure{"EndsWithinTheElementalTolerance",
                    [](NodeGraphTest& t) {
                        t.Line(0, 0, 1, kNear);
                        t.Line(1 - kNear, 0, 1, 1);
                        t.Line(1, 1 + kNear, 0, 1);
                        t.Line(kNear, 1, -kNear, 0);
                    },
                    {{4, 1.0}}},
        TraceFigure{"FigureOfEight",
                    [](NodeGraphTest& t) {
                        // The squares share the node (1, 1). Removing a loop takes its nodes with
                        // their other edges, so a walk round one square alone would cost the other
                        // its corner; two loops come out because one walk goes round both and is
                        // then split.
                        t.Square(0, 0, 1);
                        t.Square(1, 1, 1);
                    },
                    {{4, 1.0}, {4, 1.0}}},
        // Half circles meeting where the circles touch: at that node every
        // edge leaves along one tangent, and the walk goes on round the
        // next circle, the one that curves off to the right; the walk is cut
        // where it comes back to a touching point, a circle each.
        TraceFigure{"CirclesTouchingInARow",
                    [](NodeGraphTest& t) {
                        for (int i = 0; i < 3; ++i) {
                            t.Arc(2 * i, 0, 1, 0, kPi);
                            t.Arc(2 * i, 0, 1, kPi, 2 * kPi);
                        }
                    },
                    {{2, kPi}, {2, kPi}, {2, kPi}}},
        TraceFigure{"CircleTouchingACircleInside",
                    [](NodeGraphTest& t) {
                        // The inner circle touches the outer one at (2, 0). That node goes with
                        // the outline and takes both inner arcs along, so no second loop remains.
                        t.Arc(0, 0, 2, 0, kPi);
                        t.Arc(0, 0, 2, kPi, 2 * kPi);
                        t.Arc(1, 0, 1, 0, kPi);
                        t.Arc(1, 0, 1, kPi, 2 * kPi);
                    },
                    {{2, 4 * kPi}}},
        TraceFigure{"SquaresJoinedByABridge",
                    [](NodeGraphTest& t) {
                        t.Square(0, 0, 1);
                        t.Line(1, 0, 2, 0);
                        t.Square(2, 0, 1);
                    },
                    {{4, 1.0}, {4, 1.0}}},
        TraceFigure{"SquareInsideASquare",
                    [](NodeGraphTest& t) {
                        // The inner square is drawn first but comes out second, because the trace
                        // starts from the lowest node, here (0, 0). The squares share no node, so
                        // removing the outer one leaves the inner one whole.
                        t.Square(1, 1, 1);
                        t.Square(0, 0, 4);
                    },
                    {{4, 16.0}, {4, 1.0}}},
        // The line leaves the arc's end 15 degrees inside its tangent but
        // outside the chord to its quarter point: still an inner edge.
        TraceFigure{"HalfDiskWithALineJustInsideTheArcsTangent",
                    [](NodeGraphTest& t) {
                        // Seen from (10, 0) the tangent points to 90 degrees, the line to 105 and
                        // the chord to the arc's quarter point to 112.5. Judged by that chord the
                        // line would pass for the outer edge; the 2 expected entries are the arc
                        // and the diameter.
                        const double px = 10 - 2 * std::sin(kPi / 12), py = 2 * std::cos(kPi / 12);
                        t.Arc(0, 0, 10, 0, kPi);
                        t.Line(-10, 0, 10, 0);
                        t.Line(10, 0, px, py);
                        t.Line(px, py, -10, 0);
                    },
                    {{2, 50 * kPi}}},
        // Only the outline: the four faces inside go with its nodes.
        TraceFigure{"GridOfTwoByTwo",
                    [](NodeGraphTest& t) {
                        for (double c : {0.0, 1.0, 2.0}) {
                            for (double from : {-1.0, 0.0, 1.0, 2.0}) {
                                t.Line(from, c, from + 1, c);
                                t.Line(c, from, c, from + 1);
                            }
                        }
                    },
                    {{8, 4.0}}}),
    [](const ::testing::TestParamInfo<TraceFigure>& info) { return std::string(info.param.name); });

class ArrangementTest : public NodeGraphTest {
public:
    // Long lines in all directions through the middle of the plane, each cut
    // where the geometry library finds the others cross it.
    void CutLines(size_t n, unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> where(3.0, 7.0), jitter(-0.2, 0.2);
        std::vector<AcGeLineSeg2d> lines;
        for (size_t i = 0; i < n; ++i) {
            const double angle = (double(i) + jitter(random)) * kPi / double(n);
            const AcGeVector2d span(100 * std::cos(angle), 100 * std::sin(angle));
            // The points lie in a 4 by 4 box, at most 5.66 apart. Lines at 15.4 degrees or more to
            // each other then cross within 5.66 / sin 15.4, about 21, of either point, well inside
            // the half length of 50; hence one crossing for each pair.
            const AcGePoint2d through(where(random), where(random));
            lines.emplace_back(through - span / 2, span);
        }
        std::vector<std::vector<std::pair<double, AcGePoint2d>>> cuts(n);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j) {
                AcGeCurveCurveInt2d crossing(lines[i], lines[j]);
                ASSERT_EQ(crossing.numIntPoints(), 1);
                double ti = 0, tj = 0;
                crossing.getIntParams(0, ti, tj);
                // Both lines get the very same point, so the pieces that meet there have equal
                // ends and form one node.
                cuts[i].emplace_back(ti, crossing.intPoint(0));
                cuts[j].emplace_back(tj, crossing.intPoint(0));
            }
        for (size_t i = 0; i < n; ++i) {
            std::sort(cuts[i].begin(), cuts[i].end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            AcGePoint2d from = lines[i].startPoint();
            for (const auto& cut : cuts[i]) {
                // The first piece starts at the line's free end and so is not inner. Comparing
                // addresses works because cut is a reference into the vector. A line with 6
                // crossings gives 7 pieces, 5 of them inner.
                Piece(from, cut.second, &cut != &cuts[i].front());
                from = cut.second;
            }
            Piece(from, lines[i].endPoint(), false);
        }
    }
    void Piece(const AcGePoint2d& a, const AcGePoint2d& b, bool inner)
    {
        Line(a.x, a.y, b.x, b.y);
        if (inner)
            m_Inner.push_back(AcGePoint2d((a.x + b.x) / 2, (a.y + b.y) / 2));
    }
    std::vector<AcGePoint2d> m_Inner;
};

TEST_F(ArrangementTest, TheFirstLoopOfCutLinesEnclosesEveryFace)
{
    for (unsigned seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(seed);
        m_List.clear();
        m_Inner.clear();
        const size_t n = 7;
        CutLines(n, seed);
        BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
        // The free ends go; the crossings and the pieces between them stay.
        const size_t nodes = n * (n - 1) / 2;
        ASSERT_EQ(graph.size(), nodes);
        size_t records = 0;
        for (const auto& node : graph)
            records += node.second.size();
        // An edge is recorded at both its nodes. For 7 lines there are 21 crossings, 7 * 5 = 35
        // inner pieces, 70 records and 35 - 21 + 1 = 15 faces.
        ASSERT_EQ(records, 2 * m_Inner.size());
        // Euler: the bounded faces of n lines in general position.
        EXPECT_EQ(m_Inner.size() - nodes + 1, (n - 1) * (n - 2) / 2);
        ExpectSoundGraph(graph);

        const std::vector<LoopBimap> loops = TraceAll(graph);
        ASSERT_FALSE(loops.empty());
        const std::vector<AcGePoint2d> walk = WalkPoints(loops.front());
        EXPECT_LT(SignedArea(walk), 0.0);
        Outline outline;
        for (const AcGePoint2d& p : walk)
            bg::append(outline.outer(), XY(p.x, p.y));
        // Closes the ring and turns it to the direction the polygon type declares, which would
        // hide a wrong one; the sign is therefore checked on the raw walk above.
        bg::correct(outline);
        // The distance to a polygon is 0 for a point within it, so this asks that the inner pieces
        // be enclosed. The 1e-9 takes up rounding for pieces that lie on the outline itself.
        for (const AcGePoint2d& mid : m_Inner)
            EXPECT_LT(bg::distance(XY(mid.x, mid.y), outline), 1e-9) << mid.x << ", " << mid.y;
        for (const LoopBimap& loop : loops)
            EXPECT_LT(SignedArea(WalkPoints(loop)), 0.0);
        EXPECT_TRUE(ErrorBoxTexts().empty());
    }
}

}  // namespace
