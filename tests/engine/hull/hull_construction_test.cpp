/*
 * Checks how a cluster of indexed points becomes a convex hull: the choice between line group and
 * area group, the corner test, the slots that record which hull took a point, merging through
 * shared points, cancelling, and the registry kept per thread. Many tests index a point list first
 * and then build hulls from sets of positions in it, so one point can be offered to several hulls.
 * Hulls of one test share the slots, the id counter and the registry, which makes the build order
 * part of the expected result. Tables drive the classification, corner, merge and cancel cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "hull_fixture.h"
#include "frame/ResultCodes.h"

namespace {

// One such coordinate is enough to keep a point out of the grouping, as {kNaN, 1} and {0, kNaN} in
// the cases below show.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compares through isEqualTo and not by exact doubles, so a ring vertex that differs only by
// rounding still counts as found.
bool Contains(const std::vector<AcGePoint2d>& points, const AcGePoint2d& p)
{
    return std::any_of(points.begin(), points.end(), [&](const AcGePoint2d& q) { return q.isEqualTo(p); });
}

// ref is the expected reference point: the start of the line for a line group, a centre for an
// area group. The five-point square expects (1, 1) although the mean of its points is (0.9, 1.1),
// so the point inside the outline must not pull the centre.
struct ClassifyCase {
    std::string name;
    std::vector<AcGePoint2d> points;
    int32_t kind;
    AcGePoint2d ref;
};

class ClassifyTest : public HullTest, public ::testing::WithParamInterface<ClassifyCase> {};

TEST_P(ClassifyTest, KindAndReferencePoint)
{
    const ClassifyCase& c = GetParam();
    Index(c.points);
    // Starts at a value no case expects, so the cases that expect (0, 0), such as the empty
    // cluster, pass only if the call writes ref itself.
    AcGePoint2d ref(-7, -7);
    EXPECT_EQ(c.kind, ClassifyItemGroup(AllPoints(), ref));
    EXPECT_NEAR(c.ref.x, ref.x, 1e-12);
    EXPECT_NEAR(c.ref.y, ref.y, 1e-12);
}

// The cases enclose the flatness limit from both sides: an offset of 0.04 over a length of 1 is
// still a line, an offset of 0.1 is already an area. In the equal-axes case the points (1, 0) and
// (0, 0.5) are the extremes in x and in y alike, so only the tie rule decides which of them starts
// the line.
INSTANTIATE_TEST_SUITE_P(
    Clusters, ClassifyTest,
    ::testing::Values(
        ClassifyCase{"TwoPointsAreALine", {{1, 0.5}, {0, 0}}, HULL_LINE_GROUP, {0, 0}},
        // Axes of equal length: the y pair's lower point starts the line.
        ClassifyCase{"EqualAxesTakeTheYPair", {{1, 0}, {0, 0.5}, {0.5, 0.25}}, HULL_LINE_GROUP, {1, 0}},
        ClassifyCase{"FourPointsFourPercentOff", {{0, 0}, {1, 0}, {0.3, 0.04}, {0.6, 0}}, HULL_LINE_GROUP, {0, 0}},
        // The y pair is the longer axis: the line starts at the lowest point.
        ClassifyCase{"LongerAlongY", {{0, 0.3}, {0.05, 1}, {0.01, 0}}, HULL_LINE_GROUP, {0.01, 0}},
        ClassifyCase{"TriangleTenPercentOff", {{0, 0}, {1, 0}, {0.5, 0.1}}, HULL_AREA_GROUP, {0.5, 0.1 / 3}},
        ClassifyCase{"SquareAroundItsCentre", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0.5, 1.5}}, HULL_AREA_GROUP, {1, 1}},
        ClassifyCase{"CoincidentPoints", {{2, 2}, {2, 2}}, HULL_LINE_GROUP, {2, 2}},
        ClassifyCase{"OnePoint", {{3, 4}}, HULL_LINE_GROUP, {3, 4}},
        ClassifyCase{"NaNPointTakesNoPart", {{0, 0}, {kNaN, 1}, {1, 0}}, HULL_LINE_GROUP, {0, 0}},
        ClassifyCase{"OnlyNaNPoints", {{kNaN, 0}, {0, kNaN}}, HULL_LINE_GROUP, {0, 0}},
        ClassifyCase{"Empty", {}, HULL_LINE_GROUP, {0, 0}}),
    [](const ::testing::TestParamInfo<ClassifyCase>& info) { return info.param.name; });

// kept tells whether p1 stays in the outline when the walk goes p0, p1, p2. Order matters: the
// same three points walked backwards turn the other way.
struct CornerCase {
    std::string name;
    AcGePoint2d p0, p1, p2;
    bool kept;
};

class CornerTest : public ::testing::TestWithParam<CornerCase> {};

TEST_P(CornerTest, CounterClockwiseWalk)
{
    const CornerCase& c = GetParam();
    EXPECT_EQ(c.kept, IsConvexCorner(c.p0, c.p1, c.p2));
}

// A point raised by h over the middle of a base of length 2 makes an angle of pi - 2 * atan(h).
// For h = 0.0199 that is 3.1416 - 0.0398 = 3.102, which is kept; for h = 0.03 it is 3.082, which
// is dropped. The limit must therefore stay between these two angles, and a change that moves it
// past either one fails here.
INSTANTIATE_TEST_SUITE_P(
    Corners, CornerTest,
    ::testing::Values(CornerCase{"LeftTurn", {1, 0}, {1, 1}, {0, 1}, true},
                      CornerCase{"RightTurn", {1, 0}, {0.2, 0.2}, {0, 1}, false},
                      CornerCase{"Straight", {0, 0}, {1, 0}, {2, 0}, true},
                      CornerCase{"LeftTurnBelowTheLine", {0, 0}, {1, -0.1}, {2, 0}, true},
                      // Reflex angles of about 3.102 and 3.082 rad.
                      CornerCase{"NearlyStraightReflex", {0, 0}, {1, 0.0199}, {2, 0}, true},
                      CornerCase{"ReflexBeyondTheLimit", {0, 0}, {1, 0.03}, {2, 0}, false},
                      CornerCase{"ReflexFarFromStraight", {0, 0}, {1, 0.1}, {2, 0}, false}),
    [](const ::testing::TestParamInfo<CornerCase>& info) { return info.param.name; });

TEST_F(HullTest, TwoPointsMakeALineGroupRegisteredForTheThread)
{
    // Read before the build, because the hull takes the next value of this counter as its id.
    const int32_t before = gHullIdCounter;
    CKlvConvexHull* hull = BuildFrom({{0.05, 0.01}, {0, 0}});
    EXPECT_EQ(before + 1, hull->GetId());
    EXPECT_EQ(HULL_LINE_GROUP, hull->GetKind());
    ASSERT_EQ(2u, hull->m_Points.size());
    // The points were given upper end first; the stored order comes from the line and not from the
    // input.
    EXPECT_TRUE(hull->m_Points[0].isEqualTo(AcGePoint2d(0, 0)));
    EXPECT_TRUE(hull->m_Points[1].isEqualTo(AcGePoint2d(0.05, 0.01)));
    EXPECT_EQ(hull->GetId(), SlotOwner(0));
    EXPECT_EQ(hull->GetId(), SlotOwner(1));
    // The sorting list is only needed during construction and must be empty once the hull is
    // finished.
    EXPECT_TRUE(hull->m_DistOrder.empty());
    EXPECT_EQ(1u, ThreadHullCount());
    // The hull keeps its own position in the registry, and that position has to lead back to the
    // same hull.
    EXPECT_EQ(hull, hull->m_RegistryPos->second);
}

TEST_F(HullTest, CollinearPointsFollowTheLineFromItsLowerEnd)
{
    CKlvConvexHull* hull = BuildFrom({{0.3, 0.3}, {0.1, 0.1}, {0.4, 0.4}, {0, 0}, {0.2, 0.2}});
    ASSERT_EQ(HULL_LINE_GROUP, hull->GetKind());
    ASSERT_EQ(5u, hull->m_Points.size());
    // The input is shuffled, so this order can only come from sorting along the line. 0.1 * 3 is
    // not the same double as 0.3, hence the comparison with isEqualTo.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(hull->m_Points[i].isEqualTo(AcGePoint2d(0.1 * i, 0.1 * i))) << i;
    // A line group keeps its points in m_Points and leaves the polygon without an outline.
    EXPECT_TRUE(boost::geometry::exterior_ring(hull->m_Polygon).empty());
}

TEST_F(HullTest, OnePointIsALineGroupOfThatPoint)
{
    CKlvConvexHull* hull = BuildFrom({{1, 2}});
    EXPECT_EQ(HULL_LINE_GROUP, hull->GetKind());
    ASSERT_EQ(1u, hull->m_Points.size());
    EXPECT_EQ(hull->GetId(), SlotOwner(0));
}

TEST_F(HullTest, TriangleIsAnAreaGroupWithAClosedCounterClockwiseRing)
{
    const std::vector<AcGePoint2d> points{{0, 0}, {1, 0}, {0.5, 0.1}};
    CKlvConvexHull* hull = BuildFrom(points);
    ASSERT_EQ(HULL_AREA_GROUP, hull->GetKind());
    const std::vector<AcGePoint2d> ring = OuterRing(*hull);
    // Three corners and the first one repeated at the end to close the ring.
    ASSERT_EQ(4u, ring.size());
    EXPECT_TRUE(ring.front().isEqualTo(ring.back()));
    for (const AcGePoint2d& p : points)
        EXPECT_TRUE(Contains(ring, p));
    // Half of base 1 times height 0.1. The area in Boost.Geometry is signed, so the positive value
    // also checks that the ring runs in the direction its polygon type declares.
    EXPECT_NEAR(0.05, boost::geometry::area(hull->m_Polygon), 1e-12);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(hull->GetId(), SlotOwner(i));
    // The working lists of the construction are empty again, and m_Points stays empty because an
    // area group holds its outline in m_Polygon.
    EXPECT_TRUE(hull->m_AngleOrder.empty());
    EXPECT_TRUE(hull->m_MergeCandidates.empty());
    EXPECT_TRUE(hull->m_Points.empty());
}

TEST_F(HullTest, PointInsideTheOutlineIsMarkedAndLeftOut)
{
    std::vector<AcGePoint2d> points;
    for (int i = 0; i < 10; ++i)
        points.emplace_back(std::cos(i * kPi / 5), std::sin(i * kPi / 5));
    points.emplace_back(0.01, 0.02);
    CKlvConvexHull* hull = BuildFrom(points);
    ASSERT_EQ(HULL_AREA_GROUP, hull->GetKind());
    const std::vector<AcGePoint2d> ring = OuterRing(*hull);
    // Ten points of the unit circle plus the closing one; the eleventh input point near the centre
    // adds nothing.
    ASSERT_EQ(11u, ring.size());
    EXPECT_TRUE(ring.front().isEqualTo(ring.back()));
    EXPECT_FALSE(Contains(ring, points[10]));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(hull->GetId(), SlotOwner(i)) << i;
    // SlotOwner gives -1 for a point that is marked as used but belongs to no hull, unlike the 0
    // of a slot that was not touched.
    EXPECT_EQ(-1, SlotOwner(10));
    EXPECT_GT(boost::geometry::area(hull->m_Polygon), 0.0);
}

TEST_F(HullTest, ReflexPointsOfAStarAreDroppedWithBacktracking)
{
    // A five-pointed star: every inner point is a reflex corner, several
    // only after their neighbours are tested again.
    std::vector<AcGePoint2d> points;
    for (int i = 0; i < 10; ++i) {
        // The edges between neighbouring tips pass the centre at a distance of cos(pi / 5), about
        // 0.81, so the inner points at 0.3 all lie well inside and only the five tips may remain.
        const double r = i % 2 == 0 ? 1.0 : 0.3;
        points.emplace_back(r * std::cos(i * kPi / 5 + 0.1), r * std::sin(i * kPi / 5 + 0.1));
    }
    CKlvConvexHull* hull = BuildFrom(points);
    const std::vector<AcGePoint2d> ring = OuterRing(*hull);
    ASSERT_EQ(6u, ring.size());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(i % 2 == 0 ? hull->GetId() : -1, SlotOwner(i)) << i;
    // The expected area comes from the hull algorithm of Boost.Geometry, so the check does not
    // depend on the walk being tested.
    HullPolygon expected;
    boost::geometry::model::multi_point<AcGePoint2d> all(points.begin(), points.end());
    boost::geometry::convex_hull(all, expected);
    EXPECT_NEAR(boost::geometry::area(expected), boost::geometry::area(hull->m_Polygon), 1e-12);
}

TEST_F(HullTest, LineGroupLeavesTakenEndsAndRelinksTakenMiddlePoints)
{
    Index({{0, 0}, {0.01, 0.001}, {0.02, 0.002}, {0.03, 0.003}, {0.04, 0.004}, {5, 5}, {5.01, 5}});
    // Has to be built before the slots are changed by hand, since slots 5 and 6 name this hull
    // only afterwards.
    CKlvConvexHull* other = Build({5, 6});
    // Three kinds of taken points: the first end is marked without an owner, while the middle
    // point and the last end name the other hull.
    m_Slots[0] = true;
    m_Slots[2] = m_Slots[5];
    m_Slots[4] = m_Slots[6];
    CKlvConvexHull* hull = Build({0, 1, 2, 3, 4});
    ASSERT_EQ(HULL_LINE_GROUP, hull->GetKind());
    // Both taken ends are cut off, but point 2 stays because free points lie on either side of it.
    // That leaves points 1, 2 and 3.
    ASSERT_EQ(3u, hull->m_Points.size());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(hull->m_Points[i].isEqualTo(AcGePoint2d(0.01 * (i + 1), 0.001 * (i + 1)))) << i;
    EXPECT_EQ(-1, SlotOwner(0));
    // Slot 2 named the other hull before the build, so passing here means it was linked anew.
    for (size_t i = 1; i <= 3; ++i)
        EXPECT_EQ(hull->GetId(), SlotOwner(i)) << i;
    // An end that was cut off keeps the owner it had.
    EXPECT_EQ(other->GetId(), SlotOwner(4));
}

TEST_F(HullTest, LineGroupWhosePointsAreAllTakenKeepsNone)
{
    Index({{0, 0}, {0.01, 0}});
    m_Slots[0] = true;
    m_Slots[1] = true;
    CKlvConvexHull* hull = Build({0, 1});
    // With both ends taken nothing is left between them, and turning such a hull into segments
    // must give an empty list instead of failing.
    EXPECT_TRUE(hull->m_Points.empty());
    ElementList segments;
    HullToSegmentElements(*hull, segments);
    EXPECT_TRUE(segments.empty());
}

// mergedArea is the area of the second hull's polygon after its construction. When absorbs is
// false that is just its own outline.
struct MergeCase {
    std::string name;
    // The second hull's points besides the first hull's corner (1, 1).
    std::vector<AcGePoint2d> others;
    bool absorbs;
    double mergedArea;
};

class MergeTest : public HullTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, SecondHullAbsorbsTheFirstWhenTheUnionIsOnePolygon)
{
    const MergeCase& c = GetParam();
    std::vector<AcGePoint2d> points = Square(0, 0, 1);
    points.insert(points.end(), c.others.begin(), c.others.end());
    Index(points);
    CKlvConvexHull* first = Build({0, 1, 2, 3});
    // Position 2 is the corner (1, 1) of the first square. Using the same position, and not an
    // equal point with a slot of its own, is what lets the second hull find the first.
    std::set<size_t> second{2};
    for (size_t i = 4; i < points.size(); ++i)
        second.insert(i);
    CKlvConvexHull* hull = Build(second);
    ASSERT_EQ(HULL_AREA_GROUP, hull->GetKind());
    EXPECT_EQ(c.absorbs, first->IsAbsorbed());
    EXPECT_FALSE(hull->IsAbsorbed());
    EXPECT_TRUE(hull->m_MergeCandidates.empty());
    if (c.absorbs) {
        ASSERT_EQ(1u, hull->m_AbsorbedHulls.size());
        // The link is kept on both sides through registry positions: the absorber lists the first
        // hull, and the first hull points to its absorber.
        EXPECT_EQ(first, (*hull->m_AbsorbedHulls.begin())->second);
        EXPECT_EQ(hull, first->m_AbsorberPos->second);
    } else {
        EXPECT_TRUE(hull->m_AbsorbedHulls.empty());
    }
    EXPECT_NEAR(c.mergedArea, boost::geometry::area(hull->m_Polygon), 1e-9);
    // Absorbing copies the area into the second hull and leaves the first hull's own polygon as it
    // was.
    EXPECT_NEAR(1.0, boost::geometry::area(first->m_Polygon), 1e-12);
}

// Enclosed: 1 + 2.25 - 0.25 = 3. On the outline: the triangle has area 0.4, and its part left of x
// = 1 is a triangle with base 2/3 and height 0.2, so 0.2 / 3 is counted twice and taken off.
// Touching: the two shapes meet only in (1, 1), which makes no single polygon, so the second keeps
// its area of 0.5.
INSTANTIATE_TEST_SUITE_P(
    SharedPoint, MergeTest,
    ::testing::Values(
        // The shared corner lies inside the second outline and is dropped there.
        MergeCase{"SharedPointEnclosed", {{0.5, 0.5}, {2, 0.5}, {2, 2}, {0.5, 2}}, true, 3.0},
        MergeCase{"SharedPointOnOutline", {{0.8, 0.3}, {2, 0.5}}, true, 1.0 + 0.4 - 0.2 / 3},
        MergeCase{"OutlinesOnlyTouch", {{2, 1}, {2, 2}}, false, 0.5}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

TEST_F(HullTest, HullSharingAPointOfAnAbsorbedHullMergesWithItsAbsorber)
{
    std::vector<AcGePoint2d> points = Square(0, 0, 1);                 // 0-3
    for (const AcGePoint2d& p : Square(0.5, 0.5, 1.5))                 // 4-7
        points.push_back(p);
    for (const AcGePoint2d& p : std::vector<AcGePoint2d>{{-1, -1}, {0.2, -1}, {0.2, 0.2}})  // 8-10
        points.push_back(p);
    Index(points);
    CKlvConvexHull* first = Build({0, 1, 2, 3});
    CKlvConvexHull* second = Build({2, 4, 5, 6, 7});
    ASSERT_TRUE(first->IsAbsorbed());
    // (0, 0) still names the first hull; the third meets it there.
    CKlvConvexHull* third = Build({0, 8, 9, 10});
    // The third hull shares a point with the first only, yet it must take over the second, because
    // that one holds the merged outline.
    EXPECT_TRUE(second->IsAbsorbed());
    EXPECT_EQ(third, second->m_AbsorberPos->second);
    // The chain is flattened: the first hull now names the third directly, and the second hull's
    // own list is empty.
    EXPECT_EQ(third, first->m_AbsorberPos->second);
    std::vector<int32_t> absorbed;
    for (const HullRegistryPos& pos : third->m_AbsorbedHulls)
        absorbed.push_back(pos->second->GetId());
    // Compared as a sequence, so the order counts as well: the hull taken over from the second
    // comes before the second itself.
    EXPECT_EQ((std::vector<int32_t>{first->GetId(), second->GetId()}), absorbed);
    EXPECT_TRUE(second->m_AbsorbedHulls.empty());
    // The L of the first two and the third's quadrilateral, overlapping in 0.02.
    EXPECT_NEAR(3.0 + 0.72 - 0.02, boost::geometry::area(third->m_Polygon), 1e-6);
}

TEST_F(HullTest, LineGroupsAreNoMergeCandidates)
{
    // (1, 1) lies inside the triangle of the last three points and is shared by both hulls.
    Index({{1, 1}, {1.01, 1}, {0, 0}, {2, 0}, {1, 2}});
    CKlvConvexHull* line = Build({0, 1});
    CKlvConvexHull* area = Build({0, 2, 3, 4});
    EXPECT_FALSE(line->IsAbsorbed());
    EXPECT_TRUE(area->m_AbsorbedHulls.empty());
    // The enclosed point keeps naming the line group.
    EXPECT_EQ(line->GetId(), SlotOwner(0));
}

TEST_F(HullTest, NaNPointsTakeNoPartAndKeepTheirSlots)
{
    CKlvConvexHull* hull = BuildFrom({{0, 0}, {kNaN, 0}, {1, 0}, {0.5, 1}, {kNaN, kNaN}});
    ASSERT_EQ(HULL_AREA_GROUP, hull->GetKind());
    EXPECT_EQ(4u, OuterRing(*hull).size());
    // Slots of NaN points still read 0, so they were neither linked to the hull nor marked as
    // enclosed.
    EXPECT_EQ(0, SlotOwner(1));
    EXPECT_EQ(0, SlotOwner(4));
    for (const AcGePoint2d& p : OuterRing(*hull))
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(HullTest, ClusterOfNaNPointsIsAnEmptyLineGroup)
{
    CKlvConvexHull* hull = BuildFrom({{kNaN, 0}, {0, kNaN}});
    EXPECT_EQ(HULL_LINE_GROUP, hull->GetKind());
    EXPECT_TRUE(hull->m_Points.empty());
    EXPECT_EQ(0, SlotOwner(0));
    EXPECT_EQ(0, SlotOwner(1));
    // Even a hull without points gets an id and an entry, and is released like the others.
    EXPECT_TRUE(IsRegistered(hull->GetId()));
}

struct CancelCase {
    std::string name;
    std::vector<AcGePoint2d> points;
};

class CancelTest : public HullTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, CancelLeavesNoHullRegisteredAndNoSlotNamingIt)
{
    Index(GetParam().points);
    // Built before the cancel from points that the cancelled cluster contains too, so the test can
    // see that cleaning up does not remove an older hull.
    CKlvConvexHull* kept = Build({0, 1});
    const size_t count = ThreadHullCount();
    const int32_t lastId = gHullIdCounter;
    // Set only now, since the hull above has to be completed. It is cleared again before the last
    // build, which would be cancelled as well.
    g_AbortFlag = true;
    std::set<size_t> all;
    for (size_t i = 0; i < GetParam().points.size(); ++i)
        all.insert(i);
    ClusterList cluster = ClusterOf(all);
    try {
        new CKlvConvexHull(cluster);
        FAIL() << "no cancel";
    } catch (int code) {
        // The cancel arrives as a thrown int. The constructor does not finish, so it must itself
        // undo its registration and its slots; no destructor of the hull runs.
        EXPECT_EQ(ABORT_CODE, code);
    }
    g_AbortFlag = false;
    EXPECT_EQ(count, ThreadHullCount());
    // lastId + 1 is the id the cancelled hull had drawn.
    EXPECT_FALSE(IsRegistered(lastId + 1));
    EXPECT_TRUE(IsRegistered(kept->GetId()));
    for (size_t i = 0; i < GetParam().points.size(); ++i)
        EXPECT_NE(lastId + 1, SlotOwner(i)) << i;
    // Ids are not reused after a cancel.
    EXPECT_EQ(lastId + 2, Build({0, 1})->GetId());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CancelTest,
                         ::testing::Values(CancelCase{"LineGroup", {{0, 0}, {0.01, 0}, {0.02, 0}}},
                                           CancelCase{"AreaGroup", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0.4}}}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

TEST_F(HullTest, ReleaseAndClearDeleteOnlyTheCallingThreadsHulls)
{
    Index({{0, 0}, {0.01, 0}, {1, 1}, {1.01, 1}});
    CKlvConvexHull* a = Build({0, 1});
    CKlvConvexHull* b = Build({2, 3});
    EXPECT_EQ(a->GetId() + 1, b->GetId());
    EXPECT_EQ(2u, ThreadHullCount());

    // Another thread has no entry: releasing there deletes nothing.
    std::thread([a] { ReleaseConvexHull(*a); }).join();
    EXPECT_TRUE(IsRegistered(a->GetId()));

    // Saved first, because the release deletes the hull and its id cannot be read from it
    // afterwards.
    const int32_t idA = a->GetId();
    ReleaseConvexHull(*a);
    EXPECT_FALSE(IsRegistered(idA));
    EXPECT_TRUE(IsRegistered(b->GetId()));

    size_t otherCount = 0;
    DWORD otherThread = 0;
    std::thread([&] {
        otherThread = GetCurrentThreadId();
        // This thread uses slots and a tree of its own, so it shares only the registry and the id
        // counter with the test's thread.
        LinkSlotList slots(2);
        std::vector<HullPointValue> values{{AcGePoint2d(0, 0), slots.begin()}, {AcGePoint2d(0, 0.01), slots.begin() + 1}};
        HullPointTree tree(values.begin(), values.end());
        ClusterList cluster;
        for (auto it = tree.qbegin(boost::geometry::index::satisfies([](const HullPointValue&) { return true; }));
             it != tree.qend(); ++it)
            cluster.emplace_back(new HullQueryIterator(it));
        new CKlvConvexHull(cluster);
        boost::mutex::scoped_lock lock(gHullMutex);
        otherCount = g_HullRegistry[otherThread].size();
    }).join();
    EXPECT_EQ(1u, otherCount);

    ClearThreadHulls();
    EXPECT_EQ(0u, ThreadHullCount());
    {
        // The scope gives the lock back before the calls below. boost::mutex is not recursive, so
        // code that locks gHullMutex must not be called while it is held here.
        boost::mutex::scoped_lock lock(gHullMutex);
        EXPECT_EQ(0u, g_HullRegistry.count(GetCurrentThreadId()));
        // Clearing removes the caller's whole entry but leaves the other thread's, although that
        // thread has ended; only the reset of the registry drops it.
        EXPECT_EQ(1u, g_HullRegistry.count(otherThread));
    }
    ClearThreadHulls();  // no entry: nothing happens
    ResetHullRegistry();
    boost::mutex::scoped_lock lock(gHullMutex);
    EXPECT_TRUE(g_HullRegistry.empty());
}

TEST_F(HullTest, HullsBuiltOnSeveralThreadsAtOnceGetDistinctIds)
{
    const int threads = 6;
    const int perThread = 40;
    // Sized before the threads start, so nothing is reallocated while they run. Each worker writes
    // only to its own index t, which is why these writes need no lock.
    std::vector<std::vector<int32_t>> ids(threads);
    std::vector<size_t> counts(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            // Windows can give the id of a finished thread to a new one. An entry left under that
            // id would be counted with this worker's hulls.
            ClearThreadHulls();
            LinkSlotList slots(2 * perThread);
            std::vector<HullPointValue> values;
            for (int i = 0; i < 2 * perThread; ++i)
                values.emplace_back(AcGePoint2d(i / 2, 0.01 * (i % 2)), slots.begin() + i);
            HullPointTree tree(values.begin(), values.end());
            for (int h = 0; h < perThread; ++h) {
                ClusterList cluster;
                const auto pair = [h](const HullPointValue& v) { return v.first.x == h; };
                for (auto it = tree.qbegin(boost::geometry::index::satisfies(pair)); it != tree.qend(); ++it)
                    cluster.emplace_back(new HullQueryIterator(it));
                ids[t].push_back((new CKlvConvexHull(cluster))->GetId());
            }
            {
                boost::mutex::scoped_lock lock(gHullMutex);
                counts[t] = g_HullRegistry[GetCurrentThreadId()].size();
            }
            ClearThreadHulls();
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    std::set<int32_t> all;
    for (int t = 0; t < threads; ++t) {
        EXPECT_EQ(static_cast<size_t>(perThread), counts[t]);
        // Ids rise within a thread, but other threads may draw ids in between, so they need not be
        // consecutive.
        EXPECT_TRUE(std::is_sorted(ids[t].begin(), ids[t].end()));
        all.insert(ids[t].begin(), ids[t].end());
    }
    // The set drops duplicates, so it reaches 6 * 40 = 240 entries only if no two threads got the
    // same id.
    EXPECT_EQ(static_cast<size_t>(threads * perThread), all.size());
}

}  // namespace
