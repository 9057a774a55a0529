/*
 * Runs SnapAndSplitElements over small hand-made figures and judges the list it leaves. A figure
 * is appended to m_List through a ListBuilder, the pass cuts the list in place, and the helpers
 * then count kinds, piece ends at a point and total length. Ids, crossings and foot points are
 * read before the pass, since the elements they come from may be destroyed by it. Single tests add
 * what the table cannot say: the order of the list afterwards, coordinates or a tolerance that are
 * not numbers, and a cancel through g_AbortFlag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "first_pass_fixture.h"
#include "engine/element/KlvElement.h"
#include "engine/passes/SnapAndSplit.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "ge/acge.h"
#include "win/hostwin.h"

namespace {

// Reads the result from m_List alone, by geometry, kind and id, because a cut element is replaced
// by new ones and a pointer kept from before the call may dangle.
class SnapAndSplitTest : public FirstPassTest {
protected:
    // How many elements of the list start or end at p.
    size_t EndsAt(const AcGePoint2d& p, double tol = 1e-6) const
    {
        size_t count = 0;
        for (const CKlvElement* element : m_List) {
            // Only the ends of curves are wanted: a point element that lies on a cut must not
            // raise the count.
            if (element->IsPoint())
                continue;
            // Both ends are asked separately, so a curve cut at p adds two, one for each piece,
            // and two lines crossing there add four. A distance that is not a number compares
            // false and adds nothing.
            count += element->GetStartPoint().distanceTo(p) < tol ? 1 : 0;
            count += element->GetEndPoint().distanceTo(p) < tol ? 1 : 0;
        }
        return count;
    }
    size_t CountOf(ElementKind kind) const
    {
        return static_cast<size_t>(
            std::count_if(m_List.begin(), m_List.end(), [kind](const CKlvElement* e) { return e->GetKind() == kind; }));
    }
    // By id: a destroyed element's address may be taken by a new piece.
    bool Holds(int32_t id) const
    {
        return std::any_of(m_List.begin(), m_List.end(), [id](const CKlvElement* e) { return e->m_Id == id; });
    }
    // To be taken before the pass runs: afterwards the pointers may no longer be read.
    static std::vector<int32_t> Ids(const std::vector<CKlvElement*>& elements)
    {
        std::vector<int32_t> ids;
        for (const CKlvElement* element : elements)
            ids.push_back(element->m_Id);
        return ids;
    }
    // The total length of the curves: cutting loses none and adds none.
    double TotalLength() const
    {
        double total = 0;
        for (const CKlvElement* element : m_List)
            total += element->IsPoint() ? 0.0 : element->GetLength();
        return total;
    }
};

struct MeetCase {
    const char* name;
    // Builds the list; the elements expected to stay whole.
    std::vector<CKlvElement*> (*make)(ListBuilder& f);
    // Counts over the whole list after the pass, elements left whole included.
    size_t lines, arcs, circles, splines;
    // Points where the given number of piece ends meet.
    std::vector<std::pair<AcGePoint2d, size_t>> joints;
};

class MeetTableTest : public SnapAndSplitTest, public ::testing::WithParamInterface<MeetCase> {};

// The counts follow from the cuts: an open curve with n separate inner cuts gives n + 1 pieces, a
// circle with n cuts, n being at least two, gives n arcs.
const MeetCase kMeetCases[] = {
    {"CrossingLinesGiveFourPiecesAtTheCrossing",
     [](ListBuilder& f) {
         f.Line(0, 0, 10, 0);
         f.Line(5, -5, 5, 5);
         return std::vector<CKlvElement*>{};
     },
     4, 0, 0, 0, {{{5, 0}, 4}}},
    {"EndNearALineSplitsThatLineOnly",
     [](ListBuilder& f) {
         f.Line(0, 0, 10, 0);
         // The short line stops 0.005 above the long one and is not moved there: its end stays at
         // (5, 0.005), so only the two new ends of the cut line are found at (5, 0).
         return std::vector<CKlvElement*>{f.Line(5, 0.005, 5, 5)};
     },
     3, 0, 0, 0, {{{5, 0}, 2}}},
    {"EndOnALineSplitsThatLineOnly",
     [](ListBuilder& f) {
         f.Line(0, 0, 10, 0);
         // Here the end is exactly on the line and counts as the third one at (5, 0).
         return std::vector<CKlvElement*>{f.Line(5, 0, 5, 5)};
     },
     3, 0, 0, 0, {{{5, 0}, 3}}},
    {"EndAtTheToleranceIsNoSnap",
     [](ListBuilder& f) {
         // A gap of 0.01 must leave both lines whole, where 0.005 gave a cut: the limit itself is
         // outside.
         return std::vector<CKlvElement*>{f.Line(0, 0, 8, 0), f.Line(4, 0.01, 4, 5)};
     },
     2, 0, 0, 0, {}},
    {"ArcCrossingALineTwice",
     [](ListBuilder& f) {
         // At height 3 a radius of 5 gives x = -4 and x = 4, since 3² + 4² = 5². Two cuts on each
         // element make three pieces of each.
         f.Arc(0, 0, 5, 0, kPi);
         f.Line(-10, 3, 10, 3);
         return std::vector<CKlvElement*>{};
     },
     3, 3, 0, 0, {{{-4, 3}, 4}, {{4, 3}, 4}}},
    {"CircleCrossedByALine",
     [](ListBuilder& f) {
         // Cut at (-5, 0) and (5, 0) the circle becomes two arcs, so no element of kind circle is
         // left.
         f.Circle(0, 0, 5);
         f.Line(-10, 0, 10, 0);
         return std::vector<CKlvElement*>{};
     },
     3, 2, 0, 0, {{{-5, 0}, 4}, {{5, 0}, 4}}},
    {"LineWithinTheToleranceOfACircleIncluded",
     [](ListBuilder& f) {
         // A single cut cannot open the circle: it stays whole.
         CKlvElement* circle = f.Circle(0, 0, 5);
         // The line is cut at its own nearest point, (0, 5.01), and not at (0, 5) on the circle.
         f.Line(-10, 5.01, 10, 5.01);
         return std::vector<CKlvElement*>{circle};
     },
     2, 0, 1, 0, {{{0, 5.01}, 2}}},
    {"CirclesTouchingAreCutThereAndAcross",
     [](ListBuilder& f) {
         // Each halves into arcs that meet where the circles touch.
         f.Circle(0, 0, 5);
         f.Circle(10, 0, 5);
         return std::vector<CKlvElement*>{};
     },
     0, 4, 0, 0, {{{5, 0}, 4}, {{-5, 0}, 2}, {{15, 0}, 2}}},
    {"OneCircleDrawnTwiceStaysWhole",
     [](ListBuilder& f) {
         // Left for the removal of repeated closed elements.
         return std::vector<CKlvElement*>{f.Circle(0, 0, 5), f.Circle(0, 0, 5)};
     },
     0, 0, 2, 0, {}},
    {"CircleTouchingACircleAndCrossedByALineKeepsItsCuts",
     [](ListBuilder& f) {
         f.Circle(0, 0, 5);
         f.Circle(10, 0, 5);
         // The line gives the second circle cuts at (10, 5) and (10, -5) beside the touch at (5,
         // 0), so it needs no cut across at (15, 0). The first circle has only the touch and is
         // halved at (-5, 0): two arcs and three make five.
         f.Line(10, -10, 10, 10);
         return std::vector<CKlvElement*>{};
     },
     // The crossed circle is cut where the line crosses it and where it
     // touches the other: three arcs.
     3, 5, 0, 0, {{{5, 0}, 4}, {{-5, 0}, 2}, {{10, 5}, 4}, {{10, -5}, 4}}},
    {"OverlappingCollinearLinesCutEachOtherAtTheirEnds",
     [](ListBuilder& f) {
         f.Line(0, 0, 10, 0);
         // The stretch from 5 to 10 is there twice afterwards. At (5, 0) meet the end of the first
         // piece and the starts of both middle pieces, hence three; (10, 0) is its mirror image.
         f.Line(5, 0, 15, 0);
         return std::vector<CKlvElement*>{};
     },
     4, 0, 0, 0, {{{5, 0}, 3}, {{10, 0}, 3}}},
    {"SplineCrossingALine",
     [](ListBuilder& f) {
         f.Entity(CurvedSpline());
         // Two crossings cut each element in three. Their coordinates are no round numbers, so the
         // joints are left to SplineCrossingsAreOnTheLine.
         f.Line(0, 2, 10, 2);
         return std::vector<CKlvElement*>{};
     },
     3, 0, 0, 3, {}},
    {"LinePassingACrossingOfTwoOthersIsCutThere",
     [](ListBuilder& f) {
         f.Line(0, 0, 10, 10);
         f.Line(0, 10, 10, 0);
         // The third line is cut at x = 4.995, 5 and 5.005, which gives four pieces; each diagonal
         // has two cuts and gives three, ten in all. The cut at x = 5 comes from the crossing
         // 0.005 below, which is not on the line.
         f.Line(0, 5.005, 10, 5.005);
         return std::vector<CKlvElement*>{};
     },
     // Each diagonal at the crossing and at the third line, which is also
     // cut right above the crossing.
     10, 0, 0, 0, {{{5, 5}, 4}, {{5, 5.005}, 2}, {{5.005, 5.005}, 4}, {{4.995, 5.005}, 4}}},
    {"FarApartNothingIsCut",
     [](ListBuilder& f) {
         return std::vector<CKlvElement*>{f.Line(0, 0, 1, 0), f.Circle(5, 5, 1), f.Arc(10, 0, 1, 0, 1)};
     },
     1, 1, 1, 0, {}},
};

TEST_P(MeetTableTest, CutsWhereElementsMeet)
{
    ListBuilder f = Builder();
    const std::vector<int32_t> whole = Ids(GetParam().make(f));
    // Measured on the uncut list; pieces that overlap or leave a gap would show as a difference
    // even when the counts are right.
    const double lengthBefore = TotalLength();

    EXPECT_EQ(SnapAndSplitElements(m_List), RESULT_OK);

    EXPECT_EQ(CountOf(ELEMENT_LINE), GetParam().lines);
    EXPECT_EQ(CountOf(ELEMENT_ARC), GetParam().arcs);
    EXPECT_EQ(CountOf(ELEMENT_CIRCLE), GetParam().circles);
    EXPECT_EQ(CountOf(ELEMENT_SPLINE), GetParam().splines);
    for (int32_t id : whole)
        EXPECT_TRUE(Holds(id)) << id;
    for (const auto& joint : GetParam().joints)
        EXPECT_EQ(EndsAt(joint.first), joint.second) << joint.first.x << ", " << joint.first.y;
    EXPECT_NEAR(TotalLength(), lengthBefore, 1e-6);
    for (const CKlvElement* element : m_List) {
        EXPECT_TRUE(element->IsValid());
        // A cut waits in m_SplitParams until its element is split. One left behind would belong to
        // a list that has already been cut.
        EXPECT_TRUE(element->m_SplitParams.empty());
    }
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Figures, MeetTableTest, ::testing::ValuesIn(kMeetCases),
                         [](const ::testing::TestParamInfo<MeetCase>& info) { return info.param.name; });

TEST_F(SnapAndSplitTest, SplineCrossingsAreOnTheLine)
{
    ListBuilder f = Builder();
    CKlvElement* spline = f.Entity(CurvedSpline());
    CKlvElement* line = f.Line(0, 2, 10, 2);
    // The crossings as the geometry library finds them.
    const AcGeCurveCurveInt2d crossings(*spline->GetCurve(), *line->GetCurve());
    ASSERT_EQ(crossings.numIntPoints(), 2);
    const AcGePoint2d first = crossings.intPoint(0);
    const AcGePoint2d second = crossings.intPoint(1);

    ASSERT_EQ(SnapAndSplitElements(m_List), RESULT_OK);
    EXPECT_EQ(EndsAt(first, 1e-6), 4u);
    EXPECT_EQ(EndsAt(second, 1e-6), 4u);
}

TEST_F(SnapAndSplitTest, LineEndNearASplineSplitsTheSplineAtItsClosestPoint)
{
    ListBuilder f = Builder();
    CKlvElement* spline = f.Entity(CurvedSpline());
    const int32_t line = f.Line(5, 5.005, 5, 10)->m_Id;
    // Read before the call, as the spline does not outlive its cut.
    const AcGePoint2d foot = spline->GetCurve()->closestPointTo(AcGePoint2d(5, 5.005));

    ASSERT_EQ(SnapAndSplitElements(m_List), RESULT_OK);
    // The spline alone is cut. The line keeps its id and its end at (5, 5.005), so the two ends
    // counted at the foot point are those of the spline's pieces.
    EXPECT_EQ(CountOf(ELEMENT_SPLINE), 2u);
    EXPECT_TRUE(Holds(line));
    // Within the bisection's bracket of the true foot point.
    EXPECT_EQ(EndsAt(foot, 1e-4), 2u);
}

TEST_F(SnapAndSplitTest, GridOfCrossingLinesCutsEveryLineAtEveryCrossing)
{
    ListBuilder f = Builder();
    const int n = 5;
    for (int i = 1; i <= n; ++i) {
        // The lines run from 0 to 12 and cross at 2, 4, 6, 8 and 10, so no crossing falls on an
        // end. Five cuts give six pieces, and ten lines give 60, which is 2n(n + 1).
        f.Line(0, 2 * i, 2 * n + 2, 2 * i);
        f.Line(2 * i, 0, 2 * i, 2 * n + 2);
    }
    ASSERT_EQ(SnapAndSplitElements(m_List), RESULT_OK);
    EXPECT_EQ(m_List.size(), static_cast<size_t>(2 * n * (n + 1)));
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            EXPECT_EQ(EndsAt(AcGePoint2d(2 * i, 2 * j)), 4u) << i << ", " << j;
}

TEST_F(SnapAndSplitTest, StarOfLinesThroughOnePointIsCutOnceEachAtThatPoint)
{
    ListBuilder f = Builder();
    // The 300 lines form 44850 pairs that all meet at the origin. Each line receives 299 crossings
    // that differ by rounding at most, and they must come down to one cut; otherwise tiny pieces
    // would push the count above 600.
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        // The shift of 0.37 keeps every line off the horizontal and the vertical, so none gets by
        // on exact zeros.
        const double a = kPi * (i + 0.37) / n;
        f.Line(10 * std::cos(a), 10 * std::sin(a), -10 * std::cos(a), -10 * std::sin(a));
    }
    ASSERT_EQ(SnapAndSplitElements(m_List), RESULT_OK);
    EXPECT_EQ(m_List.size(), static_cast<size_t>(2 * n));
    EXPECT_EQ(EndsAt(AcGePoint2d(0, 0), 1e-9), static_cast<size_t>(2 * n));
    EXPECT_NEAR(TotalLength(), 20.0 * n, 1e-6);
}

TEST_F(SnapAndSplitTest, UntouchedElementsKeepTheirPlacePiecesFollowAndPointsComeLast)
{
    ListBuilder f = Builder();
    const int32_t crossed = f.Line(0, 0, 10, 0)->m_Id;
    CKlvElement* far = f.Line(50, 50, 60, 50);
    CKlvElement* point = f.Point(2, 0.009);   // within m_MainFuzz: cuts the line
    const int32_t crossing = f.Line(5, -5, 5, 5)->m_Id;
    CKlvElement* lone = f.Point(70, 70);
    CKlvElement* last = f.Circle(30, 30, 1);

    ASSERT_EQ(SnapAndSplitElements(m_List), RESULT_OK);
    const std::vector<CKlvElement*> after = Contents();
    // The first line is cut at x = 2 and x = 5 into three, the second into two; with the four
    // elements left whole that makes nine.
    ASSERT_EQ(after.size(), 9u);
    EXPECT_FALSE(Holds(crossed));
    EXPECT_FALSE(Holds(crossing));
    // These pointers may be compared because untouched elements are kept, not copied. The five
    // pieces stand between them and the points.
    EXPECT_EQ(std::vector<CKlvElement*>(after.begin(), after.begin() + 2), (std::vector<CKlvElement*>{far, last}));
    EXPECT_EQ(std::vector<CKlvElement*>(after.end() - 2, after.end()), (std::vector<CKlvElement*>{point, lone}));
    ExpectNear(*point->GetPointPtr(), AcGePoint2d(2, 0.009), 1e-15);
    // The cut is at the foot point on the line, while the point element itself stays at height
    // 0.009.
    EXPECT_EQ(EndsAt(AcGePoint2d(2, 0)), 2u);
    EXPECT_EQ(EndsAt(AcGePoint2d(5, 0)), 4u);
}

TEST_F(SnapAndSplitTest, PointElementsNearACircleCutItAtTheirFootPoints)
{
    ListBuilder f = Builder();
    const int32_t circle = f.Circle(0, 0, 5)->m_Id;
    // The first two points are close enough, the third is 0.02 away. Two cuts therefore open the
    // circle into two arcs; a single one would have left it whole.
    f.Point(5.009, 0);
    f.Point(-5, -0.005);
    f.Point(0, 5.02);   // beyond m_MainFuzz
    ASSERT_EQ(SnapAndSplitElements(m_List), RESULT_OK);
    EXPECT_FALSE(Holds(circle));
    EXPECT_EQ(CountOf(ELEMENT_ARC), 2u);
    EXPECT_EQ(CountOf(ELEMENT_POINT), 3u);
    EXPECT_EQ(EndsAt(AcGePoint2d(5, 0)), 2u);
    EXPECT_NEAR(TotalLength(), 2 * kPi * 5, 1e-6);
}

TEST_F(SnapAndSplitTest, ListOfPointsOnlyOrNothingIsLeftAlone)
{
    // The empty list has to be tried first, before the builder adds the points to the same list.
    EXPECT_EQ(SnapAndSplitElements(m_List), RESULT_FAIL);
    EXPECT_TRUE(m_List.empty());
    ListBuilder f = Builder();
    // Two of the points are only 0.001 apart: points do not act on each other, and without a curve
    // the list keeps its content and order.
    const std::vector<CKlvElement*> points{f.Point(0, 0), f.Point(0, 0.001), f.Point(5, 5)};
    EXPECT_EQ(SnapAndSplitElements(m_List), RESULT_FAIL);
    EXPECT_EQ(Contents(), points);
}

TEST_F(SnapAndSplitTest, ElementsThatAreNotNumbersTakeNoPart)
{
    ListBuilder f = Builder();
    f.Line(0, 0, 10, 0);
    f.Line(5, -5, 5, 5);
    const int32_t nanLine = f.Line(kNaN, 0, 5, 0)->m_Id;
    const int32_t nanPoint = f.Point(kNaN, kNaN)->m_Id;
    // Its start is a proper point, but one coordinate that is not a number is enough to keep the
    // whole element out.
    const int32_t nanEnd = f.Line(3, 3, kNaN, 3)->m_Id;
    ASSERT_EQ(SnapAndSplitElements(m_List), RESULT_OK);
    EXPECT_TRUE(Holds(nanLine));
    EXPECT_TRUE(Holds(nanPoint));
    EXPECT_TRUE(Holds(nanEnd));
    // Four pieces of the crossing and the three elements left as they were.
    EXPECT_EQ(m_List.size(), 7u);
    EXPECT_EQ(EndsAt(AcGePoint2d(5, 0)), 4u);
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

TEST_F(SnapAndSplitTest, ToleranceThatIsNotANumberStillCutsCrossings)
{
    // Every comparison with this value is false, so nothing counts as near. The line end and the
    // point 0.001 above the first line give no cut, while the true crossing at (5, 0) still gives
    // its four pieces; with the two others that makes six.
    g_RunParameters.m_MainFuzz = kNaN;
    ListBuilder f = Builder();
    f.Line(0, 0, 10, 0);
    f.Line(5, -5, 5, 5);
    const int32_t near = f.Line(2, 0.001, 2, 4)->m_Id;
    f.Point(8, 0.001);
    ASSERT_EQ(SnapAndSplitElements(m_List), RESULT_OK);
    EXPECT_TRUE(Holds(near));
    EXPECT_EQ(m_List.size(), 6u);
    EXPECT_EQ(EndsAt(AcGePoint2d(5, 0)), 4u);
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

TEST_F(SnapAndSplitTest, CancelThrowsAndLeavesNoStoredCut)
{
    ListBuilder f = Builder();
    const int32_t a = f.Line(0, 0, 10, 0)->m_Id;
    const int32_t b = f.Line(5, -5, 5, 5)->m_Id;
    f.Point(2, 0.001);
    // Raised only after the list is built, so the call finds the cancel waiting and must leave
    // both lines uncut.
    g_AbortFlag = true;
    EXPECT_EQ(ThrownCode([this] { SnapAndSplitElements(m_List); }), ABORT_CODE);
    EXPECT_TRUE(Holds(a));
    EXPECT_TRUE(Holds(b));
    for (const CKlvElement* element : m_List)
        EXPECT_TRUE(element->m_SplitParams.empty());
}

// A cancel that arrives while the pairs are met: an arc that closes on itself
// says so to the debugger as soon as it is asked, and that sets the flag.
TEST_F(SnapAndSplitTest, CancelWhileMeetingPairsDestroysThePointsAndForgetsTheCuts)
{
    ListBuilder f = Builder();
    f.Line(0, 0, 10, 0);
    f.Line(5, -5, 5, 5);
    f.Point(2, 0.001);
    f.Point(40, 40);
    // A full turn held as an arc, not as a circle, is what draws the debug message; the line after
    // it runs through the arc and makes the two a pair to be met.
    f.Append(CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(20, 0), 1, 0, GetTwoPi()), ELEMENT_ARC));
    f.Line(15, 0, 25, 0);
    cadhost::SetDebugEcho([](const std::wstring& text) {
        if (text.find(L"ARC_WRONG") != std::wstring::npos)
            g_AbortFlag = true;
    });
    const int code = ThrownCode([this] { SnapAndSplitElements(m_List); });
    // The echo outlives the test body, so it is taken off before the checks; left in place it
    // could raise the flag again.
    cadhost::SetDebugEcho(nullptr);
    EXPECT_EQ(code, ABORT_CODE);
    // The three lines and the arc remain. The points are out of the list while pairs are met and
    // are destroyed when the cancel comes.
    EXPECT_EQ(m_List.size(), 4u);
    EXPECT_EQ(CountOf(ELEMENT_POINT), 0u);
    for (const CKlvElement* element : m_List)
        EXPECT_TRUE(element->m_SplitParams.empty());
}

}  // namespace
