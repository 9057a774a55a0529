/*
 * Tests the removal of repeated elements and two operations on near points that work on grid
 * items. The removal tests build a list, run RemoveRedundantElements and compare the survivors by
 * pointer, so that the first of equal elements has to be the one that stays. The point tests fill
 * a vector of items whose payloads hold iterators into that same list, then pass it to
 * AlignAndCountRedundant or MergeNearPointSets. An element must therefore be in the list before an
 * item names it and stay there while the item is in use. Cancels are produced by raising
 * g_AbortFlag before a call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "entity_elements.h"
#include "engine/element/ElementListOps.h"
#include "engine/element/ElementQueries.h"
#include "engine/passes/RedundantElements.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "ge/acge.h"
#include "win/hostwin.h"

namespace {

// Holds the element list that the tests work on and sets the grid margin, on which the cases at
// exactly the tolerance depend.
class RedundantTest : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        // A margin of a power of two keeps the grid's moves exact, so that
        // distances at the tolerance stay at it.
        g_RunParameters.m_GridMargin = 0.25;
    }
    void TearDown() override
    {
        // The flag is global and would cancel later tests if it stayed up. The elements are then
        // cleared before the base fixture is taken down.
        g_AbortFlag = false;
        ClearElementList(m_List);
        ElementTest::TearDown();
    }
    CKlvElement* Append(CKlvElement* element)
    {
        m_List.push_back(element);
        return element;
    }
    // Add puts the entity among the sources, and the element is made from the iterator it returns.
    CKlvElement* AppendEntity(AcRxObject* entity) { return Append(CKlvElement::FromEntity(Add(entity))); }
    CKlvElement* Line(AcGePoint2d a, AcGePoint2d b) { return Append(CKlvElement::FromPoints({a, b})); }
    std::vector<CKlvElement*> Contents() const { return std::vector<CKlvElement*>(m_List.begin(), m_List.end()); }

    ElementList m_List;
};

// Appends elements to the list of a case.
struct ListBuilder {
    CKlvElement* Append(CKlvElement* element)
    {
        list.push_back(element);
        return element;
    }
    CKlvElement* L(double x1, double y1, double x2, double y2)
    {
        return Append(CKlvElement::FromPoints({AcGePoint2d(x1, y1), AcGePoint2d(x2, y2)}));
    }
    // Three points make an arc through the middle one, where two make a line. The order of the
    // points gives the direction of travel.
    CKlvElement* ArcThrough(AcGePoint2d a, AcGePoint2d b, AcGePoint2d c)
    {
        return Append(CKlvElement::FromPoints({a, b, c}));
    }
    CKlvElement* Entity(AcRxObject* entity) { return Append(CKlvElement::FromEntity(add(entity))); }
    CKlvElement* Point(double x, double y) { return Append(CKlvElement::FromPoint(AcGePoint2d(x, y))); }

    // Refers to the fixture's own list, so what a case appends is cleared at the fixture's
    // tear-down.
    ElementList& list;
    // Bound to the fixture's Add. The makers in the table capture nothing and could not reach the
    // fixture otherwise.
    std::function<SourceList::iterator(AcRxObject*)> add;
};

// One list with the elements that should survive it. The tolerance belongs to the row because some
// rows need distances that equal it exactly.
struct RemovalCase {
    const char* name;
    double tolerance;
    // Makes the list; returns the elements expected to stay, in order.
    std::vector<CKlvElement*> (*make)(ListBuilder& f);
};

class RemovalTableTest : public RedundantTest, public ::testing::WithParamInterface<RemovalCase> {};

// Taken together, the rows say that two elements repeat each other when they are of the same shape
// with both ends, in either order, closer than the tolerance and their middles no farther apart
// than it.
const RemovalCase kRemovalCases[] = {
    {"IdenticalLinesKeepTheFirst", 1e-3,
         [](ListBuilder& f) {
             CKlvElement* a = f.L(0, 0, 4, 0);
             f.L(0, 0, 4, 0);
             return std::vector<CKlvElement*>{a};
         }},
    {"AReversedLineRepeatsIt", 1e-3,
         [](ListBuilder& f) {
             CKlvElement* a = f.L(0, 0, 4, 0);
             f.L(4, 0, 0, 0);
             return std::vector<CKlvElement*>{a};
         }},
    {"ALineAndAnArcOnTheSameEndsBothStay", 1e-3,
         [](ListBuilder& f) {
             // Ends alone do not decide: they coincide here, but the middles (2, 0) and (2, 1) are
             // one unit apart, far beyond 1e-3.
             CKlvElement* a = f.L(0, 0, 4, 0);
             CKlvElement* b = f.ArcThrough({0, 0}, {2, 1}, {4, 0});
             return std::vector<CKlvElement*>{a, b};
         }},
    {"AnArcTraversedTheOtherWayRepeatsIt", 1e-3,
         [](ListBuilder& f) {
             CKlvElement* a = f.ArcThrough({0, 0}, {2, 1}, {4, 0});
             f.ArcThrough({4, 0}, {2, 1}, {0, 0});
             return std::vector<CKlvElement*>{a};
         }},
    {"EndsApartByExactlyTheToleranceStay", 0.5,
         [](ListBuilder& f) {
             // 0.5 is exact in binary, so the ends are apart by the tolerance itself. The
             // comparison of ends is strict and both lines stay.
             CKlvElement* a = f.L(0, 0, 4, 0);
             CKlvElement* b = f.L(0, 0.5, 4, 0.5);
             return std::vector<CKlvElement*>{a, b};
         }},
    {"MiddlesApartByExactlyTheToleranceAreFound", 1.0,
         [](ListBuilder& f) {
             // The arc's middle point is (2, 1), the line's (2, 0).
             CKlvElement* a = f.L(0, 0, 4, 0);
             // The radius 2.5 with offsets 2 and 1.5 puts the ends on (4, 0) and (0, 0), the
             // line's ends in reverse, and the top at -1.5 + 2.5 = 1. The middles are thus exactly
             // the tolerance apart, which still counts as a repeat, unlike for ends.
             f.Entity(new AcDbArc(AcGePoint3d(2, -1.5, 0), 2.5, std::atan2(1.5, 2.0), std::atan2(1.5, -2.0)));
             return std::vector<CKlvElement*>{a};
         }},
    {"AChainLosesEverySecondElement", 1e-3,
         [](ListBuilder& f) {
             CKlvElement* a = f.L(0, 0, 4, 0);
             f.L(0, 0.0006, 4, 0.0006);
             CKlvElement* c = f.L(0, 0.0012, 4, 0.0012);
             f.L(0, 0.0018, 4, 0.0018);
             return std::vector<CKlvElement*>{a, c};
         }},
    {"EntitiesRepeatedInTheDrawing", 1e-3,
         [](ListBuilder& f) {
             CKlvElement* arc = f.Entity(new AcDbArc(AcGePoint3d(1, 1, 0), 2.0, 0.3, 2.0));
             CKlvElement* circle = f.Entity(new AcDbCircle(AcGePoint3d(9, 9, 0), AcGeVector3d::kZAxis, 1.0));
             f.Entity(new AcDbArc(AcGePoint3d(1, 1, 0), 2.0, 0.3, 2.0));
             f.Entity(new AcDbCircle(AcGePoint3d(9, 9, 0), AcGeVector3d::kZAxis, 1.0));
             // Ending at 2.1 instead of 2.0 moves the end by about 0.2 at radius 2, so this arc is
             // no repeat although it shares centre, radius and start.
             CKlvElement* other = f.Entity(new AcDbArc(AcGePoint3d(1, 1, 0), 2.0, 0.3, 2.1));
             return std::vector<CKlvElement*>{arc, circle, other};
         }},
    {"PointElementsAreNeitherComparedNorRemoved", 1e-3,
         [](ListBuilder& f) {
             // The two points coincide and still stay, while the repeated line behind them goes:
             // points in the list do not stop the comparison of the rest.
             CKlvElement* p = f.Point(1, 1);
             CKlvElement* q = f.Point(1, 1);
             CKlvElement* a = f.L(0, 0, 4, 0);
             f.L(0, 0, 4, 0);
             return std::vector<CKlvElement*>{p, q, a};
         }},
    {"OnlyPointElements", 1e-3,
         [](ListBuilder& f) {
             CKlvElement* p = f.Point(1, 1);
             CKlvElement* q = f.Point(1, 1);
             return std::vector<CKlvElement*>{p, q};
         }},
    {"AToleranceThatIsNotANumberRemovesNothing", std::numeric_limits<double>::quiet_NaN(),
         [](ListBuilder& f) {
             // A comparison with a value that is not a number is false, so not even identical
             // lines count as near.
             CKlvElement* a = f.L(0, 0, 4, 0);
             CKlvElement* b = f.L(0, 0, 4, 0);
             return std::vector<CKlvElement*>{a, b};
         }},
};


TEST_P(RemovalTableTest, KeepsTheFirstOfEachRepeat)
{
    const RemovalCase& c = GetParam();
    ListBuilder builder{m_List, [this](AcRxObject* entity) { return Add(entity); }};
    const std::vector<CKlvElement*> kept = c.make(builder);
    // Counted after the case has built its list, since the return value must equal the number of
    // elements that went.
    const size_t before = m_List.size();
    EXPECT_EQ(RemoveRedundantElements(m_List, c.tolerance), static_cast<int>(before - kept.size()));
    EXPECT_EQ(Contents(), kept);
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Elements, RemovalTableTest, ::testing::ValuesIn(kRemovalCases),
                         [](const ::testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

TEST_F(RedundantTest, TheArcOfTheExactCaseHasItsMiddleOneUnitAboveTheLine)
{
    // The precondition of MiddlesApartByExactlyTheToleranceAreFound.
    CKlvElement* arc =
        AppendEntity(new AcDbArc(AcGePoint3d(2, -1.5, 0), 2.5, std::atan2(1.5, 2.0), std::atan2(1.5, -2.0)));
    const AcGePoint2d middle = GetMidPoint(*arc);
    // Compared without a margin on purpose. Were rounding to make this slightly more than 1, the
    // table case would no longer be testing a distance equal to its tolerance.
    EXPECT_EQ(middle.distanceTo(AcGePoint2d(2, 0)), 1.0);
}

// The flag is up before the call, yet the repeats found during the first line's visit are removed
// before the cancel is thrown, so the list holds no flagged element afterwards.
TEST_F(RedundantTest, ACancelRemovesTheRepeatsFoundSoFar)
{
    CKlvElement* a = Line({0, 0}, {4, 0});
    Line({0, 0}, {4, 0});
    Line({0, 0}, {4, 0});
    g_AbortFlag = true;
    try {
        RemoveRedundantElements(m_List, 1e-3);
        ADD_FAILURE() << "no cancel";
    } catch (const int& code) {
        EXPECT_EQ(code, ABORT_CODE);
    }
    // The first visit flagged both others.
    EXPECT_EQ(Contents(), std::vector<CKlvElement*>{a});
}

// End-point and split-point items of the elements in the list.
class RedundantPointsTest : public RedundantTest {
protected:
    void AddEnd(const AcGePoint2d& p, CKlvElement* element, bool flag = false)
    {
        GridPoint item;
        item.x = p.x;
        item.y = p.y;
        // The payload is the flag and the element's place in the list. An element that was not
        // appended first would give the list's end here.
        item.payload = EndPointPayload(flag, std::find(m_List.begin(), m_List.end(), element));
        m_Items.push_back(item);
    }
    // An empty vector leaves the payload empty instead of storing an empty set. Set reads both as
    // no elements.
    void AddSplit(const AcGePoint2d& p, std::vector<CKlvElement*> elements)
    {
        GridPoint item;
        item.x = p.x;
        item.y = p.y;
        if (!elements.empty()) {
            SplitPointElements set;
            for (CKlvElement* element : elements)
                set.insert(std::find(m_List.begin(), m_List.end(), element));
            item.payload = set;
        }
        m_Items.push_back(item);
    }
    // The cast throws unless the payload is exactly an EndPointPayload, so this may be asked of
    // end items only.
    bool Flag(size_t i) const { return boost::any_cast<EndPointPayload>(m_Items[i].payload).get<0>(); }
    // Returns the elements in the order the set keeps them, which need not be the order in which
    // they were given to AddSplit.
    std::vector<CKlvElement*> Set(size_t i) const
    {
        std::vector<CKlvElement*> elements;
        if (!m_Items[i].payload.empty())
            for (const ElementList::iterator& e : boost::any_cast<SplitPointElements>(m_Items[i].payload))
                elements.push_back(*e);
        return elements;
    }
    CKlvElement* Point(const AcGePoint2d& p) { return Append(CKlvElement::FromPoint(p)); }
    // A line from p to a point one unit to the right.
    CKlvElement* LineFrom(const AcGePoint2d& p) { return Line(p, AcGePoint2d(p.x + 1, p.y)); }

    GridPointVector m_Items;
};

// Two items in a row, a gap between them and the flags expected afterwards. A null trace means
// that no line with the type trace may appear in the debug log.
struct EndCase {
    const char* name;
    bool firstIsPoint;
    bool secondIsPoint;
    double gap;  // in units of m_ElementalFuzz
    bool firstFlagged;
    bool secondFlagged;
    const wchar_t* trace;
};

class EndTableTest : public RedundantPointsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTableTest, AnEndNearAnEarlierOneIsFlagged)
{
    const EndCase& c = GetParam();
    const AcGePoint2d a(100, 200);
    // With a gap of 0.5 the second end lies half the tolerance to the right of the first. Only the
    // left end of a line becomes an item, so its far end plays no part.
    const AcGePoint2d b(100 + c.gap * g_RunParameters.m_ElementalFuzz, 200);
    AddEnd(a, c.firstIsPoint ? Point(a) : LineFrom(a));
    AddEnd(b, c.secondIsPoint ? Point(b) : LineFrom(b));
    AlignAndCountRedundant(m_Items);
    EXPECT_EQ(Flag(0), c.firstFlagged);
    EXPECT_EQ(Flag(1), c.secondFlagged);
    const std::wstring log = cadhost::DebugLogText();
    if (c.trace)
        EXPECT_NE(log.find(c.trace), std::wstring::npos) << std::string(log.begin(), log.end());
    else
        EXPECT_EQ(log.find(L"---Type"), std::wstring::npos);
}

// A point element flags only points, but a curve's end flags a point element
// near it even when the point comes first.
const EndCase kEndCases[] = {
    {"TwoCurveEnds", false, false, 0.5, false, true, nullptr},
    {"TwoCurveEndsTooFarApart", false, false, 1.5, false, false, nullptr},
    {"PointAfterACurveEnd", false, true, 0.5, false, true, nullptr},
    {"CurveEndAfterAPoint", true, false, 0.5, true, false, L"\n---Type: 0 "},
    {"TwoPoints", true, true, 0.5, false, true, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Ends, EndTableTest, ::testing::ValuesIn(kEndCases),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(RedundantPointsTest, EndsAtTheDistanceOfBothTolerancesStayUnflagged)
{
    // Both tolerances get the same value, so the limit is 0.5 whichever of them decides.
    g_RunParameters.m_ElementalFuzz = 0.5;
    g_RunParameters.m_SubFuzz = 0.5;
    AddEnd({0, 0}, LineFrom({0, 0}));
    AddEnd({0.5, 0}, LineFrom({0.5, 0}));
    // A quarter unit from both others and therefore flagged, which shows that the ends were
    // compared and that only the exact distance 0.5 kept the second one unflagged.
    AddEnd({0.25, 0}, LineFrom({0.25, 0}));
    AlignAndCountRedundant(m_Items);
    EXPECT_FALSE(Flag(1));
    EXPECT_TRUE(Flag(2));
}

TEST_F(RedundantPointsTest, OnlyUnflaggedEndsOfOtherElementsFlag)
{
    // Both ends of a very short element, then an end already flagged before
    // a third one that only it lies near.
    const double f = g_RunParameters.m_ElementalFuzz;
    // Its ends are half the tolerance apart and would flag each other if they belonged to
    // different elements.
    CKlvElement* shortLine = Line({0, 0}, {0.5 * f, 0});
    AddEnd({0, 0}, shortLine);
    AddEnd({0.5 * f, 0}, shortLine);
    // Goes in with its flag set. The next end is 0.8 of the tolerance away and stays unflagged,
    // because a flagged end flags no other.
    AddEnd({10, 0}, LineFrom({10, 0}), true);
    AddEnd({10 + 0.8 * f, 0}, LineFrom({10 + 0.8 * f, 0}));
    AlignAndCountRedundant(m_Items);
    EXPECT_EQ((std::vector<bool>{Flag(0), Flag(1), Flag(2), Flag(3)}), (std::vector<bool>{false, false, true, false}));
}

// The operations move the points for the grid and must move them back. The first two points
// coincide, so an item that gets flagged is covered too.
TEST_F(RedundantPointsTest, ThePointsComeBackToDrawingCoordinates)
{
    const std::vector<AcGePoint2d> points{{1000.125, -30.5}, {1000.125, -30.5}, {-7.3, 12.9}, {55.55, 0.01}};
    for (const AcGePoint2d& p : points)
        AddEnd(p, LineFrom(p));
    AlignAndCountRedundant(m_Items);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(m_Items[i].x, points[i].x, 1e-9);
        EXPECT_NEAR(m_Items[i].y, points[i].y, 1e-9);
    }
    // The same for split points.
    m_Items.clear();
    for (const AcGePoint2d& p : points)
        AddSplit(p, {});
    MergeNearPointSets(m_Items);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(m_Items[i].x, points[i].x, 1e-9);
        EXPECT_NEAR(m_Items[i].y, points[i].y, 1e-9);
    }
}

TEST_F(RedundantPointsTest, PayloadsOfNoEndAreTracedAndPassedOver)
{
    CKlvElement* line = LineFrom({0, 0});
    AddEnd({0, 0}, line);
    GridPoint empty;
    m_Items.push_back(empty);
    GridPoint other;
    // A filled payload of the wrong type is a case apart from an empty one, and the log must show
    // a message for both.
    other.payload = 42;
    m_Items.push_back(other);
    AlignAndCountRedundant(m_Items);
    const std::wstring log = cadhost::DebugLogText();
    EXPECT_NE(log.find(L"\nError 12-12"), std::wstring::npos);
    EXPECT_NE(log.find(L"\nError 12-11"), std::wstring::npos);
    EXPECT_FALSE(Flag(0));
}

TEST_F(RedundantPointsTest, OneItemIsLeftAsItIs)
{
    AddEnd({3, 4}, LineFrom({3, 4}));
    AlignAndCountRedundant(m_Items);
    // Compared exactly: a single item has nothing to be compared with, and its coordinates do not
    // even make the way to the grid and back.
    EXPECT_EQ(m_Items[0].x, 3.0);
    EXPECT_FALSE(Flag(0));
    CKlvElement* line = m_List.back();
    m_Items.clear();
    AddSplit({3, 4}, {line});
    MergeNearPointSets(m_Items);
    EXPECT_EQ(m_Items[0].x, 3.0);
    EXPECT_EQ(Set(0), std::vector<CKlvElement*>{line});
}

// Merging is not passed along. The first item takes over b from 0.75 of the tolerance away; the
// third is 1.5 from the first and only 0.75 from the second, but the second is empty by then, so c
// stays where it is. The item that was empty from the start gives nothing and stays empty.
TEST_F(RedundantPointsTest, SplitPointsMergeIntoTheFirstThatReachesThem)
{
    // B lies within the fuzz of A and of C, C farther from A.
    const double f = g_RunParameters.m_ElementalFuzz;
    CKlvElement* a = LineFrom({0, 0});
    CKlvElement* b = LineFrom({0, 1});
    CKlvElement* c = LineFrom({0, 2});
    CKlvElement* d = LineFrom({0, 3});
    AddSplit({0, 0}, {a, d});
    AddSplit({0.75 * f, 0}, {b});
    AddSplit({1.5 * f, 0}, {c});
    AddSplit({0.1 * f, 0}, {});
    MergeNearPointSets(m_Items);
    EXPECT_EQ(Set(0), (std::vector<CKlvElement*>{a, b, d}));
    EXPECT_TRUE(Set(1).empty());
    EXPECT_EQ(Set(2), std::vector<CKlvElement*>{c});
    EXPECT_TRUE(Set(3).empty());
}

TEST_F(RedundantPointsTest, ACancelEmptiesTheItems)
{
    AddEnd({0, 0}, LineFrom({0, 0}));
    AddEnd({0, 0}, LineFrom({0, 0}));
    g_AbortFlag = true;
    // Both operations have the same signature and the same duty on a cancel: the code is thrown
    // and the items are emptied. Each round works on a fresh copy, since the first would leave
    // nothing for the second.
    for (int (*operation)(GridPointVector&) : {&AlignAndCountRedundant, &MergeNearPointSets}) {
        GridPointVector items = m_Items;
        try {
            operation(items);
            ADD_FAILURE() << "no cancel";
        } catch (const int& code) {
            EXPECT_EQ(code, ABORT_CODE);
        }
        EXPECT_TRUE(items.empty());
    }
}

}  // namespace
