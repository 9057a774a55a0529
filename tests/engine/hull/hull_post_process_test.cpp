/*
 * Runs PostProcessHulls on a few small hulls and drawing elements and checks both things it
 * produces. Where an element crosses a hull outline, the curve parameters of the crossings go into
 * m_Splits and new vertices into the outline; where two hulls lie close without touching, a
 * straight segment between them goes into m_NewSegments. Each test fills the fixture's four
 * containers, calls Run() and reads the same containers back. Hulls come from the BuildFrom and
 * Build helpers, and the run tolerances from g_RunParameters. Setting g_AbortFlag before a run
 * makes it end with a thrown int.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "hull_fixture.h"
#include "engine/element/ElementListOps.h"
#include "engine/hull/HullPostProcess.h"
#include "engine/hull/HullPostProcessSteps.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "ge/acge.h"

namespace {

// Holds the four containers that a run reads and changes. m_Hulls only points at its hulls, which
// the base fixture clears for the thread, while the elements of the two element lists are cleared
// here.
class HullPostTest : public HullTest {
protected:
    void TearDown() override
    {
        ClearElementList(m_List);
        ClearElementList(m_NewSegments);
        HullTest::TearDown();
    }
    // An element of the run's list, which owns it.
    ElementList::iterator Element(AcRxObject* entity)
    {
        // The returned iterator is also the element's key in m_Splits, so tests keep it across a
        // run and read through it even after the run has reordered the list.
        m_List.push_back(CKlvElement::FromEntity(Add(entity)));
        return std::prev(m_List.end());
    }
    int Run() { return PostProcessHulls(m_Hulls, m_List, nullptr, m_NewSegments, m_Splits); }
    // Gives an empty list for an element without an entry. An entry that holds something other
    // than a list of doubles makes the cast throw, so a test with such an entry must read m_Splits
    // directly.
    std::list<double> SplitsOf(const ElementList::iterator& element) const
    {
        const auto found = m_Splits.find(element);
        if (found == m_Splits.end())
            return {};
        return boost::any_cast<std::list<double>>(found->second);
    }
    // Copies the end points in list order; a segment's direction is kept, so callers that don't
    // care about it compare with Joins.
    std::vector<std::pair<AcGePoint2d, AcGePoint2d>> NewSegments() const
    {
        std::vector<std::pair<AcGePoint2d, AcGePoint2d>> ends;
        for (const CKlvElement* segment : m_NewSegments)
            ends.emplace_back(segment->GetStartPoint(), segment->GetEndPoint());
        return ends;
    }
    // Two hulls get a link only when their distance is below this sum; a gap equal to it gives
    // none.
    static double Reach() { return g_RunParameters.m_MainFuzz + g_RunParameters.m_ElementalFuzz; }

    std::list<CKlvConvexHull*> m_Hulls;
    ElementList m_List;
    ElementList m_NewSegments;
    HullSplitMap m_Splits;
};

bool Same(const AcGePoint2d& a, const AcGePoint2d& b) { return a.distanceTo(b) < 1e-12; }
// A segment between the two points, either way round.
bool Joins(const std::pair<AcGePoint2d, AcGePoint2d>& segment, const AcGePoint2d& a, const AcGePoint2d& b)
{
    return (Same(segment.first, a) && Same(segment.second, b)) || (Same(segment.first, b) && Same(segment.second, a));
}

// Each container except m_Hulls starts with one entry, so the failure result can be shown to leave
// all of them as they were.
TEST_F(HullPostTest, NoHullsChangeNothing)
{
    const ElementList::iterator line = Element(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    m_Splits.emplace(line, std::list<double>{0.5});
    m_NewSegments.push_back(CKlvElement::FromPoints({AcGePoint2d(0, 1), AcGePoint2d(1, 1)}));
    EXPECT_EQ(RESULT_FAIL, Run());
    EXPECT_EQ(1u, m_List.size());
    EXPECT_EQ(1u, m_NewSegments.size());
    EXPECT_EQ(std::list<double>{0.5}, SplitsOf(line));
}

// One element laid over the square, with the counts its crossings must give. The entity is a
// function because the case table is built before any fixture is set up, and the entity has to be
// made inside the running test.
struct CutCase {
    std::string name;
    std::function<AcRxObject*()> entity;
    // Crossings summed over the four edges, which is also the number of split parameters expected.
    size_t params;
    // Outline vertices gained: crossings within m_ElementalFuzz of a vertex are none.
    size_t vertices;
};

class HullCutTest : public HullPostTest, public ::testing::WithParamInterface<CutCase> {};

// A square area group of side 0.01 at the origin, as the typical run tolerances see one.
TEST_P(HullCutTest, OutlineCrossingsBecomeSplitParamsAndVertices)
{
    const CutCase& c = GetParam();
    CKlvConvexHull* hull = BuildFrom(Square(0, 0, 0.01));
    ASSERT_EQ(HULL_AREA_GROUP, hull->GetKind());
    // Copied before the run, which inserts vertices into this same ring. The ring is closed, its
    // last point repeating the first, so a square has five points and the loop below visits four
    // edges.
    const std::vector<AcGePoint2d> before = OuterRing(*hull);
    m_Hulls.push_back(hull);
    const ElementList::iterator element = Element(c.entity());
    const AcGeCurve2d& curve = *(*element)->GetCurve();

    // What the geometry library finds along the edges of the outline.
    std::vector<double> expected;
    for (size_t i = 0; i + 1 < before.size(); ++i) {
        const AcGeLineSeg2d edge(before[i], before[i + 1]);
        const AcGeCurveCurveInt2d crossings(edge, curve);
        for (int k = 0; k < crossings.numIntPoints(); ++k) {
            double onEdge = 0.0, onCurve = 0.0;
            crossings.getIntParams(k, onEdge, onCurve);
            expected.push_back(onCurve);
        }
    }
    // Checks the case itself first: the count written in the table must agree with the geometry
    // library before the run is judged by it.
    ASSERT_EQ(c.params, expected.size());

    EXPECT_EQ(RESULT_OK, Run());
    const std::list<double> got = SplitsOf(element);
    std::vector<double> params(got.begin(), got.end());
    // Both sides are sorted because the order in which a run records its crossings is not part of
    // what is checked.
    std::sort(params.begin(), params.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(expected.size(), params.size());
    for (size_t i = 0; i < params.size(); ++i)
        EXPECT_NEAR(expected[i], params[i], 1e-9);
    // An element that crosses nothing gets no entry at all, not an entry with an empty list.
    EXPECT_EQ(c.params == 0, m_Splits.empty());

    // The new vertices are the crossing points.
    const std::vector<AcGePoint2d> after = OuterRing(*hull);
    // For LineAcross the ring grows from 5 to 7 points. LineNearTheCorners crosses only 2e-6 above
    // two corners, so it gets two split parameters while the ring stays at 5.
    EXPECT_EQ(before.size() + c.vertices, after.size());
    for (const AcGePoint2d& v : after) {
        if (std::any_of(before.begin(), before.end(), [&](const AcGePoint2d& p) { return Same(p, v); }))
            continue;
        EXPECT_TRUE(std::any_of(params.begin(), params.end(),
                                [&](double t) { return curve.evalPoint(t).distanceTo(v) < 1e-9; }))
            << v.x << ", " << v.y;
    }
    EXPECT_TRUE(m_NewSegments.empty());
}

// LineAcross enters at (0, 0.005) and leaves at (0.01, 0.005). The arc has radius 0.005 about the
// corner at the origin, so its own ends, (0.005, 0) and (0, 0.005), are the crossings: touching an
// edge with an end counts. LineOutside starts at x = 0.02, beyond the right edge at 0.01.
INSTANTIATE_TEST_SUITE_P(
    Figures, HullCutTest,
    ::testing::Values(
        CutCase{"LineAcross", [] { return new AcDbLine(AcGePoint3d(-0.01, 0.005, 0), AcGePoint3d(0.02, 0.005, 0)); },
                2, 2},
        CutCase{"LineNearTheCorners",
                [] { return new AcDbLine(AcGePoint3d(-0.01, 2e-6, 0), AcGePoint3d(0.02, 2e-6, 0)); }, 2, 0},
        CutCase{"SplineAcross", [] { return SplineThrough({{-0.01, 0.004}, {0.005, 0.006}, {0.02, 0.004}}); }, 2, 2},
        CutCase{"ArcFromEdgeToEdge", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 0.005, 0.0, kPi / 2); }, 2, 2},
        CutCase{"LineOutside", [] { return new AcDbLine(AcGePoint3d(0.02, 0, 0), AcGePoint3d(0.03, 0.01, 0)); }, 0,
                0}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

TEST_F(HullPostTest, CutsAddToTheSplitsAlreadyGathered)
{
    m_Hulls.push_back(BuildFrom(Square(0, 0, 0.01)));
    const ElementList::iterator across = Element(new AcDbLine(AcGePoint3d(-0.01, 0.005, 0), AcGePoint3d(0.02, 0.005, 0)));
    const ElementList::iterator upright = Element(new AcDbLine(AcGePoint3d(0.005, -0.01, 0), AcGePoint3d(0.005, 0.02, 0)));
    const ElementList::iterator damaged = Element(new AcDbLine(AcGePoint3d(0.002, -0.01, 0), AcGePoint3d(0.002, 0.02, 0)));
    // A value put in beforehand; it must still stand in front after the run, with the two
    // crossings added behind it.
    m_Splits.emplace(across, std::list<double>{-1.0});
    m_Splits.emplace(damaged, boost::any(7));
    EXPECT_EQ(RESULT_OK, Run());
    const std::list<double> first = SplitsOf(across);
    ASSERT_EQ(3u, first.size());
    EXPECT_EQ(-1.0, first.front());
    EXPECT_EQ(2u, SplitsOf(upright).size());
    // An entry without a list keeps what it holds; its crossings are dropped.
    EXPECT_EQ(7, boost::any_cast<int>(m_Splits.at(damaged)));
    // One message is expected for the damaged entry, although its line crosses the outline twice.
    EXPECT_EQ(std::vector<std::wstring>{L"Critical Error 23"}, ErrorBoxTexts());
    EXPECT_EQ(3u, m_List.size());
}

TEST_F(HullPostTest, PointsAndCirclesAloneAreLeftAsTheyAre)
{
    m_Hulls.push_back(BuildFrom(Square(0, 0, 0.01)));
    // Radius 0.006 is more than half the side, 0.005, and less than the 0.00707 to a corner, so
    // this circle does cross all four edges. That it yields no split and no vertex shows that
    // circles are kept out of the cutting.
    Element(new AcDbCircle(AcGePoint3d(0.005, 0.005, 0), AcGeVector3d::kZAxis, 0.006));
    Element(new AcDbPoint(AcGePoint3d(0.005, 0.005, 0)));
    EXPECT_EQ(RESULT_OK, Run());
    ASSERT_EQ(2u, m_List.size());
    // The circle was added first, yet the point comes first afterwards: the run puts points ahead
    // of circles.
    EXPECT_TRUE(m_List.front()->IsPoint());
    EXPECT_TRUE(m_List.back()->IsCircle());
    EXPECT_TRUE(m_Splits.empty());
    EXPECT_EQ(5u, OuterRing(*m_Hulls.front()).size());
}

TEST_F(HullPostTest, PointsAndCirclesComeBackAfterTheCutElements)
{
    m_Hulls.push_back(BuildFrom(Square(0, 0, 0.01)));
    Element(new AcDbPoint(AcGePoint3d(0.005, 0.005, 0)));
    const ElementList::iterator circle = Element(new AcDbCircle(AcGePoint3d(0.005, 0.005, 0), AcGeVector3d::kZAxis, 0.006));
    const ElementList::iterator line = Element(new AcDbLine(AcGePoint3d(-0.01, 0.005, 0), AcGePoint3d(0.02, 0.005, 0)));
    EXPECT_EQ(RESULT_OK, Run());
    ASSERT_EQ(3u, m_List.size());
    // The line was added last and now leads, followed by the point and then the circle. Comparing
    // pointers shows that these are the same elements and not copies.
    EXPECT_EQ(*line, m_List.front());
    EXPECT_TRUE((*std::next(m_List.begin()))->IsPoint());
    EXPECT_EQ(*circle, m_List.back());
    EXPECT_EQ(2u, SplitsOf(line).size());
    EXPECT_TRUE(SplitsOf(circle).empty());
}

// Two hulls given by their points, and whether a run must join them.
struct LinkCase {
    std::string name;
    std::vector<AcGePoint2d> first;
    std::vector<AcGePoint2d> second;
    bool linked;
};

class HullLinkTest : public HullPostTest, public ::testing::WithParamInterface<LinkCase> {};

// Two slanted pairs of line ends whose nearest ends lie `gap` apart along x.
std::vector<AcGePoint2d> Slant(double x) { return {{x, 0}, {x - 0.003, 0.004}}; }
// The mirror image of Slant. Both lean away from the gap, so their ends on the x axis are nearest
// and their distance is exactly the gap; the far ends are 0.006 further apart.
std::vector<AcGePoint2d> SlantAway(double x) { return {{x, 0}, {x + 0.003, 0.004}}; }
// Written out as a constant because the case table is built before a fixture has set the
// tolerances; the test asserts that it equals Reach().
constexpr double kReach = 0.01 + 1e-5;

TEST_P(HullLinkTest, HullsCloseWithoutTouchingGetOneSegmentBetweenTheirNearestPoints)
{
    const LinkCase& c = GetParam();
    ASSERT_DOUBLE_EQ(kReach, Reach());
    CKlvConvexHull* first = BuildFrom(c.first);
    CKlvConvexHull* second = BuildFrom(c.second);
    m_Hulls = {first, second};
    EXPECT_EQ(RESULT_OK, Run());
    if (!c.linked) {
        EXPECT_TRUE(m_NewSegments.empty());
        return;
    }
    ASSERT_EQ(1u, m_NewSegments.size());
    // From the hull of the larger envelope to the one taken first.
    ASSERT_EQ(2u, m_Hulls.size());
    // The link is worked out again from the hulls in the order the run leaves them in m_Hulls, so
    // the direction of the segment is checked as well as its two ends.
    std::deque<AcGePoint2d> link;
    ASSERT_EQ(RESULT_OK, FindNearestLink(*m_Hulls.front(), *m_Hulls.back(), link));
    const CKlvElement& segment = *m_NewSegments.front();
    EXPECT_TRUE(segment.IsLine());
    EXPECT_TRUE(Same(link[0], segment.GetStartPoint()));
    EXPECT_TRUE(Same(link[1], segment.GetEndPoint()));
    EXPECT_NEAR(link[0].distanceTo(link[1]), segment.GetLength(), 1e-12);
}

// A gap of 0.9 times the reach, 0.009009, is linked, while one of exactly 0.01001 is not. In
// SquareBesideALine the corner (0.004, 0) and the line end (0.007, 0.001) are about 0.0032 apart.
// Squares with a common edge have no gap to bridge, so they get no segment.
INSTANTIATE_TEST_SUITE_P(
    Figures, HullLinkTest,
    ::testing::Values(LinkCase{"LineEndsWithinReach", Slant(0), SlantAway(0.9 * kReach), true},
                      LinkCase{"LineEndsAtReach", Slant(0), SlantAway(kReach), false},
                      LinkCase{"LineEndsFarApart", Slant(0), SlantAway(3 * kReach), false},
                      LinkCase{"SquareBesideALine", Square(0, 0, 0.004), {{0.007, 0.001}, {0.009, 0.001}}, true},
                      LinkCase{"SquaresSharingAnEdge", Square(0, 0, 0.004), Square(0.004, 0, 0.004), false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST_F(HullPostTest, LinksFromOnePointOneWayKeepTheShortest)
{
    // Three line groups along the x axis: from the origin the links to the
    // second and the third leave the same way, and so do those that reach
    // the third's end from the origin and from the second.
    m_Hulls.push_back(BuildFrom({{-0.005, 0}, {0, 0}}));
    // This group rises from the axis and the next one falls from it, so the nearest points of
    // every pair lie on the axis.
    m_Hulls.push_back(BuildFrom({{0.003, 0}, {0.003, 0.005}}));
    m_Hulls.push_back(BuildFrom({{0.006, 0}, {0.006, -0.005}}));
    EXPECT_EQ(RESULT_OK, Run());
    const auto links = NewSegments();
    // Three pairs are within reach, with links of 0.003, 0.006 and 0.003. The one of 0.006 shares
    // its start with one short link and its end with the other, both along the same line, so it is
    // the one dropped.
    ASSERT_EQ(2u, links.size());
    for (const auto& expected : {std::make_pair(AcGePoint2d(0, 0), AcGePoint2d(0.003, 0)),
                                 std::make_pair(AcGePoint2d(0.003, 0), AcGePoint2d(0.006, 0))}) {
        EXPECT_TRUE(std::any_of(links.begin(), links.end(),
                                [&](const auto& link) { return Joins(link, expected.first, expected.second); }));
    }
}

// Links given as start and end points, and the indices of those that must survive, in list order.
struct DuplicateCase {
    std::string name;
    std::vector<std::pair<AcGePoint2d, AcGePoint2d>> links;
    std::vector<size_t> kept;
};

class DuplicateLinkTest : public HullPostTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateLinkTest, OnlyTheShortestOfOneWayLeavesAPoint)
{
    const DuplicateCase& c = GetParam();
    // Keeps the addresses in the order of the case, only to recognise the survivors; nothing is
    // read through them after the call.
    std::vector<const CKlvElement*> made;
    for (const auto& ends : c.links) {
        m_NewSegments.push_back(CKlvElement::FromPoints({ends.first, ends.second}));
        made.push_back(m_NewSegments.back());
    }
    RemoveDuplicateLinks(m_NewSegments);
    std::vector<size_t> kept;
    // A segment that was not among those made would get the index made.size(), which no case
    // expects.
    for (const CKlvElement* segment : m_NewSegments)
        kept.push_back(static_cast<size_t>(std::find(made.begin(), made.end(), segment) - made.begin()));
    EXPECT_EQ(c.kept, kept);
}

// A link goes only when a strictly shorter one leaves the same point in the same direction, hence
// equal lengths both stay. Starts 5e-6 apart count as one point, starts 1e-4 apart do not. A
// common end point counts like a common start: of the links from (2, 0) and (1, 0) to the origin,
// the one of length 2 goes. A slope of 0.1 over 2 is already another direction.
INSTANTIATE_TEST_SUITE_P(
    Links, DuplicateLinkTest,
    ::testing::Values(
        DuplicateCase{"LengthsOneTwoThree", {{{0, 0}, {1, 0}}, {{0, 0}, {2, 0}}, {{0, 0}, {3, 0}}}, {0}},
        DuplicateCase{"EqualLengthsBothStay", {{{0, 0}, {2, 0}}, {{0, 0}, {2, 0}}}, {0, 1}},
        // Two equal links longer than a third both go.
        DuplicateCase{"TwoEqualLongerOnes", {{{0, 0}, {2, 0}}, {{0, 0}, {1, 0}}, {{0, 0}, {2, 0}}}, {1}},
        DuplicateCase{"OppositeWays", {{{0, 0}, {1, 0}}, {{0, 0}, {-2, 0}}}, {0, 1}},
        DuplicateCase{"OtherWays", {{{0, 0}, {1, 0}}, {{0, 0}, {2, 0.1}}}, {0, 1}},
        DuplicateCase{"StartsWithinTheElementalFuzz", {{{0, 0}, {2, 0}}, {{5e-6, 0}, {1, 0}}}, {1}},
        DuplicateCase{"StartsApart", {{{0, 0}, {2, 0}}, {{1e-4, 0}, {1, 0}}}, {0, 1}},
        DuplicateCase{"MeetingAtTheirEnds", {{{2, 0}, {0, 0}}, {{1, 0}, {0, 0}}}, {1}},
        DuplicateCase{"OneLink", {{{0, 0}, {2, 0}}}, {0}}),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) { return info.param.name; });

TEST_F(HullPostTest, HullWithoutPointsTakesNoPart)
{
    // A line group whose two points another hull took first has none left.
    Index({{0.007, 0.0005}, {0.009, 0.0005}});
    CKlvConvexHull* line = Build({0, 1});
    CKlvConvexHull* empty = Build({0, 1});
    ASSERT_TRUE(empty->m_Points.empty());
    // A list holding only an empty hull still gives RESULT_OK, unlike a list without hulls.
    m_Hulls = {empty};
    EXPECT_EQ(RESULT_OK, Run());
    EXPECT_TRUE(m_NewSegments.empty());

    CKlvConvexHull* square = BuildFrom(Square(0, 0, 0.004));
    // The cut adds a vertex to the square at (0.004, 0.002), 0.00335 from the line group's end,
    // but the corner (0.004, 0) at 0.00304 stays nearer. The spot straight across on the edge,
    // (0.004, 0.0005), is only 0.003 away; it is no vertex, so the link does not go there.
    const ElementList::iterator across = Element(new AcDbLine(AcGePoint3d(-0.01, 0.002, 0), AcGePoint3d(0.02, 0.002, 0)));
    m_Hulls = {empty, square, line};
    EXPECT_EQ(RESULT_OK, Run());
    EXPECT_EQ(2u, SplitsOf(across).size());
    ASSERT_EQ(1u, m_NewSegments.size());
    // From the line group's end to the nearest corner of the square.
    EXPECT_TRUE(Joins(NewSegments().front(), AcGePoint2d(0.007, 0.0005), AcGePoint2d(0.004, 0)));
    EXPECT_EQ(3u, m_Hulls.size());
}

TEST_F(HullPostTest, HullListedTwiceIsMetOnce)
{
    CKlvConvexHull* square = BuildFrom(Square(0, 0, 0.004));
    // A pair made of both entries would be a hull and itself at distance zero, and must not give a
    // segment.
    m_Hulls = {square, square};
    EXPECT_EQ(RESULT_OK, Run());
    EXPECT_TRUE(m_NewSegments.empty());
    EXPECT_NE(std::wstring::npos, cadhost::DebugLogText().find(L"Erased Deque: <2>"));
}

TEST_F(HullPostTest, ToleranceNotANumberLinksNothingAndEnds)
{
    m_Hulls = {BuildFrom(Slant(0)), BuildFrom(SlantAway(0.005))};
    // Set once the hulls are built, so that only the run meets it. The reach becomes NaN too and
    // every comparison with it is false, so even this gap of 0.005, normally linked, gives
    // nothing. The test also shows that no loop waits for such a comparison to come true.
    g_RunParameters.m_MainFuzz = std::nan("");
    EXPECT_EQ(RESULT_OK, Run());
    EXPECT_TRUE(m_NewSegments.empty());
}

TEST_F(HullPostTest, CancelWhileCuttingKeepsNoPiecesOfTheCall)
{
    m_Hulls.push_back(BuildFrom(Square(0, 0, 0.01)));
    // Stands 0.005 from the square, within reach, so a run that went on to linking would have made
    // a segment.
    m_Hulls.push_back(BuildFrom(SlantAway(0.015)));
    Element(new AcDbLine(AcGePoint3d(-0.01, 0.005, 0), AcGePoint3d(0.02, 0.005, 0)));
    Element(new AcDbLine(AcGePoint3d(0.005, -0.01, 0), AcGePoint3d(0.005, 0.02, 0)));
    g_AbortFlag = true;
    EXPECT_THROW(Run(), int);
    EXPECT_TRUE(m_NewSegments.empty());
    // The elements of the call stay in the list, each once.
    EXPECT_EQ(2u, m_List.size());
    // The cancel comes no later than the first element's cuts, so at most one of the two lines has
    // an entry.
    EXPECT_LE(m_Splits.size(), 1u);
}

TEST_F(HullPostTest, CancelWhileLinkingLeavesTheNewSegmentsAsTheyWere)
{
    m_NewSegments.push_back(CKlvElement::FromPoints({AcGePoint2d(5, 5), AcGePoint2d(6, 5)}));
    // Without elements there is nothing to cut, so the cancel falls into the linking. The first
    // two hulls are 0.005 apart and the last two about 0.0057, from (0.008, 0.004) to (0.012, 0);
    // the outer two, at 0.012, are out of reach.
    m_Hulls = {BuildFrom(Slant(0)), BuildFrom(SlantAway(0.005)), BuildFrom(SlantAway(0.012))};
    g_AbortFlag = true;
    // Caught by hand because the thrown value matters here, not just its type.
    try {
        Run();
        ADD_FAILURE() << "no cancel";
    } catch (const int& code) {
        EXPECT_EQ(ABORT_CODE, code);
    }
    EXPECT_EQ(1u, m_NewSegments.size());
    g_AbortFlag = false;
    // The same hulls must still be usable after a cancelled run: the two links join the segment
    // that was there before, which makes three.
    EXPECT_EQ(RESULT_OK, Run());
    EXPECT_EQ(3u, m_NewSegments.size());
}

}  // namespace
