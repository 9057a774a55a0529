/*
 * Checks the removal of point elements that lie within a radius of an end of another element or of
 * an earlier point. CollectDuplicateEndPoints flags such ends in a set without touching the list,
 * and RemoveDuplicatePointElements leaves the list without the flagged points and with the
 * remaining ones behind the curves. Ends of curves can be flagged too, but the curves stay. An end
 * that is itself flagged flags no other, so the result depends on list order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "first_pass_fixture.h"
#include "engine/passes/FirstPassDuplicatePoints.h"
#include "frame/ResultCodes.h"

namespace {

class DuplicatePointsTest : public FirstPassTest {
protected:
    void SetUp() override
    {
        // Runs first so that the tolerances set below are the ones in force.
        FirstPassTest::SetUp();
        // Powers of two keep the grid's moves exact, so that distances at
        // the radius (0.75) stay at it.
        g_RunParameters.m_ElementalFuzz = 0.25;
        g_RunParameters.m_GridMargin = 0.25;
    }
};

struct DuplicateCase {
    const char* name;
    // Makes the list; returns the elements expected to stay, in order.
    std::vector<CKlvElement*> (*make)(ListBuilder& f);
};

class DuplicateTableTest : public DuplicatePointsTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateTableTest, KeepsTheExpectedElements)
{
    ListBuilder builder = Builder();
    const std::vector<CKlvElement*> expected = GetParam().make(builder);
    RemoveDuplicatePointElements(m_List);
    // Comparing addresses in order checks both which elements stay and where they stand.
    EXPECT_EQ(Contents(), expected);
}

const DuplicateCase kDuplicateCases[] = {
    {"TwoPointsAtOnePlaceKeepTheEarlier",
     [](ListBuilder& f) {
         CKlvElement* a = f.Point(1, 1);
         f.Point(1, 1);
         return std::vector<CKlvElement*>{a};
     }},
    {"PointNearTheEndOfALoneLineGoes",
     [](ListBuilder& f) {
         CKlvElement* line = f.Line(0, 0, 4, 0);
         // Lies 0.5 from the line's end at (4, 0), inside the radius of 0.75.
         f.Point(4.5, 0);
         return std::vector<CKlvElement*>{line};
     }},
    {"PointAtExactlyTheRadiusGoes",
     [](ListBuilder& f) {
         CKlvElement* line = f.Line(0, 0, 4, 0);
         // 4.75 - 4 is exactly 0.75 in binary, so this shows that the radius itself still counts
         // as near.
         f.Point(4.75, 0);
         return std::vector<CKlvElement*>{line};
     }},
    {"PointBeyondTheRadiusStays",
     [](ListBuilder& f) {
         CKlvElement* line = f.Line(0, 0, 4, 0);
         // At a distance of 0.875 the point is just outside.
         CKlvElement* point = f.Point(4.875, 0);
         return std::vector<CKlvElement*>{line, point};
     }},
    {"PointAtTheMiddleOfALineStays",
     [](ListBuilder& f) {
         CKlvElement* line = f.Line(0, 0, 4, 0);
         // Only ends count: the point lies on the line but 2 away from both of them.
         CKlvElement* point = f.Point(2, 0);
         return std::vector<CKlvElement*>{line, point};
     }},
    {"PointOnACircleStays",
     [](ListBuilder& f) {
         CKlvElement* circle = f.Circle(0, 0, 2);
         // Lies on the outline at angle 0, yet the circle has no open end there to flag it.
         CKlvElement* point = f.Point(2, 0);
         return std::vector<CKlvElement*>{circle, point};
     }},
    {"PointAtTheEndOfAnArcGoes",
     [](ListBuilder& f) {
         CKlvElement* arc = f.Arc(0, 0, 2, 0, kPi / 2);
         // The arc ends at (0, 2), so the point is 0.125 away from it.
         f.Point(0.125, 2);
         return std::vector<CKlvElement*>{arc};
     }},
    {"PointNearAFlaggedEndButNotTheEarlierEndStays",
     [](ListBuilder& f) {
         // The second line's start is flagged by the first line's end and
         // flags nothing itself.
         CKlvElement* a = f.Line(0, 0, 4, 0);
         CKlvElement* b = f.Line(4.5, 0, 8, 0);
         // It is 0.625 from the second line's start, which is flagged and so has no effect, and
         // 1.125 from the first line's end, which is too far.
         CKlvElement* point = f.Point(5.125, 0);
         return std::vector<CKlvElement*>{a, b, point};
     }},
    {"ChainOfThreePointsLosesTheMiddle",
     [](ListBuilder& f) {
         CKlvElement* a = f.Point(0, 0);
         // Flagged by the point at 0, and therefore unable to flag the one at 1. That one is 1.0
         // from the first point and stays.
         f.Point(0.5, 0);
         CKlvElement* c = f.Point(1, 0);
         return std::vector<CKlvElement*>{a, c};
     }},
    {"LinesSharingEndsAllStay",
     [](ListBuilder& f) {
         CKlvElement* a = f.Line(0, 0, 4, 0);
         CKlvElement* b = f.Line(4, 0, 4, 4);
         // Closes the triangle, so that all three corners are shared; the flagged ends still cost
         // no line.
         CKlvElement* c = f.Line(4, 4, 0, 0);
         return std::vector<CKlvElement*>{a, b, c};
     }},
    {"PointsMoveBehindTheCurves",
     [](ListBuilder& f) {
         // Made before the line but expected after it.
         CKlvElement* point = f.Point(10, 10);
         CKlvElement* line = f.Line(0, 0, 4, 0);
         return std::vector<CKlvElement*>{line, point};
     }},
    {"PointOfALineShorterThanTheRadiusAtItsEndGoes",
     [](ListBuilder& f) {
         // Both ends of the short line are one element: neither flags the other.
         CKlvElement* line = f.Line(0, 0, 0.5, 0);
         f.Point(0.5, 0);
         return std::vector<CKlvElement*>{line};
     }},
    {"EmptyListStaysEmpty", [](ListBuilder&) { return std::vector<CKlvElement*>{}; }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DuplicateTableTest, ::testing::ValuesIn(kDuplicateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DuplicatePointsTest, CollectNamesEveryFlaggedEndByElementAndCode)
{
    ListBuilder f = Builder();
    CKlvElement* a = f.Line(0, 0, 4, 0);
    CKlvElement* b = f.Line(4, 0, 4, 4);
    f.Circle(9, 9, 1);
    // Lies 0.5 from the first line's start at (0, 0), so the point is flagged and not the line's
    // end, which comes earlier.
    CKlvElement* point = f.Point(0, 0.5);
    DuplicateEndSet found;
    // Two lines, one circle and one point: seven ends looked for, two found.
    EXPECT_EQ(CollectDuplicateEndPoints(m_List, 0.75, found), 7 - 2);
    std::vector<std::pair<CKlvElement*, signed char>> named;
    // The set holds list iterators, so one dereference gives the element pointer.
    for (const ElementEnd& end : found)
        named.emplace_back(*end.first, end.second);
    // The second line's start falls on the first line's end. The comparison also fixes the order
    // in which the set is walked: list order here.
    const std::vector<std::pair<CKlvElement*, signed char>> expected{{b, END_CODE_START}, {point, END_CODE_POINT}};
    EXPECT_EQ(named, expected);
    EXPECT_EQ(m_List.size(), 4u);
    EXPECT_EQ(m_List.front(), a);
}

TEST_F(DuplicatePointsTest, RadiusThatIsNoNumberFindsNothing)
{
    ListBuilder f = Builder();
    f.Point(1, 1);
    f.Point(1, 1);
    DuplicateEndSet found;
    // Two points at one place would be found with a usable radius. With NaN or a negative one
    // neither is flagged, so the result is 2 - 0 = 2 and no message box appears.
    EXPECT_EQ(CollectDuplicateEndPoints(m_List, kNaN, found), 2);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(CollectDuplicateEndPoints(m_List, -1.0, found), 2);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(cadhost::ShownBoxes().empty());
}

TEST_F(DuplicatePointsTest, CancelDestroysTheWorkItem)
{
    ListBuilder f = Builder();
    f.Line(0, 0, 4, 0);
    f.Point(4, 0);
    g_AbortFlag = true;
    EXPECT_EQ(ThrownCode([this] { RemoveDuplicatePointElements(m_List); }), ABORT_CODE);
    // The line goes as well, though a finished run would have removed just the point: after a
    // cancel no element of the list may be used.
    EXPECT_TRUE(m_List.empty());
}

}  // namespace
