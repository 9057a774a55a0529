/*
 * Checks the records that CKlvClosedLoop builds, from a walked loop with FromTracedLoop and from
 * one closed element with FromClosedElement. Most tests draw elements into the fixture's list, let
 * the tracer find a loop and compare the record's area, envelope, ring, inner point and entries
 * with values worked out by hand; others put the walk together themselves to fix its direction or
 * its faults. The settings, the run parameters and the abort flag are shared state, so a test sets
 * them before the call that reads them. A successful FromTracedLoop empties the loop it is given,
 * so whatever a test needs from that loop is read first. The later tests go one level down, to
 * BuildLoopRing, FillRingFromPoints and LoopInnerPoint.
 */
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "node_graph_fixture.h"
#include "engine/passes/ClosedElements.h"
#include "engine/loop/ClosedLoop.h"
#include "engine/element/DivisionLimit.h"
#include "engine/element/ElementListOps.h"
#include "engine/loop/LoopInnerPoint.h"
#include "engine/loop/LoopRing.h"
#include "engine/graph/LoopTrace.h"
#include "engine/element/ParamIndex.h"
#include "frame/ResultCodes.h"
#include "ge/acge.h"

namespace {

namespace bg = boost::geometry;

// Base of the fixtures here. A test gets its loop either from TraceFirst, where the tracer picks
// start and direction, or from repeated calls of Walk, where the test picks both.
class LoopPolygonTest : public NodeGraphTest {
public:
    void SetUp() override
    {
        NodeGraphTest::SetUp();
        // Merging is off unless a test turns it on, so that the entry counts of a record equal
        // those of the loop it came from.
        m_Settings.m_optimize_boundary = 0;
    }
    // The first loop the tracer gives for the elements so far.
    LoopBimap TraceFirst()
    {
        // The graph is built anew from m_List on each call, so elements added or removed since the
        // last trace count.
        BoundaryNodeMap graph = BuildBoundaryNodes(m_List);
        LoopBimap loop;
        TraceLoop(graph, loop);
        return loop;
    }
    // An entry that walks the element from its end `from` to the other end.
    void Walk(LoopBimap& loop, CKlvElement* element, int16_t from)
    {
        // The size before the insertion is the key: 0, 1, 2 and so on. The right side of the map
        // is ordered by key, so the order of the calls becomes the walking order.
        const float key = static_cast<float>(loop.size());
        // The node holds the end the walk arrives at, not the one it leaves: from 0 stores 1, from
        // 1 stores 0.
        loop.insert(LoopBimap::value_type(
            CKlvBoundaryNode(-1, PositionOf(element), static_cast<int16_t>(1 - from), boost::any()), key));
    }
};

// Copies the outer ring with its closing point, so a ring of n distinct corners gives n + 1
// points.
std::vector<AcGePoint2d> RingOf(const CKlvClosedLoop& record)
{
    return std::vector<AcGePoint2d>(record.m_Polygon.outer().begin(), record.m_Polygon.outer().end());
}

// A tolerance of 0.0 asks for equal coordinates, since EXPECT_NEAR accepts a difference up to and
// including its bound.
void ExpectBox(const Box2d& box, double x1, double y1, double x2, double y2, double tolerance)
{
    EXPECT_NEAR(box.min_corner().x, x1, tolerance);
    EXPECT_NEAR(box.min_corner().y, y1, tolerance);
    EXPECT_NEAR(box.max_corner().x, x2, tolerance);
    EXPECT_NEAR(box.max_corner().y, y2, tolerance);
}

// A figure of drawing entities, the record of its first traced loop.
struct TracedCase {
    const char* name;
    std::function<void(LoopPolygonTest&)> build;
    double area;
    Box2d envelope;
    // Of the area, the envelope and a pinned inner point: the chords of
    // arcs fall a little inside them.
    double tolerance;
    // Where the inner point must lie, when the figure pins it.
    bool pinned;
    // Left at its default where pinned is false; the test does not read it then.
    AcGePoint2d inner;
};

// GoogleTest finds this overload through the argument's type and prints the case name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const TracedCase& c, std::ostream* os) { *os << c.name; }

class TracedPolygonTest : public LoopPolygonTest, public ::testing::WithParamInterface<TracedCase> {};

TEST_P(TracedPolygonTest, GetsTheAreaEnvelopeAndAPointInside)
{
    const TracedCase& c = GetParam();
    c.build(*this);
    LoopBimap loop = TraceFirst();
    // Taken before the record is built, because the loop is empty afterwards and its entries are
    // in the record.
    const size_t entries = loop.size();
    ASSERT_GE(entries, 2u);
    const CKlvClosedLoop record = CKlvClosedLoop::FromTracedLoop(loop);

    EXPECT_TRUE(loop.empty());
    EXPECT_EQ(record.m_Entries.size(), entries);
    EXPECT_EQ(record.m_SourceElement, nullptr);
    EXPECT_FALSE(record.IsMarked());
    // The area is positive for a loop from the tracer, and it is that of the chords, which is why
    // figures with arcs need a wider tolerance than 1e-12.
    EXPECT_NEAR(record.GetArea(), c.area, c.tolerance);
    // The stored area and the polygon must agree in size and in sign, so this bound stays tight
    // even for figures with arcs.
    EXPECT_NEAR(bg::area(record.m_Polygon), record.GetArea(), 1e-12);
    ExpectBox(record.GetEnvelope(), c.envelope.min_corner().x, c.envelope.min_corner().y,
              c.envelope.max_corner().x, c.envelope.max_corner().y, c.tolerance);
    const std::vector<AcGePoint2d> ring = RingOf(record);
    // Four points are the least for a closed ring with an area: three corners and the first one
    // again.
    ASSERT_GE(ring.size(), 4u);
    // Compared without tolerance: the closing point has to be a repeat of the first, not merely a
    // point near it.
    EXPECT_EQ(ring.front().x, ring.back().x);
    EXPECT_EQ(ring.front().y, ring.back().y);
    // Boost's within is false for a point on the border, so the inner point must lie strictly
    // inside.
    EXPECT_TRUE(bg::within(record.m_InnerPoint, record.m_Polygon))
        << record.m_InnerPoint.x << ", " << record.m_InnerPoint.y;
    if (c.pinned) {
        EXPECT_NEAR(record.m_InnerPoint.x, c.inner.x, c.tolerance);
        EXPECT_NEAR(record.m_InnerPoint.y, c.inner.y, c.tolerance);
    }
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

// The corners are passed on as given and not sorted, so the lower left one has to come first.
Box2d BoxOf(double x1, double y1, double x2, double y2) { return Box2d(AcGePoint2d(x1, y1), AcGePoint2d(x2, y2)); }

INSTANTIATE_TEST_SUITE_P(
    Figures, TracedPolygonTest,
    ::testing::Values(
        TracedCase{"Square", [](LoopPolygonTest& t) { t.Square(0, 0, 2); }, 4.0, BoxOf(0, 0, 2, 2), 1e-12, true,
                   AcGePoint2d(1, 1)},
        TracedCase{"Rectangle", [](LoopPolygonTest& t) {
                       t.Line(1, 1, 5, 1);
                       t.Line(5, 1, 5, 3);
                       t.Line(5, 3, 1, 3);
                       t.Line(1, 3, 1, 1);
                   }, 8.0, BoxOf(1, 1, 5, 3), 1e-12, true, AcGePoint2d(3, 2)},
        // The chords of the swing cut a little off the quarter circle.
        TracedCase{"DoorSwing",
                   [](LoopPolygonTest& t) {
                       // This line and the one from (1, 0) to (2, 0) are stubs that touch the
                       // sector from outside and must not enter the loop. The inner point sits at
                       // mid-height, y = 0.5, where the sector reaches from x = 0 to sqrt(1 -
                       // 0.25) = 0.866, so its x is half of that, 0.433.
                       t.Line(-1, 0, 0, 0);
                       t.Line(0, 0, 1, 0);
                       t.Line(1, 0, 2, 0);
                       t.Line(0, 0, 0, 1);
                       t.Arc(0, 0, 1, 0, kPi / 2);
                   },
                   kPi / 4, BoxOf(0, 0, 1, 1), 2e-3, true, AcGePoint2d(std::sqrt(0.75) / 2, 0.5)},
        // Opening to the right: the mid-height line crosses the back bar
        // only, and the point lies in it, not in the notch.
        TracedCase{"CShape",
                   [](LoopPolygonTest& t) {
                       // Two bars of 3 by 1 and the back of 1 by 1 make the area of 7. At y = 1.5
                       // the outline is crossed at x = 0 and x = 1, hence the inner point at 0.5.
                       t.Line(0, 0, 3, 0);
                       t.Line(3, 0, 3, 1);
                       t.Line(3, 1, 1, 1);
                       t.Line(1, 1, 1, 2);
                       t.Line(1, 2, 3, 2);
                       t.Line(3, 2, 3, 3);
                       t.Line(3, 3, 0, 3);
                       t.Line(0, 3, 0, 0);
                   },
                   7.0, BoxOf(0, 0, 3, 3), 1e-12, true, AcGePoint2d(0.5, 1.5)},
        TracedCase{"HalfDisc",
                   [](LoopPolygonTest& t) {
                       t.Line(-1, 0, 1, 0);
                       t.Arc(0, 0, 1, 0, kPi);
                   },
                   kPi / 2, BoxOf(-1, 0, 1, 1), 3e-3, false, AcGePoint2d()},
        // The arc is the last entry of the walk and its end lies 1.5e-5 from
        // where the first leaves, both within one node through the end of a
        // stub between them: the ring closes there.
        TracedCase{"SquareWithAnArcSideAndASpreadClosingNode",
                   [](LoopPolygonTest& t) {
                       // The stub's end lies about 0.76e-5 from the arc's end at (10, 0) and as
                       // far from the start of the last line at (10, 1.5e-5), so it links two ends
                       // that are twice that distance apart. The area is the square's 100 plus a
                       // half disc of radius 5, 25 * pi / 2.
                       t.Line(10 - 1e-6, 0.75e-5, 9, 0.5);
                       t.Line(0, 0, 0, 10);
                       t.Line(0, 10, 10, 10);
                       t.Arc(10, 5, 5, -kPi / 2, kPi / 2);
                       t.Line(10, 1.5e-5, 0, 0);
                   },
                   100 + 12.5 * kPi, BoxOf(0, 0, 15, 10), 2e-2, false, AcGePoint2d()}),
    [](const ::testing::TestParamInfo<TracedCase>& info) { return std::string(info.param.name); });

TEST_F(LoopPolygonTest, SquareRingRunsCounterClockwiseThroughItsCorners)
{
    Square(0, 0, 1);
    LoopBimap loop = TraceFirst();
    const CKlvClosedLoop record = CKlvClosedLoop::FromTracedLoop(loop);
    const std::vector<AcGePoint2d> ring = RingOf(record);
    ASSERT_EQ(ring.size(), 5u);
    // The shoelace sum is worked out here by hand, so that the turn of the ring is tested without
    // relying on Boost's sign convention. It is positive for a counter-clockwise ring.
    double twice = 0.0;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        twice += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
    EXPECT_NEAR(twice / 2.0, 1.0, 1e-12);
    // The inner loop stops before the closing point, which would otherwise count the starting
    // corner twice. A corner found twice or not at all fails.
    for (const AcGePoint2d& corner : {AcGePoint2d(0, 0), AcGePoint2d(1, 0), AcGePoint2d(1, 1), AcGePoint2d(0, 1)}) {
        size_t found = 0;
        for (size_t i = 0; i + 1 < ring.size(); ++i)
            found += ring[i].distanceTo(corner) < 1e-12 ? 1 : 0;
        EXPECT_EQ(found, 1u) << corner.x << ", " << corner.y;
    }
}

// The ring runs against the walk: a clockwise walk, as the tracer gives, yields a
// counter-clockwise ring and a positive area. Walking the other way is not corrected, so the sign
// of the area tells the direction.
TEST_F(LoopPolygonTest, LoopWalkedCounterClockwiseHasANegativeArea)
{
    Square(0, 0, 1);
    LoopBimap loop;
    // Each line from its start to its end: counter-clockwise.
    for (CKlvElement* line : std::vector<CKlvElement*>(m_List.begin(), m_List.end()))
        Walk(loop, line, 0);
    const CKlvClosedLoop record = CKlvClosedLoop::FromTracedLoop(loop);
    EXPECT_NEAR(record.GetArea(), -1.0, 1e-12);
    EXPECT_EQ(RingOf(record).size(), 5u);
}

// A rectangle whose bottom is three collinear lines.
class CollinearTest : public LoopPolygonTest {
public:
    void Build()
    {
        m_Bottom = {Line(0, 0, 1, 0), Line(1, 0, 2, 0), Line(2, 0, 3, 0)};
        Line(3, 0, 3, 1);
        Line(3, 1, 0, 1);
        Line(0, 1, 0, 0);
    }
    // Compared by address to tell the bottom lines from the other three in a walk.
    std::vector<CKlvElement*> m_Bottom;
};

// The merged elements are recorded as positions in the element list, so they can be read only
// while that list still holds them.
std::vector<CKlvElement*> ElementsOf(const std::deque<ElementList::iterator>& positions)
{
    std::vector<CKlvElement*> elements;
    for (const ElementList::iterator& p : positions)
        elements.push_back(*p);
    return elements;
}

// Reads the map from its right side, which is sorted by key; the left side is sorted by node and
// would not give the walking order.
std::vector<CKlvElement*> WalkOrder(const LoopBimap& loop)
{
    std::vector<CKlvElement*> elements;
    for (auto it = loop.right.begin(); it != loop.right.end(); ++it)
        elements.push_back(it->second.GetElement());
    return elements;
}

TEST_F(CollinearTest, OptimisationMergesTheRunOntoItsFirstLine)
{
    m_Settings.m_optimize_boundary = 1;
    Build();
    LoopBimap loop = TraceFirst();
    // The order has to be noted here, as the record takes the entries out of the loop and drops
    // two of them.
    const std::vector<CKlvElement*> walk = WalkOrder(loop);
    ASSERT_EQ(walk.size(), 6u);
    const CKlvClosedLoop record = CKlvClosedLoop::FromTracedLoop(loop);

    // The run's first line in walking order (the walk wraps from the last
    // entry to the first) stays; the two after it go, in walking order.
    std::vector<CKlvElement*> run;
    // Looks for the bottom line whose predecessor is not one. The tracer may start inside the run:
    // if the bottom lines sit at places 5, 0 and 1, the run starts at i = 5 and the modulo fetches
    // 0 and 1. Adding the size before subtracting 1 keeps the unsigned index from wrapping at i =
    // 0.
    for (size_t i = 0; i < walk.size(); ++i) {
        const bool bottom = std::find(m_Bottom.begin(), m_Bottom.end(), walk[i]) != m_Bottom.end();
        const bool before = std::find(m_Bottom.begin(), m_Bottom.end(), walk[(i + walk.size() - 1) % walk.size()]) !=
                            m_Bottom.end();
        if (bottom && !before)
            for (size_t k = 0; k < 3; ++k)
                run.push_back(walk[(i + k) % walk.size()]);
    }
    ASSERT_EQ(run.size(), 3u);
    // The order is compared too, not just the set of dropped lines.
    EXPECT_EQ(ElementsOf(record.m_MergedElements), (std::vector<CKlvElement*>{run[1], run[2]}));
    EXPECT_EQ(record.m_Entries.size(), 4u);
    for (CKlvElement* element : WalkOrder(record.m_Entries))
        EXPECT_TRUE(element != run[1] && element != run[2]);
    // The ring is built before the merge.
    EXPECT_EQ(RingOf(record).size(), 7u);
    EXPECT_NEAR(record.GetArea(), 3.0, 1e-12);
}

// A site plan's wall of 14,000 and 6,000 units bent by 0.65 degrees: the
// directions agree within a coarse capped tolerance, but the bend lies 47.7
// units off the line that would replace the two.
TEST_F(LoopPolygonTest, OptimisationKeepsABendThatLiesOffTheMergedLine)
{
    m_Settings.m_optimize_boundary = 1;
    // The bend of 0.65 degrees is 0.0113 radians, well below 0.05, so a test of the directions
    // alone would merge the two lines.
    g_RunParameters.m_CappedAbsoluteFuzz = 0.05;
    const double bend = 0.65 * kPi / 180;
    // The end of the bent piece. The corner's distance from the line joining the outer ends is
    // about 14000 * 6000 / 20000 * sin(bend), or 4200 * 0.01134 = 47.6.
    const double cx = 14000 + 6000 * std::cos(bend), cy = 6000 * std::sin(bend);
    Line(0, 0, 14000, 0);
    Line(14000, 0, cx, cy);
    Line(cx, cy, cx, 5000);
    Line(cx, 5000, 0, 5000);
    Line(0, 5000, 0, 0);
    LoopBimap loop = TraceFirst();
    const CKlvClosedLoop record = CKlvClosedLoop::FromTracedLoop(loop);
    EXPECT_TRUE(record.m_MergedElements.empty());
    EXPECT_EQ(record.m_Entries.size(), 5u);
}

// The counterpart of the merging test: ring size and area are the same in both, and only the
// entries and the merged elements differ.
TEST_F(CollinearTest, WithoutOptimisationEveryEntryStays)
{
    Build();
    LoopBimap loop = TraceFirst();
    const CKlvClosedLoop record = CKlvClosedLoop::FromTracedLoop(loop);
    EXPECT_TRUE(record.m_MergedElements.empty());
    EXPECT_EQ(record.m_Entries.size(), 6u);
    EXPECT_EQ(RingOf(record).size(), 7u);
    EXPECT_NEAR(record.GetArea(), 3.0, 1e-12);
}

TEST_F(CollinearTest, CancelStopsTheMerge)
{
    m_Settings.m_optimize_boundary = 1;
    Build();
    LoopBimap loop = TraceFirst();
    // Raised after the trace, so that the exception has to come out of FromTracedLoop. It is
    // thrown as a plain int; another type would pass the handler and fail the test.
    g_AbortFlag = true;
    try {
        CKlvClosedLoop::FromTracedLoop(loop);
        ADD_FAILURE() << "no cancel";
    } catch (const int& code) {
        EXPECT_EQ(code, ABORT_CODE);
    }
}

// Two arcs between (-1, 0) and (1, 0): the upper half circle about the
// origin and a lower arc about (0, -d).
struct ArcPairCase {
    const char* name;
    // Distance between the two centres, and what decides whether the arcs count as one circle.
    double d;
    bool merged;
};

void PrintTo(const ArcPairCase& c, std::ostream* os) { *os << c.name; }

class ArcPairTest : public LoopPolygonTest, public ::testing::WithParamInterface<ArcPairCase> {};

TEST_P(ArcPairTest, ArcsOfNearCentresMerge)
{
    m_Settings.m_optimize_boundary = 1;
    const double d = GetParam().d;
    Arc(0, 0, 1, 0, kPi);
    // With radius hypot(1, d) about (0, -d), the arc passes through (-1, 0) and (1, 0) for any d.
    // It starts atan(d) before the half turn and ends atan(d) after the full one, so both arcs
    // share their end points and the loop closes however far the centres are apart.
    Arc(0, -d, std::hypot(1.0, d), kPi - std::atan(d), 2 * kPi + std::atan(d));
    LoopBimap loop = TraceFirst();
    ASSERT_EQ(loop.size(), 2u);
    const CKlvClosedLoop record = CKlvClosedLoop::FromTracedLoop(loop);
    // Of two arcs that merge one goes to the merged elements and one stays, so a record may hold a
    // single entry although a loop handed in needs two.
    EXPECT_EQ(record.m_MergedElements.size(), GetParam().merged ? 1u : 0u);
    EXPECT_EQ(record.m_Entries.size(), GetParam().merged ? 1u : 2u);
    // The lower arc bulges about 2 d further than a half circle.
    EXPECT_NEAR(record.GetArea(), kPi + 2 * d, 5e-3);

    // A loop left with one arc is that arc's whole circle.
    if (GetParam().merged) {
        LoopRingPoints points;
        LoopBimap rest = record.m_Entries;
        // After the merge the first entry is the sole one. Its circle is the reference for the
        // ring points below, as the centre of the dropped arc may differ by d.
        const AcGeCircArc2d* kept = rest.right.begin()->second.GetElement()->AsArc();
        ASSERT_NE(kept, nullptr);
        BuildLoopRing(rest, points);
        EXPECT_GE(points.size(), 60u);
        for (const AcGePoint2d& p : points)
            EXPECT_NEAR(p.distanceTo(kept->center()), kept->radius(), 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Arcs, ArcPairTest,
                         ::testing::Values(ArcPairCase{"HalfTheFuzzApart", 0.5e-5, true},
                                           ArcPairCase{"TwiceTheFuzzApart", 2e-5, false},
                                           ArcPairCase{"FarApart", 0.01, false}),
                         [](const ::testing::TestParamInfo<ArcPairCase>& info) { return std::string(info.param.name); });

TEST_F(LoopPolygonTest, CircleRecordHasTheExactAreaCentreAndBox)
{
    CKlvElement* circle = Circle(3, -1, 2);
    const CKlvClosedLoop record = CKlvClosedLoop::FromClosedElement(*circle);
    // This is 4 * pi, taken from the circle itself. The polygon's own area is smaller because of
    // its chords, so further down it is merely tested for its sign.
    EXPECT_DOUBLE_EQ(record.GetArea(), 12.566370614359172);
    EXPECT_EQ(record.m_InnerPoint.x, 3.0);
    EXPECT_EQ(record.m_InnerPoint.y, -1.0);
    AcGePoint2d low, high;
    circle->GetBox(low, high);
    // No tolerance: the envelope is the element's own box, not the box of the ring points, which
    // need not touch the circle's extremes.
    ExpectBox(record.GetEnvelope(), low.x, low.y, high.x, high.y, 0.0);
    EXPECT_EQ(record.m_SourceElement, circle);
    EXPECT_TRUE(record.m_Entries.empty());
    const std::vector<AcGePoint2d> ring = RingOf(record);
    ASSERT_GE(ring.size(), 4u);
    EXPECT_EQ(ring.front().x, ring.back().x);
    EXPECT_GT(bg::area(record.m_Polygon), 0.0);
    for (const AcGePoint2d& p : ring)
        EXPECT_NEAR(p.distanceTo(AcGePoint2d(3, -1)), 2.0, 1e-9);

    // Copies share the element.
    const CKlvClosedLoop copy = record;
    EXPECT_EQ(copy.m_SourceElement, circle);
    EXPECT_EQ(RingOf(copy), ring);
}

TEST_F(LoopPolygonTest, ClosedArcIsItsWholeCircle)
{
    CKlvElement* arc = Make(CKlvElement::FromCurve(
        new AcGeCircArc2d(AcGePoint2d(1, 1), 2, 0.0, 2 * kPi, AcGeVector2d::kXAxis, false), ELEMENT_ARC));
    ASSERT_TRUE(arc->IsClosed());
    const CKlvClosedLoop record = CKlvClosedLoop::FromClosedElement(*arc);
    EXPECT_DOUBLE_EQ(record.GetArea(), 4 * kPi);
    EXPECT_EQ(record.m_InnerPoint.x, 1.0);
    EXPECT_GE(record.m_Polygon.outer().size(), 4u);
    // The full circle has 12.566, so the chords may cost less than 0.07 of area.
    EXPECT_GT(bg::area(record.m_Polygon), 12.5);
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

TEST_F(LoopPolygonTest, ClosedCurvesOfEitherTurnGetPositiveRings)
{
    // Drawn clockwise: the ring is turned round.
    CKlvElement* spline = Append(FromEntity(SplineThrough({{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}})));
    // The major half axis is 3 and the ratio 0.5 makes the minor one 1.5, which gives the pi * 3 *
    // 1.5 expected below.
    CKlvElement* ellipse = Append(FromEntity(new AcDbEllipse(AcGePoint3d(10, 0, 0), AcGeVector3d::kZAxis,
                                                             AcGeVector3d(3, 0, 0), 0.5)));
    ASSERT_TRUE(spline->IsClosed());
    ASSERT_TRUE(ellipse->IsClosed());
    const CKlvClosedLoop fromSpline = CKlvClosedLoop::FromClosedElement(*spline);
    const CKlvClosedLoop fromEllipse = CKlvClosedLoop::FromClosedElement(*ellipse);

    // A loose lower bound, as the curve's exact area is not worked out; a ring left clockwise
    // would give a negative value and fail.
    EXPECT_GT(fromSpline.GetArea(), 10.0);
    EXPECT_TRUE(bg::within(fromSpline.m_InnerPoint, fromSpline.m_Polygon));
    // The index keeps few points where the ellipse is flat.
    EXPECT_NEAR(fromEllipse.GetArea(), kPi * 3 * 1.5, 0.1);
    EXPECT_NEAR(fromEllipse.m_InnerPoint.x, 10.0, 1e-3);
    EXPECT_NEAR(fromEllipse.m_InnerPoint.y, 0.0, 1e-3);
    for (const CKlvClosedLoop* record : {&fromSpline, &fromEllipse}) {
        const std::vector<AcGePoint2d> ring = RingOf(*record);
        ASSERT_GE(ring.size(), 4u);
        EXPECT_EQ(ring.front().x, ring.back().x);
        EXPECT_EQ(ring.front().y, ring.back().y);
    }
    AcGePoint2d low, high;
    ellipse->GetBox(low, high);
    ExpectBox(fromEllipse.GetEnvelope(), low.x, low.y, high.x, high.y, 0.0);
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

// Emptying the index leaves the spline closed, so it passes as a closed element but has no points
// for a ring. The record then has an empty polygon and zero area, and the failure is reported
// through one box and one line of the debug log, not by an exception.
TEST_F(LoopPolygonTest, ClosedElementWithoutIndexPointsIsACriticalError)
{
    CKlvElement* spline = Append(FromEntity(SplineThrough({{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}})));
    spline->BuildParamIndex({});
    const CKlvClosedLoop record = CKlvClosedLoop::FromClosedElement(*spline);
    EXPECT_TRUE(record.m_Polygon.outer().empty());
    EXPECT_EQ(record.GetArea(), 0.0);
    EXPECT_EQ(ErrorBoxTexts(), std::vector<std::wstring>{L"Critical Error 222-13.2"});
    EXPECT_EQ(DebugLines(L"Type: 4"), 1u);
}

TEST_F(LoopPolygonTest, OpenElementGivesAnEmptyRecord)
{
    CKlvElement* line = Line(0, 0, 1, 0);
    const CKlvClosedLoop record = CKlvClosedLoop::FromClosedElement(*line);
    // A null source element together with an empty polygon is how a caller can tell that no record
    // was made.
    EXPECT_EQ(record.m_SourceElement, nullptr);
    EXPECT_TRUE(record.m_Polygon.outer().empty());
    EXPECT_EQ(record.GetArea(), 0.0);
}

TEST_F(LoopPolygonTest, ClosedElementsAndTracedLoopsOfOneWorkItem)
{
    // What the engine worker does: closed elements apart and without
    // repeats, each a record; the rest traced.
    Square(0, 0, 1);
    Circle(5, 5, 1);
    Circle(5, 5, 1);
    Circle(-5, 0, 2);
    ElementList closed;
    // The circles leave m_List here, so the trace further down sees nothing but the square.
    MoveClosedElements(m_List, closed);
    ASSERT_EQ(closed.size(), 3u);
    // The duplicate search destroys what it drops: the list takes them over.
    for (CKlvElement* element : closed)
        for (auto& owned : m_Elements)
            if (owned.get() == element)
                owned.release();
    // One of the two equal circles goes. The order of the others stays, which the areas below rely
    // on: pi for radius 1, then 4 * pi for radius 2, then the traced square.
    EXPECT_EQ(RemoveDuplicateClosedElements(closed), 1);

    std::vector<double> areas;
    for (CKlvElement* element : closed)
        areas.push_back(CKlvClosedLoop::FromClosedElement(*element).GetArea());
    LoopBimap loop = TraceFirst();
    areas.push_back(CKlvClosedLoop::FromTracedLoop(loop).GetArea());
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_NEAR(areas[0], kPi, 1e-12);
    EXPECT_NEAR(areas[1], 4 * kPi, 1e-12);
    EXPECT_NEAR(areas[2], 1.0, 1e-12);
    // The fixture no longer owns the circles that are left, so they are disposed of through the
    // list that took them over.
    ClearElementList(closed);
}

TEST_F(LoopPolygonTest, LoopOfFewerThanTwoEntriesIsAnError)
{
    CKlvElement* line = Line(0, 0, 1, 0);
    for (size_t size : {0u, 1u}) {
        // Without this the second round would still see the box of the first and find two errors
        // instead of one.
        cadhost::ClearShownBoxes();
        LoopBimap loop;
        if (size == 1)
            Walk(loop, line, 0);
        const CKlvClosedLoop record = CKlvClosedLoop::FromTracedLoop(loop);
        EXPECT_EQ(ErrorBoxTexts(), std::vector<std::wstring>{L"Error 222-13"});
        // A rejected loop keeps its entries, unlike one that became a record.
        EXPECT_EQ(loop.size(), size);
        EXPECT_TRUE(record.m_Entries.empty());
        EXPECT_TRUE(record.m_Polygon.outer().empty());
        EXPECT_EQ(record.GetArea(), 0.0);
    }
}

TEST_F(LoopPolygonTest, FlatLoopHasNoAreaAndItsFirstPointInside)
{
    // There and back along one line.
    CKlvElement* there = Line(0, 0, 2, 0);
    CKlvElement* back = Line(2, 0, 0, 0);
    LoopBimap loop;
    Walk(loop, there, 0);
    Walk(loop, back, 0);
    const CKlvClosedLoop record = CKlvClosedLoop::FromTracedLoop(loop);
    // Two entries give two points, and the closing one makes three.
    ASSERT_EQ(RingOf(record).size(), 3u);
    EXPECT_EQ(record.GetArea(), 0.0);
    ExpectBox(record.GetEnvelope(), 0, 0, 2, 0, 0.0);
    // A ring without area has no interior, so the inner point falls back to the first point of the
    // ring.
    EXPECT_EQ(record.m_InnerPoint.x, RingOf(record).front().x);
    EXPECT_EQ(record.m_InnerPoint.y, RingOf(record).front().y);
}

TEST_F(LoopPolygonTest, RingWithAPointThatIsNoNumberStillGetsARecord)
{
    const double nan = std::nan("");
    CKlvElement* a = Line(0, 0, nan, 1);
    CKlvElement* b = Line(nan, 1, 1, 0);
    CKlvElement* c = Line(1, 0, 0, 0);
    LoopBimap loop;
    Walk(loop, a, 0);
    Walk(loop, b, 0);
    Walk(loop, c, 0);
    // Lines that are not numbers have no kind: they add no point.
    const CKlvClosedLoop record = CKlvClosedLoop::FromTracedLoop(loop);
    ASSERT_FALSE(RingOf(record).empty());
    // Written as a negation so that zero, a negative value and NaN all pass; a comparison with <=
    // would reject NaN.
    EXPECT_FALSE(record.GetArea() > 0.0);
    // NaN equals nothing, itself included, so these two checks also prove that the inner point is
    // a number.
    EXPECT_EQ(record.m_InnerPoint.x, RingOf(record).front().x);
    EXPECT_EQ(record.m_InnerPoint.y, RingOf(record).front().y);

    LoopPolygon polygon;
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(nan, 1), AcGePoint2d(1, 0), AcGePoint2d(0, 0)})
        polygon.outer().push_back(p);
    Box2d box;
    bg::envelope(polygon.outer(), box);
    // Here the bad point does reach the ring, which the record above avoids. The first ring point
    // is still the answer, and not the third argument.
    const AcGePoint2d inner = LoopInnerPoint(polygon, box, AcGePoint2d(7, 7));
    EXPECT_EQ(inner.x, 0.0);
    EXPECT_EQ(inner.y, 0.0);
    // The third argument is returned when the polygon has no points at all and so no first one to
    // fall back to.
    EXPECT_EQ(LoopInnerPoint(LoopPolygon(), box, AcGePoint2d(7, 7)).x, 7.0);
}

// The points come in without a closing one and the fill adds it. Forwards the ring is (0, 0), (1,
// 0), (1, 1), (0, 0); backwards it is (1, 1), (1, 0), (0, 0), (1, 1), so the repeated point
// changes with the direction. No points give an empty ring, not a lone closing point.
TEST_F(LoopPolygonTest, RingFromPointsRunsEitherWayAndCloses)
{
    LoopRingPoints points{AcGePoint2d(0, 0), AcGePoint2d(1, 0), AcGePoint2d(1, 1)};
    LoopRing forward, backward, none;
    FillRingFromPoints(points, forward, true);
    FillRingFromPoints(points, backward, false);
    FillRingFromPoints(LoopRingPoints(), none, true);
    ASSERT_EQ(forward.size(), 4u);
    ASSERT_EQ(backward.size(), 4u);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(forward[1].x, 1.0);
    EXPECT_EQ(forward[1].y, 0.0);
    EXPECT_EQ(backward[0].y, 1.0);
    EXPECT_EQ(backward[3].y, 1.0);
    EXPECT_GT(bg::area(forward), 0.0);
    EXPECT_LT(bg::area(backward), 0.0);
}

// A spline bulging up from (0, 0) to (10, 0), walked left to right, and the
// line back.
class SplineRingTest : public LoopPolygonTest {
public:
    // The reversed spline is drawn from right to left and walked from its end 1, so both variants
    // cross the figure from left to right and must give the same kind of ring.
    void Build(bool reversed)
    {
        m_Spline = Append(FromEntity(reversed ? SplineThrough({{10, 0}, {5, 5}, {0, 0}}) : CurvedSpline()));
        m_Line = Line(10, 0, 0, 0);
        Walk(m_Loop, m_Spline, reversed ? 1 : 0);
        Walk(m_Loop, m_Line, 0);
    }
    // Replaces the spline's index by points at the given fractions of its parameter range, 0 being
    // the start and 1 the end. The set sorts them and drops repeats.
    void IndexAt(const std::vector<double>& fractions)
    {
        AcGeInterval interval;
        m_Spline->GetCurve()->getInterval(interval);
        std::set<double> params;
        for (double f : fractions)
            params.insert(interval.lowerBound() + f * interval.length());
        m_Spline->BuildParamIndex(params);
    }
    CKlvElement* m_Spline = nullptr;
    CKlvElement* m_Line = nullptr;
    LoopBimap m_Loop;
};

TEST_F(SplineRingTest, IndexPointsRunFromTheEndTheWalkLeaves)
{
    for (bool reversed : {false, true}) {
        // The loop has to start empty, as Walk numbers its entries by the size; entries of the
        // first round would come before the new ones.
        m_Loop.clear();
        Build(reversed);
        LoopRingPoints points;
        BuildLoopRing(m_Loop, points);
        std::deque<AcGePoint2d> samples;
        QueryElementIndex(*m_Spline, samples);
        ASSERT_GE(samples.size(), 3u);
        // The index points but the one the walk arrives at, then the line's start.
        ASSERT_EQ(points.size(), samples.size());
        // An entry adds the point it leaves and not the one it arrives at, which the next entry
        // brings. So the ring starts at the spline's left end, and the point at x = 10 comes from
        // the line. For the reversed spline this needs its index read backwards.
        EXPECT_NEAR(points.front().x, 0.0, 1e-9) << reversed;
        EXPECT_NEAR(points.back().x, 10.0, 1e-9) << reversed;
        for (auto p = std::next(points.begin()); p != points.end(); ++p)
            EXPECT_GT(p->x, std::prev(p)->x) << reversed;
        EXPECT_TRUE(ErrorBoxTexts().empty());
        const CKlvClosedLoop record = CKlvClosedLoop::FromTracedLoop(m_Loop);
        // Over the top to the right and back along the base is a clockwise walk, so the area is
        // positive.
        EXPECT_GT(record.GetArea(), 30.0);
    }
}

struct BadIndexCase {
    const char* name;
    std::vector<double> fractions;
    const wchar_t* error;
    // Null where no trace line is checked.
    const wchar_t* trace;
};

void PrintTo(const BadIndexCase& c, std::ostream* os) { *os << c.name; }

class BadIndexTest : public SplineRingTest, public ::testing::WithParamInterface<BadIndexCase> {};

TEST_P(BadIndexTest, SplineAddsNoPointsAndTheRestStands)
{
    Build(false);
    IndexAt(GetParam().fractions);
    // Cleared after the setup, so that only what BuildLoopRing writes is counted.
    cadhost::ClearDebugLog();
    LoopRingPoints points;
    BuildLoopRing(m_Loop, points);
    // The one point left is the start of the line. The failed spline is left out and the entries
    // after it are still worked through.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points.front().x, 10.0, 1e-12);
    // A lone index point at 0.5 also lies at neither end, yet it gives the error for too few
    // points and no second one.
    EXPECT_EQ(ErrorBoxTexts(), std::vector<std::wstring>{GetParam().error});
    if (GetParam().trace) {
        EXPECT_EQ(DebugLines(GetParam().trace), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Splines, BadIndexTest,
    ::testing::Values(BadIndexCase{"StartsAtNeitherEnd", {0.3, 0.5, 0.7}, L"Error 182-11", nullptr},
                      BadIndexCase{"OneIndexPoint", {0.5}, L"Error 182-12", L"\nPointDeque Size: 1, Type: 4"},
                      BadIndexCase{"NoIndexPoint", {}, L"Error 182-12", L"\nPointDeque Size: 0, Type: 4"}),
    [](const ::testing::TestParamInfo<BadIndexCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Figures with one arc drawn as two quarters, the area of their outline.
struct MergedArcCase {
    const char* name;
    std::function<void(LoopPolygonTest&)> build;
    double area;
};

void PrintTo(const MergedArcCase& c, std::ostream* os) { *os << c.name; }

class MergedArcTest : public LoopPolygonTest, public ::testing::WithParamInterface<MergedArcCase> {};

// An entry's own end cannot be trusted after a merge, since the arc that stays still ends at its
// quarter. Stopping there would leave the half disc with a quarter and a triangle, pi / 4 + 0.5 =
// 1.285 instead of 1.571, far outside the tolerance.
TEST_P(MergedArcTest, ArcRunsOnToWhereTheEntryAfterItLeaves)
{
    // Merged, the first quarter stands for both, and the ring built again
    // from the entries that are left still spans the whole arc.
    m_Settings.m_optimize_boundary = 1;
    GetParam().build(*this);
    LoopBimap loop = TraceFirst();
    const size_t entries = loop.size();
    CKlvClosedLoop record = CKlvClosedLoop::FromTracedLoop(loop);
    ASSERT_EQ(record.m_MergedElements.size(), 1u);
    ASSERT_EQ(record.m_Entries.size(), entries - 1);
    // This area comes from the ring built before the merge; the one below repeats the work from
    // the merged entries and must match it.
    EXPECT_NEAR(record.GetArea(), GetParam().area, 3e-3);

    LoopRingPoints points;
    BuildLoopRing(record.m_Entries, points);
    LoopRing ring;
    // Filled backwards because the tracer walks clockwise; that makes the ring counter-clockwise
    // and its area positive.
    FillRingFromPoints(points, ring, false);
    EXPECT_NEAR(bg::area(ring), GetParam().area, 3e-3);
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Figures, MergedArcTest,
    ::testing::Values(
        // The arc is the last entry of the walk: the run ends at the first.
        MergedArcCase{"HalfDisc",
                      [](LoopPolygonTest& t) {
                          t.Line(-1, 0, 1, 0);
                          t.Arc(0, 0, 1, 0, kPi / 2);
                          t.Arc(0, 0, 1, kPi / 2, kPi);
                      },
                      kPi / 2},
        MergedArcCase{"RoundedEnd",
                      [](LoopPolygonTest& t) {
                          // The box from x = -1 to 0 and y = -1 to 1 has area 2, the triangle
                          // below it 1 * 0.2 / 2 = 0.1, and the two quarters make pi / 2. They
                          // meet at (1, 0), where one arc ends at 2 * pi and the other starts at
                          // 0, so the merge also has to cope with the jump in the angle.
                          t.Line(-1, -1, -1, 1);
                          t.Line(-1, 1, 0, 1);
                          t.Arc(0, 0, 1, 0, kPi / 2);
                          t.Arc(0, 0, 1, 3 * kPi / 2, 2 * kPi);
                          t.Line(0, -1, -0.5, -1.2);
                          t.Line(-0.5, -1.2, -1, -1);
                      },
                      2.1 + kPi / 2}),
    [](const ::testing::TestParamInfo<MergedArcCase>& info) { return std::string(info.param.name); });

TEST_F(LoopPolygonTest, ArcsRoundAWholeCircleStayApartBesideMoreOfTheLoop)
{
    // Two circles touching at (1, 0), each in two halves: joined, each pair
    // would be one vertex with no chord and the bulge of a full turn.
    m_Settings.m_optimize_boundary = 1;
    // The halves meet at (-1, 0) and (1, 0) on the first circle and at (1, 0) and (3, 0) on the
    // second, so the walk passes (1, 0) twice.
    for (double cx : {0.0, 2.0}) {
        Arc(cx, 0, 1, 0, kPi);
        Arc(cx, 0, 1, kPi, 2 * kPi);
    }
    LoopBimap loop = TraceFirst();
    ASSERT_EQ(loop.size(), 4u);
    const CKlvClosedLoop record = CKlvClosedLoop::FromTracedLoop(loop);
    EXPECT_TRUE(record.m_MergedElements.empty());
    EXPECT_EQ(record.m_Entries.size(), 4u);
    EXPECT_NEAR(record.GetArea(), 2 * kPi, 0.01 * 2 * kPi);

    // A loop of one circle alone still joins into that circle.
    m_List.clear();
    Arc(0, 0, 1, 0, kPi);
    Arc(0, 0, 1, kPi, 2 * kPi);
    // The same two halves that stayed apart above do merge here, because nothing else in the loop
    // depends on where the circle starts and ends.
    LoopBimap alone = TraceFirst();
    ASSERT_EQ(alone.size(), 2u);
    EXPECT_EQ(CKlvClosedLoop::FromTracedLoop(alone).m_Entries.size(), 1u);
}

TEST_F(LoopPolygonTest, ArcsOfOneLargeCircleShareTheFloorOfTheirRing)
{
    // 400 arcs of one circle of radius 1e5, each longer than the floor of
    // polygon steps: the ring is held to what the circle's bend needs, not
    // to the floor for every arc.
    const int arcs = 400;
    const double radius = 1e5;
    for (int i = 0; i < arcs; ++i)
        Arc(0, 0, radius, 2 * kPi * i / arcs, 2 * kPi * (i + 1) / arcs);
    // Guards the premise: an arc is about 1571 units long, and if it were shorter than the floor
    // the test would not show whether the floor is applied 400 times.
    ASSERT_GT(m_List.front()->m_Length, kDivisionFloorPieces * g_RunParameters.m_DivPolygonLength);
    LoopBimap loop = TraceFirst();
    ASSERT_EQ(loop.size(), static_cast<size_t>(arcs));
    LoopRingPoints points;
    BuildLoopRing(loop, points);
    // A chord c strays from a circle of radius r by c * c / (8 * r). With the tolerance as that
    // distance, c is sqrt(8 * r * tolerance), and the circumference divided by c gives this number
    // of pieces.
    const double bend = 2 * kPi * std::sqrt(radius / (8 * g_RunParameters.m_SubFuzz));
    // One floor is added for the whole circle and not one per arc; the factor of two leaves room
    // for arcs that do not divide into whole pieces.
    EXPECT_LT(points.size(), 2 * (bend + kDivisionFloorPieces));
    // Still near the circle: a piece strays by the tolerance, the last one of
    // an arc (up to 1.9 pieces long) by 1.9 * 1.9 times it.
    for (size_t i = 0; i < points.size(); ++i) {
        ASSERT_NEAR(points[i].distanceTo(AcGePoint2d(0, 0)), radius, 1e-6 * radius);
        // The points carry no closing one, so the modulo adds the chord from the last point back
        // to the first.
        const double chord = points[i].distanceTo(points[(i + 1) % points.size()]);
        // The bound of 3.7 is just above 1.9 * 1.9 = 3.61, since the distance grows with the
        // square of the chord.
        ASSERT_LT(chord * chord / (8 * radius), 3.7 * g_RunParameters.m_SubFuzz) << i;
    }
}

}  // namespace
