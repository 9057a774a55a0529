/*
 * Checks what happens to the closed elements of a work item: MoveClosedElements takes them out of
 * m_List and puts them at the end of m_Closed, and RemoveDuplicateClosedElements drops from a list
 * those whose samples repeat an earlier element's. The duplicate cases form a table in which a
 * case builds m_Closed through the fixture and names the positions that must survive. Lists are
 * compared by element address, so a test sees which of two equal shapes stayed and not just how
 * many. The cancel test sets g_AbortFlag and expects a thrown int and an unchanged list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "closed_elements_fixture.h"
#include "engine/passes/ClosedElements.h"
#include "engine/element/Samplers.h"
#include "frame/ResultCodes.h"

namespace {

TEST_F(ClosedListTest, MovingSetsApartTheClosedElementsInListOrder)
{
    // Already in the target list before the move: it must stay in front, since moved elements are
    // appended and nothing there is replaced.
    CKlvElement* ahead = Circle(m_Closed, 50, 50, 1);
    CKlvElement* line = Line(m_List, 0, 0, 1, 0);
    CKlvElement* circle = Circle(m_List, 0, 0, 2);
    CKlvElement* arc = Arc(m_List, 0, 0, 1, 0, kPi);
    CKlvElement* ellipse = Ellipse(m_List, 5, 5, 3, 0.5);
    CKlvElement* spline = Entity(m_List, SplineThrough({{0, 0}, {5, 5}, {10, 0}, {0, 0}}));
    CKlvElement* open = Entity(m_List, CurvedSpline());
    // A sweep of exactly 2 pi counts as closed, while one 1e-6 short of it stays open, so the
    // closed test must be finer than a gap of that size.
    CKlvElement* fullArc = CurveArc(m_List, 1, 2 * kPi);
    CKlvElement* gapArc = CurveArc(m_List, 1, 2 * kPi - 1e-6);

    MoveClosedElements(m_List, m_Closed);
    EXPECT_EQ(Contents(m_Closed), (std::vector<CKlvElement*>{ahead, circle, ellipse, spline, fullArc}));
    EXPECT_EQ(Contents(m_List), (std::vector<CKlvElement*>{line, arc, open, gapArc}));
}

TEST_F(ClosedListTest, MovingWithoutClosedElementsChangesNothing)
{
    Line(m_List, 0, 0, 1, 0);
    Arc(m_List, 0, 0, 1, 0, kPi);
    const std::vector<CKlvElement*> before = Contents(m_List);
    MoveClosedElements(m_List, m_Closed);
    EXPECT_EQ(Contents(m_List), before);
    EXPECT_TRUE(m_Closed.empty());

    // An empty source list is valid input and leaves the target as it was.
    ElementList empty;
    MoveClosedElements(empty, m_Closed);
    EXPECT_TRUE(m_Closed.empty());
}

// A closed list and which of its elements survive the duplicate search.
struct DuplicateCase {
    const char* name;
    // Fills the list under test by calling the fixture's element makers.
    std::function<void(ClosedListTest&, ElementList&)> build;
    // Positions in the list as built, before the removal, in ascending order because survivors
    // keep their order.
    std::vector<size_t> kept;
};

// Found by GoogleTest through argument lookup, so that a failing case prints its name instead of
// the bytes of the struct.
void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }

class DuplicateTest : public ClosedListTest, public ::testing::WithParamInterface<DuplicateCase> {};

const double kFuzz = 1e-5;
// The sides differ in length (4, about 3.16 and about 3.61), so samples spaced evenly along the
// outline would miss the corners. PolygonSamplesAreItsCorners checks that five pieces do hit them.
const std::vector<AcGePoint2d> kPentagon{{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}};

TEST_P(DuplicateTest, KeepsTheFirstOfEveryRepeatedClosedElement)
{
    GetParam().build(*this, m_Closed);
    // Taken before the removal, because the kept positions refer to this state. The pointers are
    // only compared afterwards, never followed.
    const std::vector<CKlvElement*> before = Contents(m_Closed);
    std::vector<CKlvElement*> kept;
    for (size_t i : GetParam().kept)
        kept.push_back(before[i]);

    // The return value is the number removed: three equal circles with {0} kept give 3 - 1 = 2.
    EXPECT_EQ(RemoveDuplicateClosedElements(m_Closed), static_cast<int>(before.size() - kept.size()));
    EXPECT_EQ(Contents(m_Closed), kept);
}

INSTANTIATE_TEST_SUITE_P(
    ClosedLists, DuplicateTest,
    ::testing::Values(
        DuplicateCase{"Empty", [](ClosedListTest&, ElementList&) {}, {}},
        DuplicateCase{"NoClosedElement",
                      [](ClosedListTest& t, ElementList& l) {
                          // Two equal lines both stay, as open elements take no part in the
                          // search.
                          t.Line(l, 0, 0, 1, 0);
                          t.Line(l, 0, 0, 1, 0);
                      },
                      {0, 1}},
        DuplicateCase{"OneCircle", [](ClosedListTest& t, ElementList& l) {
                          t.Circle(l, 0, 0, 2);
                      }, {0}},
        DuplicateCase{"TwoIdenticalCircles",
                      [](ClosedListTest& t, ElementList& l) {
                          t.Circle(l, 0, 0, 2);
                          t.Circle(l, 0, 0, 2);
                      },
                      {0}},
        DuplicateCase{"ThreeIdenticalCircles",
                      [](ClosedListTest& t, ElementList& l) {
                          for (int i = 0; i < 3; ++i)
                              t.Circle(l, 1, 1, 2);
                      },
                      {0}},
        DuplicateCase{"RepeatsOfTwoCirclesInterleaved",
                      [](ClosedListTest& t, ElementList& l) {
                                                    // The repeats are not neighbours: positions 2 and 3
                                                    // repeat 0 and 1, so comparing an element with just
                                                    // the one before it would find nothing.
                                                    t.Circle(l, 0, 0, 2);
                          t.Circle(l, 10, 0, 1);
                          t.Circle(l, 0, 0, 2);
                          t.Circle(l, 10, 0, 1);
                      },
                      {0, 1}},
        DuplicateCase{"ConcentricCirclesOfRadiiTwoFuzzApart",
                      [](ClosedListTest& t, ElementList& l) {
                          t.Circle(l, 0, 0, 2);
                          // Radii 2 and 2.00002 put matching samples 2e-5 apart, which is too far
                          // to be the same.
                          t.Circle(l, 0, 0, 2 + 2 * kFuzz);
                      },
                      {0, 1}},
        DuplicateCase{"CircleShiftedByHalfTheFuzz",
                      [](ClosedListTest& t, ElementList& l) {
                          t.Circle(l, 0, 0, 2);
                          // The shift moves all samples of the second circle by 5e-6, so they
                          // still match the first one's.
                          t.Circle(l, 0.5 * kFuzz, 0, 2);
                      },
                      {0}},
        DuplicateCase{"IdenticalEllipses",
                      [](ClosedListTest& t, ElementList& l) {
                          t.Ellipse(l, 3, 4, 5, 0.4);
                          t.Ellipse(l, 3, 4, 5, 0.4);
                      },
                      {0}},
        DuplicateCase{"IdenticalClosedPolygons",
                      [](ClosedListTest& t, ElementList& l) {
                          t.Polygon(l, kPentagon);
                          t.Polygon(l, kPentagon);
                      },
                      {0}},
        DuplicateCase{"PolygonsSharingFourOfFiveSamples",
                      [](ClosedListTest& t, ElementList& l) {
                          std::vector<AcGePoint2d> moved = kPentagon;
                          // Corner (2, 5) becomes (2.5, 5) and the other four stay equal: one
                          // differing sample is enough to keep both.
                          moved[2].x += 0.5;
                          t.Polygon(l, kPentagon);
                          t.Polygon(l, moved);
                      },
                      {0, 1}},
        // A circle's samples start at angle 0, an arc turned full circle's at its start.
        DuplicateCase{"CircleAndFullArcOfOneStart",
                      [](ClosedListTest& t, ElementList& l) {
                          t.Circle(l, 0, 0, 1);
                          t.CurveArc(l, 1, 2 * kPi);
                      },
                      {0}},
        DuplicateCase{"OpenElementsAreNeverSampled",
                      [](ClosedListTest& t, ElementList& l) {
                          t.Circle(l, 0, 0, 1);
                          // The gap of 0.01 leaves the arc open, so it stays although most of it
                          // covers the circle.
                          t.CurveArc(l, 1, 2 * kPi - 0.01);
                      },
                      {0, 1}}),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) { return std::string(info.param.name); });

TEST_F(ClosedListTest, PolygonSamplesAreItsCorners)
{
    // The duplicate cases above rely on it.
    CKlvElement* polygon = Polygon(m_Closed, kPentagon);
    ASSERT_TRUE(polygon->IsClosed());
    PointList samples;
    SampleElementByCount(*polygon, 5, samples);
    // Five pieces of a closed outline give six samples, the last back at the first corner. Hence
    // the index modulo 5 below, which maps sample 5 to corner 0.
    ASSERT_EQ(samples.size(), 6u);
    size_t i = 0;
    for (const AcGePoint2d& p : samples)
        EXPECT_LT(p.distanceTo(kPentagon[i++ % 5]), 1e-9);
}

TEST_F(ClosedListTest, CancelRemovesNothing)
{
    Circle(m_Closed, 0, 0, 2);
    // Without the cancel this second circle would go, so an unchanged list shows that the abort
    // came before any removal.
    Circle(m_Closed, 0, 0, 2);
    const std::vector<CKlvElement*> before = Contents(m_Closed);
    g_AbortFlag = true;
    EXPECT_THROW(
        {
            try {
                RemoveDuplicateClosedElements(m_Closed);
            } catch (const int& code) {
                // EXPECT_THROW checks just the type, so the value is checked here and the
                // exception passed on to it.
                EXPECT_EQ(code, ABORT_CODE);
                throw;
            }
        },
        int);
    EXPECT_EQ(Contents(m_Closed), before);
}

}  // namespace
