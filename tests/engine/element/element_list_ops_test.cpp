/*
 * Runs the operations that drop, move and destroy elements in a list, and the strict nearness test
 * for two points. The tests fill m_List, call one operation and compare the raw pointers left
 * behind, so it is the identity and order of elements that count, not their coordinates. The
 * cancel tests raise the global abort flag, catch the thrown code and look at the state the
 * interrupted loop left. What is still in the two lists afterwards is destroyed by the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "entity_elements.h"
#include "engine/element/ElementListOps.h"
#include "engine/common/PointNear.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "ge/acge.h"

namespace {

const double kNaN = std::nan("");

// Lists that own their elements, as a stage's lists do; what is left in them
// is destroyed at the end.
class ListOpsTest : public ElementTest {
protected:
    // The flag goes down first, so that one raised by a cancel test cannot reach the clearing
    // below or the next test. The elements go before the base teardown because some were made from
    // entities registered with Add.
    void TearDown() override
    {
        g_AbortFlag = false;
        ClearElementList(m_List);
        ClearElementList(m_Other);
        ElementTest::TearDown();
    }
    // Hands back the pointer it stored, so a test can look for that very element later.
    CKlvElement* Append(ElementList& list, CKlvElement* element)
    {
        list.push_back(element);
        return element;
    }
    CKlvElement* AppendEntity(ElementList& list, AcRxObject* entity)
    {
        return Append(list, CKlvElement::FromEntity(Add(entity)));
    }
    CKlvElement* Line(ElementList& list, double x)
    {
        return Append(list, CKlvElement::FromPoints({AcGePoint2d(x, 0), AcGePoint2d(x, 1)}));
    }
    CKlvElement* Point(ElementList& list, double x) { return Append(list, CKlvElement::FromPoint(AcGePoint2d(x, 5))); }
    // A copy of the pointers in list order: comparing two such vectors checks addresses and
    // sequence without touching the elements.
    static std::vector<CKlvElement*> Contents(const ElementList& list)
    {
        return std::vector<CKlvElement*>(list.begin(), list.end());
    }

    ElementList m_List;
    ElementList m_Other;
};

TEST_F(ListOpsTest, AnEmptyListIsAFailureForRemovingAndMoving)
{
    // Only an empty list fails. A filled list in which nothing matches is a success, as the move
    // of an absent kind further down shows.
    EXPECT_EQ(RemoveInvalidElements(m_List), RESULT_FAIL);
    EXPECT_EQ(MoveElementsOfKind(m_List, ELEMENT_POINT, m_Other), RESULT_FAIL);
}

// Holds a factory instead of an entity, because the table is built before the tests run and each
// run needs an entity of its own.
struct InvalidCase {
    const char* name;
    std::function<AcRxObject*()> make;
};

// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes.
void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }

class RemoveInvalidTest : public ListOpsTest, public ::testing::WithParamInterface<InvalidCase> {};

// Non-finite input and elements that got no geometry of their kind are both
// unusable; the valid ones around them stay in their order.
TEST_P(RemoveInvalidTest, DropsTheElementAndKeepsTheOthersInOrder)
{
    CKlvElement* first = Line(m_List, 0);
    CKlvElement* bad = AppendEntity(m_List, GetParam().make());
    // Guards the premise: if the element were valid, the comparison at the end would blame the
    // removal for a wrong input.
    ASSERT_FALSE(bad->IsValid());
    CKlvElement* point = Point(m_List, 1);
    CKlvElement* arc = AppendEntity(m_List, new AcDbArc(AcGePoint3d(0, 0, 0), 2, 0, 1));
    EXPECT_EQ(RemoveInvalidElements(m_List), RESULT_OK);
    EXPECT_EQ(Contents(m_List), (std::vector<CKlvElement*>{first, point, arc}));
}

// The first three cases carry a NaN or an infinity; the last two are finite but yield no geometry.
// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Elements, RemoveInvalidTest,
    ::testing::Values(
        InvalidCase{"arc_nan_radius", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), kNaN, 0, 1); }},
        InvalidCase{"line_infinite_end",
                    [] { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(HUGE_VAL, 1, 0)); }},
        InvalidCase{"point_nan", [] { return new AcDbPoint(AcGePoint3d(kNaN, 0, 0)); }},
        InvalidCase{"spline_without_control_data", [] { return new AcDbSpline(); }},
        InvalidCase{"unknown_class", [] { return new AcDbText(AcGePoint3d(1, 1, 0), L"x"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListOpsTest, RemovingInvalidElementsDropsEmptyOnesAndNullEntries)
{
    Append(m_List, CKlvElement::FromPoints({}));
    // The removal has to test for null before it asks an entry whether it is valid.
    m_List.push_back(nullptr);
    Append(m_List, CKlvElement::FromPoints({{0, 0}, {kNaN, 1}}));
    CKlvElement* line = Line(m_List, 3);
    EXPECT_EQ(RemoveInvalidElements(m_List), RESULT_OK);
    EXPECT_EQ(Contents(m_List), std::vector<CKlvElement*>{line});
    // A list of only invalid elements ends empty.
    ClearElementList(m_List);
    Append(m_List, CKlvElement::FromPoint(AcGePoint2d(kNaN, 0)));
    EXPECT_EQ(RemoveInvalidElements(m_List), RESULT_OK);
    EXPECT_TRUE(m_List.empty());
}

TEST_F(ListOpsTest, RemovingInvalidElementsStopsAfterTheFirstElementOnCancel)
{
    // Two invalid elements precede the line so that the final size tells when the flag is read: 3
    // would mean before any work, 1 would mean not at all, and 2 means after the first element.
    Append(m_List, CKlvElement::FromPoint(AcGePoint2d(kNaN, 0)));
    Append(m_List, CKlvElement::FromPoint(AcGePoint2d(kNaN, 1)));
    CKlvElement* line = Line(m_List, 0);
    g_AbortFlag = true;
    try {
        RemoveInvalidElements(m_List);
        // Reached only if nothing was thrown; without it a normal return would skip the handler
        // and leave the code unchecked.
        ADD_FAILURE() << "no cancel";
    } catch (const int& code) {
        EXPECT_EQ(code, ABORT_CODE);
    }
    // The first was dealt with, the rest is left as it was.
    ASSERT_EQ(m_List.size(), 2u);
    EXPECT_FALSE(m_List.front()->IsValid());
    EXPECT_EQ(m_List.back(), line);
}

TEST_F(ListOpsTest, MovingElementsOfAKindKeepsTheOrderOfBothLists)
{
    // The target is not empty at the start, which shows that moved elements go behind what it
    // already holds.
    CKlvElement* before = Line(m_Other, 9);
    CKlvElement* l1 = Line(m_List, 0);
    CKlvElement* p1 = Point(m_List, 1);
    CKlvElement* l2 = Line(m_List, 2);
    CKlvElement* p2 = Point(m_List, 3);
    // p2 and p3 are neighbours: a loop that skipped the element after a moved one would leave p3
    // behind.
    CKlvElement* p3 = Point(m_List, 4);
    CKlvElement* circle = AppendEntity(m_List, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
    EXPECT_EQ(MoveElementsOfKind(m_List, ELEMENT_POINT, m_Other), RESULT_OK);
    EXPECT_EQ(Contents(m_List), (std::vector<CKlvElement*>{l1, l2, circle}));
    EXPECT_EQ(Contents(m_Other), (std::vector<CKlvElement*>{before, p1, p2, p3}));
    // Nothing of the kind: nothing moves, still a success.
    EXPECT_EQ(MoveElementsOfKind(m_List, ELEMENT_SPLINE, m_Other), RESULT_OK);
    EXPECT_EQ(m_List.size(), 3u);
    EXPECT_EQ(m_Other.size(), 4u);
}

TEST_F(ListOpsTest, MovingWithinOneListPutsTheKindLastAndEnds)
{
    CKlvElement* p1 = Point(m_List, 0);
    CKlvElement* l1 = Line(m_List, 1);
    CKlvElement* p2 = Point(m_List, 2);
    CKlvElement* l2 = Line(m_List, 3);
    // Source and target are the same list, so moved points land at the end the loop is walking
    // towards. A loop that ran until the current end would meet them again and never finish. Here
    // p1 l1 p2 l2 becomes l1 l2 p1 p2.
    EXPECT_EQ(MoveElementsOfKind(m_List, ELEMENT_POINT, m_List), RESULT_OK);
    EXPECT_EQ(Contents(m_List), (std::vector<CKlvElement*>{l1, l2, p1, p2}));
}

TEST_F(ListOpsTest, ACancelWhileMovingDestroysTheWholeTargetList)
{
    Line(m_Other, 9);
    Point(m_List, 0);
    CKlvElement* line = Line(m_List, 1);
    CKlvElement* point = Point(m_List, 2);
    // The first point has already left m_List when the flag is read, so it is destroyed together
    // with the line m_Other held before. The remaining line and point are untouched and still
    // belong to m_List.
    g_AbortFlag = true;
    try {
        MoveElementsOfKind(m_List, ELEMENT_POINT, m_Other);
        ADD_FAILURE() << "no cancel";
    } catch (const int& code) {
        EXPECT_EQ(code, ABORT_CODE);
    }
    EXPECT_TRUE(m_Other.empty());
    EXPECT_EQ(Contents(m_List), (std::vector<CKlvElement*>{line, point}));
}

TEST_F(ListOpsTest, ClearingDestroysEveryElement)
{
    Line(m_List, 0);
    Point(m_List, 1);
    AppendEntity(m_List, new AcDbArc(AcGePoint3d(0, 0, 0), 2, 0, 1));
    ClearElementList(m_List);
    EXPECT_TRUE(m_List.empty());
}

TEST_F(ListOpsTest, APointElementHandsOutItsPointACurveNone)
{
    CKlvElement* point = Point(m_List, 3);
    ASSERT_NE(point->GetPointPtr(), nullptr);
    EXPECT_EQ(*point->GetPointPtr(), AcGePoint2d(3, 5));
    EXPECT_EQ(Line(m_List, 0)->GetPointPtr(), nullptr);
}

struct NearCase {
    double distance;
    double tolerance;
    bool near;
};

class PointNearTest : public ::testing::TestWithParam<NearCase> {};

// Both points have y = 2, so their distance is exactly the difference in x. The swapped call
// checks that the order of the points does not matter.
TEST_P(PointNearTest, IsStrictlyWithinTheTolerance)
{
    const AcGePoint2d a(0, 2);
    const AcGePoint2d b(GetParam().distance, 2);
    EXPECT_EQ(IsPointNear(a, b, GetParam().tolerance), GetParam().near);
    EXPECT_EQ(IsPointNear(b, a, GetParam().tolerance), GetParam().near);
}

// The 0.5 pair can be represented exactly and pins the strict comparison. For the same reason a
// tolerance of 0 rejects even identical points, and a NaN tolerance rejects everything because
// comparisons with NaN are false.
INSTANTIATE_TEST_SUITE_P(Distances, PointNearTest,
                         ::testing::Values(NearCase{0.0, 0.01, true}, NearCase{0.0099, 0.01, true},
                                           NearCase{0.5, 0.5, false}, NearCase{0.02, 0.01, false},
                                           NearCase{0.0, 0.0, false}, NearCase{0.0, kNaN, false}));

}  // namespace
