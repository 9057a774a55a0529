/*
 * Exercises questions asked of single elements, such as whether a parameter is interior or how
 * large the box is, the change of an arc into its circle, and the orderings of elements, points
 * and directions. Many cases feed in values that are not numbers or boxes with swapped corners,
 * because sorting and area code must still give a defined result there. The box tests also read
 * the debug log, so it matters at which point a message first appears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "entity_elements.h"
#include "engine/common/ArcSagitta.h"
#include "engine/element/ElementBoxArea.h"
#include "engine/common/GeomOrder.h"
#include "ge/acge.h"

namespace {

struct InteriorCase {
    const char* name;
    std::function<CKlvElement*()> make;
    // The parameter as lower + offset x m_ParamTol, or as given when `absolute`.
    double offset;
    bool absolute;
    // The expected answer.
    bool interior;
};

void PrintTo(const InteriorCase& c, std::ostream* os) { *os << c.name; }

class InteriorTest : public ElementTest, public ::testing::WithParamInterface<InteriorCase> {};

CKlvElement* LineOfTen() { return CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(10, 0)}); }

TEST_P(InteriorTest, OnlyParametersClearOfTheEndsOfAnOpenElement)
{
    CKlvElement* element = Make(GetParam().make());
    // The lower bound is not added, which works because the relative cases use a line whose
    // parameter starts at 0.
    const double t = GetParam().absolute ? GetParam().offset : GetParam().offset * element->m_ParamTol;
    EXPECT_EQ(element->IsInteriorParam(t), GetParam().interior);
}

// The limit is strict: exactly one tolerance from the start is not interior, two are. A circle has
// no ends, so even its start parameter 0 counts. A point has no curve and no interior, and NaN
// must be turned down as well.
INSTANTIATE_TEST_SUITE_P(Params, InteriorTest, ::testing::Values(
    InteriorCase{"at_tolerance_from_start", LineOfTen, 1, false, false},
    InteriorCase{"past_tolerance_from_start", LineOfTen, 2, false, true},
    InteriorCase{"middle", LineOfTen, 0.5, true, true},
    InteriorCase{"near_end", LineOfTen, 1 - 1e-7, true, false},
    InteriorCase{"nan", LineOfTen, std::nan(""), true, false},
    InteriorCase{"closed_anywhere",
                 [] { return CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(0, 0), 1), ELEMENT_CIRCLE); }, 0,
                 true, true},
    InteriorCase{"point", [] { return CKlvElement::FromPoint(AcGePoint2d(1, 1)); }, 0.5, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementTest, AnArcBecomesTheCircleItLiesOn)
{
    CKlvElement* arc = FromEntity(new AcDbArc(AcGePoint3d(2, 3, 0), 4, 1, 2));
    ASSERT_TRUE(arc->HasSource());
    // Taken before the change, because the conversion keeps the stored length: the circle still
    // reports the arc's own length, not its circumference of 8 pi.
    const double length = arc->GetLength();
    arc->ArcToCircle();
    EXPECT_EQ(arc->GetKind(), ELEMENT_CIRCLE);
    ASSERT_NE(arc->AsCircle(), nullptr);
    EXPECT_EQ(arc->AsCircle()->center(), AcGePoint2d(2, 3));
    EXPECT_EQ(arc->AsCircle()->radius(), 4);
    EXPECT_TRUE(arc->IsClosed());
    // The link to the entity must go, since the drawing still holds an arc and no longer matches
    // the element.
    EXPECT_FALSE(arc->HasSource());
    EXPECT_EQ(arc->GetLength(), length);

    CKlvElement* line = Make(LineOfTen());
    // Kept to show that converting something other than an arc leaves the same curve object in
    // place, not an equal copy.
    const AcGeCurve2d* curve = line->GetCurve();
    line->ArcToCircle();
    EXPECT_EQ(line->GetKind(), ELEMENT_LINE);
    EXPECT_EQ(line->GetCurve(), curve);
    CKlvElement* point = Make(CKlvElement::FromPoint(AcGePoint2d(1, 1)));
    point->ArcToCircle();
    EXPECT_EQ(point->GetKind(), ELEMENT_POINT);
}

TEST_F(ElementTest, BoxAreasAreNeverNegative)
{
    CKlvElement* line = Make(CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(4, 2)}));
    const double f = g_RunParameters.m_ElementalFuzz;
    EXPECT_DOUBLE_EQ(line->GetBoxArea(), 8);
    // The widening adds m_ElementalFuzz on all four sides, so both extents grow by twice that
    // value.
    EXPECT_DOUBLE_EQ(line->GetWidenedBoxArea(), (2 + 2 * f) * (4 + 2 * f));
    // A flat line still has a widened area.
    CKlvElement* flat = Make(LineOfTen());
    EXPECT_EQ(flat->GetBoxArea(), 0);
    EXPECT_GT(flat->GetWidenedBoxArea(), 0);
    // Checked before the box is spoiled, which ties the messages below to the swapped corners.
    EXPECT_TRUE(cadhost::DebugLogText().empty());

    // The x corners are swapped, so the width comes out as -4. The plain area is then -8 and is
    // returned as 8, with a message.
    line->m_BoxMin.set(4, 0);
    line->m_BoxMax.set(0, 2);
    EXPECT_DOUBLE_EQ(line->GetBoxArea(), 8);
    EXPECT_NE(cadhost::DebugLogText().find(L"\n--- Area Error\n--- Type: <0>, Box: (4.000000, 0.000000) : "
                                           L"(0.000000, 2.000000)"),
              std::wstring::npos);
    // Widening the negative width gives -4 + 2f, so the product is negative and its sign is
    // dropped. The result is smaller than for the proper box.
    EXPECT_DOUBLE_EQ(line->GetWidenedBoxArea(), (2 + 2 * f) * (4 - 2 * f));
    // Here the line break comes directly before the text, which tells this message from the
    // earlier one with dashes.
    EXPECT_NE(cadhost::DebugLogText().find(L"\nArea Error"), std::wstring::npos);
}

TEST_F(ElementTest, ElementsSortBySmallerWidenedBoxFirst)
{
    CKlvElement* big = Make(CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(5, 5)}));
    CKlvElement* small = Make(CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(1, 1)}));
    CKlvElement* flat = Make(LineOfTen());
    CKlvElement* broken = Make(CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(2, 2)}));
    // The area is now NaN, and a bare less-than is false for it both ways. The comparison has to
    // give such elements a fixed place, here last, or the sort would have no valid order.
    broken->m_BoxMax.set(std::nan(""), 2);
    ElementList list{broken, big, flat, small};
    list.sort(ElementBoxAreaLess());
    EXPECT_EQ(list, (ElementList{flat, small, big, broken}));
}

TEST_F(ElementTest, SortByBoxAreaKeepsTiesInOrderAndPositionsOnTheirElements)
{
    // Equal areas in both orientations, a flat line, a box not a number.
    std::vector<CKlvElement*> made;
    for (int i = 0; i < 40; ++i) {
        // Widths run through 1, 3, 5, 2, 4, and even and odd elements swap width and height. Each
        // area thus comes up eight times, which gives the sort many ties.
        const double w = 1.0 + (i * 7) % 5;
        made.push_back(Make(i % 2 == 0 ? CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(w, 2)})
                                       : CKlvElement::FromPoints({AcGePoint2d(i, 0), AcGePoint2d(i + 2, w)})));
    }
    made.push_back(Make(LineOfTen()));
    made[3]->m_BoxMax.set(std::nan(""), 2);
    made[17]->m_BoxMin.set(0, std::nan(""));
    ElementList expected(made.begin(), made.end());
    // The list's own sort is stable, so it serves as the reference for the order of ties.
    expected.sort(ElementBoxAreaLess());
    ElementList list(made.begin(), made.end());
    // Iterators taken before the sort. They still reach their elements afterwards only if the list
    // nodes are relinked; moving the pointers between nodes would break this.
    std::vector<ElementList::iterator> positions;
    for (auto e = list.begin(); e != list.end(); ++e)
        positions.push_back(e);
    SortByBoxArea(list);
    EXPECT_EQ(list, expected);
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(*positions[i], made[i]);
}

TEST(GeomOrderTest, PointsByDistanceAndDirectionsByAngle)
{
    const AcGePoint2d base(1, 1);
    // The distances from the base are 1, 3 and 4.
    const std::vector<AcGePoint2d> expected{AcGePoint2d(1, 2), AcGePoint2d(-2, 1), AcGePoint2d(5, 1)};
    std::vector<AcGePoint2d> byDistance{AcGePoint2d(5, 1), AcGePoint2d(1, 2), AcGePoint2d(-2, 1)};
    std::sort(byDistance.begin(), byDistance.end(),
              [&base](const AcGePoint2d& a, const AcGePoint2d& b) { return a.distanceTo(base) < b.distanceTo(base); });
    EXPECT_EQ(byDistance, expected);

    // Angles run from +X counterclockwise through a full turn, so -X at half a turn comes before
    // -Y at three quarters.
    const VectorAngleLess less;
    EXPECT_TRUE(less(AcGeVector2d(1, 0.1), AcGeVector2d(0, 1)));
    EXPECT_TRUE(less(AcGeVector2d(-1, 0), AcGeVector2d(0, -1)));
    // Just below +X a full turn counts as none.
    EXPECT_TRUE(less(AcGeVector2d(1, -1e-300), AcGeVector2d(0, 1)));
    // A direction without a valid angle sorts after the others.
    EXPECT_TRUE(less(AcGeVector2d(0, -1), AcGeVector2d(std::nan(""), 0)));

    AcGePoint2d out(9, 9);
    CopyPoint2d(out, AcGePoint2d(1, 2));
    EXPECT_EQ(out, AcGePoint2d(1, 2));
    // The result goes into the middle argument: the first point minus the third.
    SubtractPoint2d(AcGePoint2d(5, 7), out, AcGePoint2d(1, 2));
    EXPECT_EQ(out, AcGePoint2d(4, 5));
}

TEST(ArcSagittaTest, HeightOverTheChordCountsTheLongWayRound)
{
    const AcGePoint2d c(0, 0);
    // The arc runs counterclockwise from the first point to the second. A quarter turn rises about
    // 0.29 over its chord; the next line swaps the side and gets the three-quarter turn, about
    // 1.71.
    EXPECT_NEAR(ArcSagitta(AcGePoint2d(1, 0), AcGePoint2d(0, 1), c), 1 - std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(ArcSagitta(AcGePoint2d(1, 0), AcGePoint2d(0, -1), c), 1 + std::sqrt(0.5), 1e-12);
    // A chord a rounding error longer than the diameter: a half circle.
    EXPECT_DOUBLE_EQ(ArcSagitta(AcGePoint2d(1, 0), AcGePoint2d(-1.0000000000000002, 0), c), 1);
}

}  // namespace
