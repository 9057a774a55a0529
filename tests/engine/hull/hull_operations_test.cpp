/*
 * Checks what is done with finished hulls: turning them into line segments, cutting their outline
 * with curves, removing small holes, measuring envelopes, testing whether two hulls touch, and
 * finding the nearest link between two. The first tests go the whole way from drawing entities
 * over indexed end points and a cluster to the segments that close a gap. Others build a hull
 * straight from points and examine a single operation. Segments are collected in a list of the
 * test class, which is emptied after each test before the base class cleans up.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hull_fixture.h"
#include "engine/element/ElementListOps.h"
#include "engine/element/ElementQueries.h"
#include "frame/ResultCodes.h"
#include "ge/acge.h"

namespace {

// The class owns the segments that the tests produce. Elements put into m_Segments are released in
// TearDown, also when an ASSERT ends a test early.
class HullOpsTest : public HullTest {
protected:
    void TearDown() override
    {
        ClearElementList(m_Segments);
        HullTest::TearDown();
    }
    std::vector<CKlvElement*> Segments() const { return std::vector<CKlvElement*>(m_Segments.begin(), m_Segments.end()); }
    // The end points of the elements, each with the index of its element.
    void IndexEnds(const std::vector<CKlvElement*>& elements)
    {
        // Element k puts its start at position 2k and its end at 2k + 1. The tests rely on this
        // when they name a position as cluster centre or slot.
        std::vector<AcGePoint2d> ends;
        for (const CKlvElement* element : elements) {
            ends.push_back(element->GetStartPoint());
            ends.push_back(element->GetEndPoint());
        }
        Index(ends);
    }

    ElementList m_Segments;
};

// The direction counts: a segment running from b to a does not match.
bool SameSegment(const CKlvElement* segment, const AcGePoint2d& a, const AcGePoint2d& b)
{
    return segment->IsLine() && segment->GetStartPoint().isEqualTo(a) && segment->GetEndPoint().isEqualTo(b);
}

TEST_F(HullOpsTest, LineEndsFiveHundredthsApartAreBridgedByOneSegment)
{
    g_RunParameters.m_MainFuzz = 0.1;
    CKlvElement* left = FromEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    CKlvElement* right = FromEntity(new AcDbLine(AcGePoint3d(1.05, 0, 0), AcGePoint3d(2, 0.5, 0)));
    IndexEnds({left, right});
    // Position 1 is the end (1, 0) of the left line. Within 0.1 of it lies only (1.05, 0), the
    // start of the right line, so the cluster has two points.
    ClusterList cluster = ClusterAround(1, g_RunParameters.m_MainFuzz);
    ASSERT_EQ(2u, cluster.size());
    CKlvConvexHull* hull = new CKlvConvexHull(cluster);
    ASSERT_EQ(HULL_LINE_GROUP, hull->GetKind());
    HullToSegmentElements(*hull, m_Segments);
    ASSERT_EQ(1u, m_Segments.size());
    const CKlvElement* bridge = m_Segments.front();
    EXPECT_TRUE(SameSegment(bridge, AcGePoint2d(1, 0), AcGePoint2d(1.05, 0)));
    EXPECT_NEAR(0.05, bridge->GetLength(), 1e-12);
    // The bridge meets each line once, at the end it closes.
    const AcGeCurveCurveInt2d withLeft(*bridge->GetCurve(), *left->GetCurve());
    const AcGeCurveCurveInt2d withRight(*bridge->GetCurve(), *right->GetCurve());
    ASSERT_EQ(1, withLeft.numIntPoints());
    ASSERT_EQ(1, withRight.numIntPoints());
    EXPECT_TRUE(withLeft.intPoint(0).isEqualTo(left->GetEndPoint()));
    EXPECT_TRUE(withRight.intPoint(0).isEqualTo(right->GetStartPoint()));
    // The far ends are no part of it.
    EXPECT_EQ(0, SlotOwner(0));
    EXPECT_EQ(0, SlotOwner(3));
}

TEST_F(HullOpsTest, ThreeEndsAroundAGapAreClosedByATriangle)
{
    g_RunParameters.m_MainFuzz = 0.1;
    std::vector<CKlvElement*> lines{
        FromEntity(new AcDbLine(AcGePoint3d(-1, 0, 0), AcGePoint3d(-0.03, 0, 0))),
        FromEntity(new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(0.03, 0, 0))),
        FromEntity(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(0, 0.04, 0)))};
    IndexEnds(lines);
    // Position 1 is (-0.03, 0). The other near ends are 0.06 and 0.05 away, inside the fuzz of
    // 0.1, while the far ends lie about 1 away.
    ClusterList cluster = ClusterAround(1, g_RunParameters.m_MainFuzz);
    ASSERT_EQ(3u, cluster.size());
    CKlvConvexHull* hull = new CKlvConvexHull(cluster);
    ASSERT_EQ(HULL_AREA_GROUP, hull->GetKind());
    // For a triangle the reference point is the mean of the three corners, here (0, 0.04 / 3).
    EXPECT_NEAR((-0.03 + 0.03 + 0.0) / 3, hull->m_RefPoint.x, 1e-12);
    EXPECT_NEAR(0.04 / 3, hull->m_RefPoint.y, 1e-12);

    // A line that ends on the outline is cut there, at its own end parameter;
    // a vertex gains no copy of itself.
    for (const CKlvElement* line : lines) {
        std::list<double> params;
        IntersectHullWithCurve(*hull, *line, params);
        ASSERT_FALSE(params.empty());
        for (double t : params)
            EXPECT_NEAR(line->GetCurve()->paramOf(line->GetEndPoint()), t, 1e-9);
    }
    // Still three corners and the closing point after three cuts, because each cut fell on an
    // existing vertex.
    EXPECT_EQ(4u, OuterRing(*hull).size());

    HullToSegmentElements(*hull, m_Segments);
    ASSERT_EQ(3u, m_Segments.size());
    // Every end is met by two segments: the gap is closed all round.
    std::map<int, int> uses;
    for (const CKlvElement* segment : m_Segments) {
        for (const AcGePoint2d& p : {segment->GetStartPoint(), segment->GetEndPoint()}) {
            for (size_t i = 0; i < lines.size(); ++i) {
                if (p.isEqualTo(lines[i]->GetEndPoint()))
                    ++uses[static_cast<int>(i)];
            }
        }
    }
    // Three segments have six ends, which must spread evenly over the three line ends. An open
    // chain would leave two of them with a single use.
    EXPECT_EQ((std::map<int, int>{{0, 2}, {1, 2}, {2, 2}}), uses);
}

// params counts the parameters reported and inserted the vertices added to the ring. They differ
// when a crossing falls on or very near a corner.
struct CrossingCase {
    std::string name;
    std::function<AcRxObject*()> entity;
    size_t params;
    size_t inserted;
};

class CrossingTest : public HullOpsTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(CrossingTest, CrossingsOfTheOuterRingBecomeParamsAndVertices)
{
    const CrossingCase& c = GetParam();
    CKlvConvexHull* hull = BuildFrom(Square(0, 0, 1));
    CKlvElement* element = FromEntity(c.entity());
    std::list<double> params;
    IntersectHullWithCurve(*hull, *element, params);
    EXPECT_EQ(c.params, params.size());
    for (double t : params) {
        // Each parameter is a point of the element on the square's outline.
        const AcGePoint2d p = element->GetPointAtParam(t);
        // Distance to the nearest of the four lines that carry the square's edges, which is 0 for
        // a point on the outline.
        const double toOutline = std::fmin(std::fmin(std::fabs(p.x), std::fabs(p.x - 1)),
                                           std::fmin(std::fabs(p.y), std::fabs(p.y - 1)));
        EXPECT_NEAR(0.0, toOutline, 1e-9) << t;
    }
    const std::vector<AcGePoint2d> ring = OuterRing(*hull);
    // The untouched square has four corners and the closing point.
    EXPECT_EQ(5 + c.inserted, ring.size());
    // The new vertices lie on the edges they split: the outline is unchanged.
    EXPECT_NEAR(4.0, boost::geometry::perimeter(hull->m_Polygon), 1e-12);
    EXPECT_NEAR(1.0, boost::geometry::area(hull->m_Polygon), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Entities, CrossingTest,
    ::testing::Values(
        CrossingCase{"LineAcross", [] { return new AcDbLine(AcGePoint3d(-1, 0.5, 0), AcGePoint3d(2, 0.5, 0)); }, 2, 2},
        // Crossings within m_ElementalFuzz of a corner are no new vertices.
        CrossingCase{"LineNearCorners", [] { return new AcDbLine(AcGePoint3d(-1, 2e-6, 0), AcGePoint3d(2, 2e-6, 0)); },
                     2, 0},
        CrossingCase{"CircleCrossingEveryEdgeTwice",
                     [] { return new AcDbCircle(AcGePoint3d(0.5, 0.5, 0), AcGeVector3d::kZAxis, 0.6); }, 8, 8},
        CrossingCase{"ArcCrossingTwoEdges",
                     [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 0.5, 0.0, kPi / 2); }, 2, 2},
        CrossingCase{"LineOutside", [] { return new AcDbLine(AcGePoint3d(2, 0, 0), AcGePoint3d(3, 1, 0)); }, 0, 0}),
    [](const ::testing::TestParamInfo<CrossingCase>& info) { return info.param.name; });

TEST_F(HullOpsTest, LineGroupsAndPointElementsAreNotCrossed)
{
    CKlvConvexHull* line = BuildFrom({{0, 0.5}, {0.01, 0.5}, {0.02, 0.5}});
    // Passes exactly through the middle point of the line group, so an empty result comes from the
    // kind of the hull and not from a miss.
    CKlvElement* across = FromEntity(new AcDbLine(AcGePoint3d(0.01, -1, 0), AcGePoint3d(0.01, 1, 0)));
    std::list<double> params;
    IntersectHullWithCurve(*line, *across, params);
    EXPECT_TRUE(params.empty());

    CKlvConvexHull* area = BuildFrom(Square(0, 0, 1));
    // Lies on the left edge of the square, yet a point element gives no parameter and no new
    // vertex.
    CKlvElement* point = FromEntity(new AcDbPoint(AcGePoint3d(0, 0.5, 0)));
    IntersectHullWithCurve(*area, *point, params);
    EXPECT_TRUE(params.empty());
    EXPECT_EQ(5u, OuterRing(*area).size());
}

// A diamond of the given radius about (cx, cy), clockwise as a hole runs.
HullRing Diamond(double cx, double cy, double r)
{
    // Five points for four corners, as the ring must be closed.
    return HullRing{{cx + r, cy}, {cx, cy - r}, {cx - r, cy}, {cx, cy + r}, {cx + r, cy}};
}

TEST_F(HullOpsTest, HolesNoWiderThanTheRadiusAreErased)
{
    CKlvConvexHull* hull = BuildFrom(Square(0, 0, 4));
    // A reference into the hull's polygon, so the holes added here are seen by RemoveSmallHoles
    // and its removals are seen below.
    auto& holes = boost::geometry::interior_rings(hull->m_Polygon);
    // 0.25, 0.125 and 0.375 are exact in binary, so the case of equality is not blurred by
    // rounding: a hole as wide as the radius goes.
    holes.push_back(Diamond(1, 1, 0.25));    // exactly the radius
    holes.push_back(Diamond(1, 3, 0.125));   // follows an erased one
    holes.push_back(Diamond(3, 3, 0.375));   // wider
    holes.push_back(HullRing());             // empty
    RemoveSmallHoles(*hull, 0.25);
    ASSERT_EQ(1u, holes.size());
    // The surviving hole is the wide one: its first point is 3 + 0.375 = 3.375 in x.
    EXPECT_TRUE(holes.front().front().isEqualTo(AcGePoint2d(3.375, 3)));

    // The segments run around the outer ring, then the hole.
    HullToSegmentElements(*hull, m_Segments);
    // A closed ring of five points gives four segments, and there is one outer ring and one hole.
    ASSERT_EQ(8u, m_Segments.size());
    const std::vector<AcGePoint2d> ring = OuterRing(*hull);
    const std::vector<CKlvElement*> segments = Segments();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(SameSegment(segments[i], ring[i], ring[i + 1])) << i;
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(SameSegment(segments[4 + i], holes.front()[i], holes.front()[i + 1])) << i;
}

TEST_F(HullOpsTest, LineGroupHasNoHolesToRemove)
{
    CKlvConvexHull* hull = BuildFrom({{0, 0}, {0.01, 0}, {0.03, 0}});
    RemoveSmallHoles(*hull, 1.0);
    HullToSegmentElements(*hull, m_Segments);
    const std::vector<CKlvElement*> segments = Segments();
    // Three points give two segments. A line group is an open chain, so no segment leads back from
    // the last point to the first.
    ASSERT_EQ(2u, segments.size());
    EXPECT_TRUE(SameSegment(segments[0], AcGePoint2d(0, 0), AcGePoint2d(0.01, 0)));
    EXPECT_TRUE(SameSegment(segments[1], AcGePoint2d(0.01, 0), AcGePoint2d(0.03, 0)));
}

TEST_F(HullOpsTest, EnvelopesOfBothKindsAndOfAnEmptyHull)
{
    CKlvConvexHull* area = BuildFrom({{0, 0}, {2, 0.5}, {1, 3}});
    CKlvConvexHull* line = BuildFrom({{5, 5}, {5.5, 5.25}});
    CKlvConvexHull* empty = BuildFrom({{std::nan(""), 0}, {0, std::nan("")}});
    const Box2d boxA = GetHullEnvelope(*area);
    EXPECT_TRUE(boxA.min_corner().isEqualTo(AcGePoint2d(0, 0)));
    // No point of the hull is (2, 3): the x comes from (2, 0.5) and the y from (1, 3).
    EXPECT_TRUE(boxA.max_corner().isEqualTo(AcGePoint2d(2, 3)));
    EXPECT_DOUBLE_EQ(6.0, GetHullEnvelopeArea(*area));
    const Box2d boxL = GetHullEnvelope(*line);
    EXPECT_TRUE(boxL.min_corner().isEqualTo(AcGePoint2d(5, 5)));
    EXPECT_TRUE(boxL.max_corner().isEqualTo(AcGePoint2d(5.5, 5.25)));
    EXPECT_DOUBLE_EQ(0.125, GetHullEnvelopeArea(*line));
    const Box2d boxE = GetHullEnvelope(*empty);
    // Without points the box stays inverted, with its lower corner at the largest value and its
    // upper corner at the smallest.
    EXPECT_EQ(DBL_MAX, boxE.min_corner().x);
    EXPECT_EQ(-DBL_MAX, boxE.max_corner().y);
    // -DBL_MAX - DBL_MAX overflows to minus infinity on both axes, and the product of the two is
    // plus infinity.
    EXPECT_EQ(std::numeric_limits<double>::infinity(), GetHullEnvelopeArea(*empty));

    std::list<CKlvConvexHull*> hulls{empty, area, line};
    hulls.sort(HullEnvelopeLess);
    // Ascending by area: 0.125, then 6, then infinity, so hulls without points sort behind the
    // others.
    EXPECT_EQ((std::list<CKlvConvexHull*>{line, area, empty}), hulls);
}

struct TouchCase {
    std::string name;
    std::vector<AcGePoint2d> a, b;
    bool touch;
};

class TouchTest : public HullOpsTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchTest, OnlyBoundariesMeet)
{
    const TouchCase& c = GetParam();
    CKlvConvexHull* a = BuildFrom(c.a);
    CKlvConvexHull* b = BuildFrom(c.b);
    // Checked both ways round, since the two hulls can be of different kinds and the answer must
    // not depend on their order.
    EXPECT_EQ(c.touch, HullsTouch(*a, *b));
    EXPECT_EQ(c.touch, HullsTouch(*b, *a));
}

// Touching needs boundaries that meet while the interiors stay apart, so crossing lines and a line
// inside the square do not count. Two lines meeting at an end point do. A hull of a single point
// touches nothing, even when the point lies on the square's edge.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TouchTest,
    ::testing::Values(TouchCase{"SquaresSharingAnEdge", Square(0, 0, 1), Square(1, 0, 1), true},
                      TouchCase{"OverlappingSquares", Square(0, 0, 1), Square(0.5, 0.5, 1), false},
                      TouchCase{"DisjointSquares", Square(0, 0, 1), Square(3, 0, 1), false},
                      TouchCase{"LineEndingOnASquare", Square(0, 0, 1), {{1, 0.5}, {1.01, 0.5}}, true},
                      TouchCase{"LineInsideASquare", Square(0, 0, 1), {{0.5, 0.5}, {0.51, 0.5}}, false},
                      TouchCase{"LinesMeetingAtAnEnd", {{0, 0}, {0.01, 0}}, {{0.01, 0}, {0.02, 0.01}}, true},
                      TouchCase{"CrossingLines", {{0, 0}, {0.02, 0}}, {{0.01, -0.01}, {0.01, 0.01}}, false},
                      TouchCase{"OnePointOnASquare", Square(0, 0, 1), {{1, 0.5}}, false},
                      TouchCase{"NoPointsAtAll", Square(0, 0, 1), {{std::nan(""), 0}, {0, std::nan("")}}, false}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return info.param.name; });

struct LinkCase {
    std::string name;
    std::vector<AcGePoint2d> a, b;
    AcGePoint2d onB, onA;
};

class LinkTest : public HullOpsTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTest, PointOfBNearestToAThenPointOfANearestToThat)
{
    const LinkCase& c = GetParam();
    CKlvConvexHull* a = BuildFrom(c.a);
    CKlvConvexHull* b = BuildFrom(c.b);
    // Starts with a foreign point; the size of 2 below shows that old content is replaced and not
    // extended.
    std::deque<AcGePoint2d> link{AcGePoint2d(9, 9)};
    EXPECT_EQ(RESULT_OK, FindNearestLink(*a, *b, link));
    ASSERT_EQ(2u, link.size());
    // The order is fixed: first the point of the second hull, then the point of the first.
    EXPECT_TRUE(link[0].isEqualTo(c.onB));
    EXPECT_TRUE(link[1].isEqualTo(c.onA));
}

// Both entries are points of the hulls, never a foot on an edge: from (1.05, 0.8) the link goes to
// the corner (1, 1), about 0.21 away, and not to (1, 0.8). In the last case (0, 0) and (0, 1) are
// equally far from (0.2, 0.5), and the first point of the line wins.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LinkTest,
    ::testing::Values(
        // Nearest to the square's edge, not to one of its corners.
        LinkCase{"LineBesideASquare", Square(0, 0, 1), {{1.05, 0.8}, {1.3, 0.8}}, {1.05, 0.8}, {1, 1}},
        LinkCase{"SquareBesideALine", {{1.05, 0.8}, {1.3, 0.8}}, Square(0, 0, 1), {1, 1}, {1.05, 0.8}},
        LinkCase{"OnePointEach", {{0, 0}}, {{0.03, 0.04}}, {0.03, 0.04}, {0, 0}},
        LinkCase{"TwoLines", {{0, 0}, {0, 1}}, {{0.2, 0.5}, {0.5, 0.5}}, {0.2, 0.5}, {0, 0}}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST_F(HullOpsTest, NoLinkToAHullWithoutPoints)
{
    CKlvConvexHull* square = BuildFrom(Square(0, 0, 1));
    CKlvConvexHull* empty = BuildFrom({{std::nan(""), 1}});
    std::deque<AcGePoint2d> link{AcGePoint2d(9, 9)};
    EXPECT_EQ(RESULT_FAIL, FindNearestLink(*square, *empty, link));
    EXPECT_TRUE(link.empty());
    // The failed call emptied the list, so it is filled again to show that the opposite order of
    // arguments clears it too.
    link.push_back(AcGePoint2d(9, 9));
    EXPECT_EQ(RESULT_FAIL, FindNearestLink(*empty, *square, link));
    EXPECT_TRUE(link.empty());
}

TEST_F(HullOpsTest, SegmentsOutliveThePointIndexAndTheHull)
{
    CKlvConvexHull* hull = BuildFrom({{0, 0}, {1, 0}, {0.5, 0.1}});
    // Replaces the indexed points before the segments are made, so the hull has to work from the
    // coordinates it holds itself.
    Index({});
    HullToSegmentElements(*hull, m_Segments);
    // Deletes the hull; from here on only the segments may be used. They must not refer back to
    // it.
    ReleaseConvexHull(*hull);
    EXPECT_EQ(0u, ThreadHullCount());
    ASSERT_EQ(3u, m_Segments.size());
    for (const CKlvElement* segment : m_Segments)
        EXPECT_TRUE(segment->IsValid());
}

}  // namespace
