/*
 * Checks how PartitionElements groups a drawing into work items, and how DividePointItem and
 * BuildChordSegments turn elements into the segments this grouping looks for. An item starts from
 * the box of an element not yet taken and grows, as every segment found in its widened window adds
 * its owner's box. The fixture's Partition runs this on m_List and returns the groups as pointer
 * sets, in item order. A slow reference version checks the growth on scattered figures, and the
 * last tests check the count, position and reach of the segments of each kind of curve.
 */
#include <gtest/gtest.h>

#include <boost/geometry.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "entity_elements.h"
#include "engine/element/ChordBands.h"
#include "engine/element/ElementBoxArea.h"
#include "engine/element/ElementListOps.h"
#include "engine/passes/SegmentIndex.h"
#include "engine/passes/WorkItems.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "ge/acge.h"
#include "win/hostwin.h"

namespace {

// Lets groups be compared without regard to the order in which their members were found.
typedef std::set<const CKlvElement*> ElementSet;

// A group holds positions in the element list, so it can be read only as long as those elements
// are in the list.
ElementSet Members(const ElementGroup& group)
{
    ElementSet members;
    for (const ElementList::iterator& position : group)
        members.insert(*position);
    return members;
}

class WorkItemTest : public ElementTest {
protected:
    // The flag is global, and one left raised would cancel the next test. The elements go before
    // the base class tears down, as they were made from entities handed to it.
    void TearDown() override
    {
        g_AbortFlag = false;
        ClearElementList(m_List);
        ElementTest::TearDown();
    }
    CKlvElement* Append(AcRxObject* entity)
    {
        m_List.push_back(CKlvElement::FromEntity(Add(entity)));
        return m_List.back();
    }
    CKlvElement* Line(double x1, double y1, double x2, double y2)
    {
        return Append(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
    }
    CKlvElement* Circle(double x, double y, double r)
    {
        return Append(new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, r));
    }
    CKlvElement* Point(double x, double y) { return Append(new AcDbPoint(AcGePoint3d(x, y, 0))); }
    // The four sides of the axis-parallel square with its lower left corner at (x, y).
    ElementSet Square(double x, double y, double side)
    {
        // A braced list is evaluated from left to right, so the sides enter m_List in a fixed
        // order: bottom, right, top, left.
        return {Line(x, y, x + side, y), Line(x + side, y, x + side, y + side),
                Line(x + side, y + side, x, y + side), Line(x, y + side, x, y)};
    }
    // Keeps the order of the items, which several tests rely on when they name items[0].
    // PartitionElements appends to m_Items and m_Envelopes, so a second call in one test would
    // return the earlier items as well.
    std::vector<ElementSet> Partition()
    {
        PartitionElements(m_List, m_Items, m_Envelopes);
        std::vector<ElementSet> items;
        for (const ElementGroup& group : m_Items)
            items.push_back(Members(group));
        return items;
    }

    ElementList m_List;
    std::list<ElementGroup> m_Items;
    EnvelopeList m_Envelopes;
};

ElementSet Union(const ElementSet& a, const ElementSet& b)
{
    ElementSet all = a;
    all.insert(b.begin(), b.end());
    return all;
}

TEST_F(WorkItemTest, SquaresFartherApartThanTheGapAreSeparateItems)
{
    const ElementSet left = Square(0, 0, 10);
    // The window reaches one m_MainFuzz past the left square and the next side is two away, so
    // growth stops between them.
    const ElementSet right = Square(10 + 2 * g_RunParameters.m_MainFuzz, 0, 10);
    const std::vector<ElementSet> items = Partition();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(Union(items[0], items[1]), Union(left, right));
    // The sides have boxes without area, so no square has to be seeded first and either order is
    // accepted.
    EXPECT_TRUE(items[0] == left || items[0] == right);
    EXPECT_EQ(m_Envelopes.size(), 2u);
}

TEST_F(WorkItemTest, SquaresWithinTheGapAreOneItem)
{
    const ElementSet left = Square(0, 0, 10);
    // Half of m_MainFuzz lies within the window's margin. The first side found there widens the
    // box to the right square, and the rest of it follows.
    const ElementSet right = Square(10 + 0.5 * g_RunParameters.m_MainFuzz, 0, 10);
    const std::vector<ElementSet> items = Partition();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], Union(left, right));
}

TEST_F(WorkItemTest, SmallCircleInsideASquareJoinsItsGrowingWindow)
{
    // The sides' boxes are thinner than the circle's: a side seeds the item,
    // whose window grows to the square's box and takes the circle in.
    const ElementSet square = Square(0, 0, 10);
    CKlvElement* circle = Circle(5, 5, 1);
    const std::vector<ElementSet> items = Partition();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], Union(square, {circle}));
}

TEST_F(WorkItemTest, SmallCircleInsideALargeCircleIsAnItemOfItsOwn)
{
    CKlvElement* outer = Circle(0, 0, 5);
    CKlvElement* inner = Circle(0, 0, 1);
    const std::vector<ElementSet> items = Partition();
    // The inner box, with an area of 4 against 100, is seeded first, and its window ends far from
    // the outer circle's chords. Lying inside a box is not enough to join: a segment has to reach
    // into the window. When the outer circle grows its item, the inner one is already taken.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], ElementSet{inner});
    EXPECT_EQ(items[1], ElementSet{outer});
    // The smaller box comes first in the list.
    EXPECT_EQ(m_List.front(), inner);
}

TEST_F(WorkItemTest, PointsJoinTheItemWhoseEnvelopeHoldsThemStrictly)
{
    const ElementSet square = Square(0, 0, 10);
    CKlvElement* inside = Point(5, 5);
    // Exactly on the envelope's edge, which does not count as inside.
    CKlvElement* onEdge = Point(10, 5);
    CKlvElement* outside = Point(50, 50);
    const std::vector<ElementSet> items = Partition();
    // Points that no envelope holds are gathered in one last item. It has no envelope of its own,
    // so there are two items but only one envelope.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], Union(square, {inside}));
    EXPECT_EQ(items[1], (ElementSet{onEdge, outside}));
    ASSERT_EQ(m_Envelopes.size(), 1u);
    Box2d envelope;
    boost::geometry::envelope(m_Envelopes.front(), envelope);
    EXPECT_EQ(envelope.min_corner().x, 0.0);
    EXPECT_EQ(envelope.max_corner().y, 10.0);
}

TEST_F(WorkItemTest, OnlyPointsMakeOneItem)
{
    CKlvElement* a = Point(0, 0);
    CKlvElement* b = Point(100, 0);
    // With no curve there is nothing to grow from: all points share one item, however far apart,
    // no envelope is made and the debug log says so.
    const std::vector<ElementSet> items = Partition();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], (ElementSet{a, b}));
    EXPECT_TRUE(m_Envelopes.empty());
    EXPECT_NE(cadhost::DebugLogText().find(L"\nError!"), std::wstring::npos);
}

TEST_F(WorkItemTest, AnEmptyListMakesNoItem)
{
    EXPECT_TRUE(Partition().empty());
}

TEST_F(WorkItemTest, AnElementWithoutSegmentsJoinsNoItem)
{
    const ElementSet square = Square(0, 0, 10);
    CKlvElement* spline = Append(CurvedSpline());
    // Without samples the spline has no segments, so no window can find it, not even the one
    // around its own box.
    spline->m_ParamEntries.clear();
    // A box thinner than the sides' makes it the first seed.
    spline->m_BoxMin = AcGePoint2d(50, 50);
    spline->m_BoxMax = AcGePoint2d(50, 50);
    const std::vector<ElementSet> items = Partition();
    // Its box still seeds an item, one that nothing reaches into.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].empty());
    EXPECT_EQ(items[1], square);
}

TEST_F(WorkItemTest, CancellingTakesBackTheItemsOfTheCall)
{
    Square(0, 0, 10);
    // Stands for an item of an earlier call. The cancel must remove what this call has added and
    // nothing else, so this one stays.
    m_Items.emplace_back();
    g_AbortFlag = true;
    try {
        PartitionElements(m_List, m_Items, m_Envelopes);
        // Reached only when the call returns normally, which would mean that the raised flag was
        // ignored.
        ADD_FAILURE() << "no cancel";
    } catch (const int& code) {
        EXPECT_EQ(code, ABORT_CODE);
    }
    EXPECT_EQ(m_Items.size(), 1u);
    EXPECT_TRUE(m_Envelopes.empty());
    EXPECT_EQ(m_List.size(), 4u);
}

// The growth as the work items are defined: every segment in one list, each
// found one struck off, element by element in list order; the items as the
// creation indexes of their members.
std::vector<std::set<size_t>> ReferenceItems(ElementList& list, const std::vector<CKlvElement*>& made)
{
    // The seeds are taken by growing box area, so the reference has to be sorted the same way;
    // otherwise the items would come in another order and the comparison would fail.
    list.sort(ElementBoxAreaLess());
    std::vector<ElementList::iterator> traits;
    SegmentEntryList entries;
    for (auto e = list.begin(); e != list.end(); ++e) {
        traits.push_back(e);
        // The index just given to the element is stored with each of its segments and leads back
        // from a segment to its owner. The last two values are the least chord counts of an arc
        // and of a circle.
        DividePointItem(e, entries, traits.size() - 1, 4.0, 8.0);
    }
    // Segments are struck off one by one, but one struck segment marks its whole element as taken.
    // The element's box then joins the window, so its other segments are found in the next round.
    std::vector<bool> struck(entries.size(), false), taken(traits.size(), false);
    size_t left = entries.size();
    const auto boxOf = [](const CKlvElement& e) { return Box2d(e.m_BoxMin, e.m_BoxMax); };
    const double fuzz = g_RunParameters.m_MainFuzz;
    std::vector<std::set<size_t>> items;
    for (size_t t = 0; t < traits.size() && left > 0; ++t) {
        // A taken element already belongs to an item and may not seed another.
        if (taken[t])
            continue;
        // The seed lends only its box here. It becomes a member when one of its own segments is
        // found, so a seed without segments leaves an empty item.
        Box2d box = boxOf(**traits[t]);
        std::set<size_t> item;
        bool grew = true;
        while (grew && left > 0) {
            grew = false;
            // Fixed for one round: boxes added during the scan widen the window of the next. The
            // growth ends with a round that finds nothing.
            const Box2d window(AcGePoint2d(box.min_corner().x - fuzz, box.min_corner().y - fuzz),
                               AcGePoint2d(box.max_corner().x + fuzz, box.max_corner().y + fuzz));
            for (size_t i = 0; i < entries.size(); ++i) {
                if (struck[i] || !boost::geometry::intersects(entries[i].first, window))
                    continue;
                struck[i] = true;
                --left;
                grew = true;
                const size_t owner = entries[i].second;
                taken[owner] = true;
                boost::geometry::expand(box, boxOf(**traits[owner]));
                // The place in creation order names the same figure in both lists, which pointers
                // could not do.
                item.insert(static_cast<size_t>(std::find(made.begin(), made.end(), *traits[owner]) - made.begin()));
            }
        }
        items.push_back(item);
    }
    return items;
}

// Scattered lines, arcs and circles, dense enough to chain into clusters that
// grow over many windows in every direction, sparse enough to leave some apart.
class GrowthReferenceTest : public WorkItemTest, public ::testing::WithParamInterface<unsigned> {
protected:
    std::vector<CKlvElement*> Scatter(unsigned seed, ElementList& into)
    {
        // The same seed must give the same figures, as the test scatters twice and matches
        // elements by their index. A draw added or moved changes every figure after it, in both
        // lists alike.
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<CKlvElement*> made;
        for (int i = 0; i < 160; ++i) {
            const double x = 40 * unit(random), y = 40 * unit(random), size = 0.3 + 3 * unit(random);
            const double angle = 2 * kPi * unit(random);
            AcRxObject* entity = nullptr;
            // Of every four figures one is a circle, one an arc and two are lines: 40, 40 and 80
            // of the 160.
            switch (i % 4) {
            case 0:
                entity = new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, size);
                break;
            case 1:
                entity = new AcDbArc(AcGePoint3d(x, y, 0), size, angle, angle + 0.5 + 4 * unit(random));
                break;
            default:
                entity = new AcDbLine(AcGePoint3d(x, y, 0),
                                      AcGePoint3d(x + size * std::cos(angle), y + size * std::sin(angle), 0));
            }
            into.push_back(CKlvElement::FromEntity(Add(entity)));
            made.push_back(into.back());
        }
        return made;
    }
};

TEST_P(GrowthReferenceTest, ItemsAreThoseOfStrikingOffEverySegmentFound)
{
    ElementList reference;
    const std::vector<CKlvElement*> referenceMade = Scatter(GetParam(), reference);
    // Index sets stay valid after the reference list is cleared; only then is the second list made
    // from the same seed.
    const std::vector<std::set<size_t>> expected = ReferenceItems(reference, referenceMade);
    ClearElementList(reference);

    const std::vector<CKlvElement*> made = Scatter(GetParam(), m_List);
    std::vector<std::set<size_t>> items;
    for (const ElementSet& item : Partition()) {
        std::set<size_t> indexes;
        for (const CKlvElement* member : item)
            indexes.insert(static_cast<size_t>(std::find(made.begin(), made.end(), member) - made.begin()));
        items.push_back(indexes);
    }
    // Compares the order of the items too, so the seeds must have been taken in the same sequence
    // and not just led to the same groups.
    EXPECT_EQ(items, expected);
    // Clusters of several members, grown over more than one window.
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const std::set<size_t>& i) { return i.size() > 4; }));
}

INSTANTIATE_TEST_SUITE_P(Seeds, GrowthReferenceTest, ::testing::Values(1u, 2u, 3u, 4u));

// The segment entries of one element, and its box after them.
class SegmentEntryTest : public WorkItemTest {
protected:
    // Returns the segments for the given least counts. The trait number 7 is arbitrary and has to
    // come back on each entry. The call may also widen the element's box, so a check of the box
    // belongs after it.
    SegmentEntryList Divide(CKlvElement* element, double minArc = 4.0, double minCircle = 8.0)
    {
        SegmentEntryList entries;
        const auto position = std::find(m_List.begin(), m_List.end(), element);
        DividePointItem(position, entries, 7, minArc, minCircle);
        for (const SegmentEntry& entry : entries)
            EXPECT_EQ(entry.second, 7u);
        return entries;
    }
    // Every sample of the curve lies in the element's box, or at most
    // `slack` outside it.
    void ExpectBoxCoversCurve(const CKlvElement& element, double slack = 0.0)
    {
        // Takes 201 evenly spaced parameters, both ends included.
        AcGeInterval interval(1e-12);
        element.GetCurve()->getInterval(interval);
        for (int i = 0; i <= 200; ++i) {
            const double t = interval.lowerBound() + (interval.upperBound() - interval.lowerBound()) * i / 200.0;
            const AcGePoint2d p = element.GetCurve()->evalPoint(t);
            EXPECT_TRUE(p.x >= element.m_BoxMin.x - slack && p.x <= element.m_BoxMax.x + slack &&
                        p.y >= element.m_BoxMin.y - slack && p.y <= element.m_BoxMax.y + slack)
                << "t = " << t;
        }
    }
};

TEST_F(SegmentEntryTest, ALineIsOneEntry)
{
    CKlvElement* line = Line(1, 2, 4, 6);
    const SegmentEntryList entries = Divide(line);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first.first, AcGePoint2d(1, 2));
    EXPECT_EQ(entries[0].first.second, AcGePoint2d(4, 6));
}

struct ArcCase {
    const char* name;
    double radius;
    double sweep;
    // For radius 2 and half a turn, 6.283 / 0.07 = 89.8 gives 90 pieces. For radius 0.1 and a
    // quarter turn, 0.157 / 0.07 gives only 3, and the least count of 4 applies.
    size_t pieces;  // max(4, ceil(L / m_DivCurveLength)) with m_DivCurveLength 0.07
    // The step of the curve the arc is a piece of; where longer than the run's,
    // the pieces are max(ceil(L / step), the arc's sagitta pieces at m_SubFuzz
    // 0.001), never more than the run's.
    double chordStep = 0.0;
};

class ArcEntryTest : public SegmentEntryTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcEntryTest, ChordsOfTheEnlargedCopyRunFromEndToEnd)
{
    const ArcCase& c = GetParam();
    CKlvElement* arc = Append(new AcDbArc(AcGePoint3d(3, 4, 0), c.radius, 0.25, 0.25 + c.sweep));
    // Set before the division, which reads it; 0 stands for an arc that is not a piece of a
    // coarser curve.
    arc->m_ChordStep = c.chordStep;
    const SegmentEntryList entries = Divide(arc);
    ASSERT_EQ(entries.size(), c.pieces);
    const AcGeCircArc2d& curve = *arc->AsArc();
    EXPECT_LT(entries.front().first.first.distanceTo(curve.startPoint()), 1e-9);
    EXPECT_LT(entries.back().first.second.distanceTo(curve.endPoint()), 1e-9);
    const double step = arc->m_Length / c.pieces;
    // The height of the arc over a chord as long as one step: r less the distance from the centre
    // to that chord. With radius 0.1 in four pieces the step is 0.0393 and the height about
    // 0.00195.
    const double rise = c.radius - std::sqrt(c.radius * c.radius - step * step * 0.25);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Segment2d& chord = entries[i].first;
        // Inner ends on the copy of radius r + s/2; chord middles inside the arc.
        if (i > 0) {
            // Compared exactly, because neighbouring chords share the very same point and leave no
            // gap between them.
            EXPECT_EQ(chord.first, entries[i - 1].first.second);
            EXPECT_NEAR(chord.first.distanceTo(curve.center()), c.radius + 0.5 * rise, 1e-9);
        }
        const AcGePoint2d middle((chord.first.x + chord.second.x) / 2, (chord.first.y + chord.second.y) / 2);
        // With the inner ends half the height outside the arc, the middle of a chord comes to lie
        // about half the height inside it. The error is split between both sides instead of lying
        // wholly within.
        EXPECT_LT(middle.distanceTo(curve.center()), c.radius);
        EXPECT_GT(middle.distanceTo(curve.center()), c.radius - rise);
    }
    // Between two chord ends the arc rises above them by up to half the
    // chord height.
    ExpectBoxCoversCurve(*arc, 0.5 * rise + 1e-12);
}

// A step of 0.05 is finer than 0.07 and is ignored. The flat arc is 6 long: 6 / 0.7 gives 9, while
// its bend needs only 5. The bent arc would get 9 by its step, but a height of 0.001 at radius 2
// allows steps of about 0.126, hence 50. For the last arc the bend asks for 6, more than the 4 it
// would have without a coarse step, so 4 stands.
INSTANTIATE_TEST_SUITE_P(Arcs, ArcEntryTest,
                         ::testing::Values(ArcCase{"ShortArcTakesTheMinimum", 0.1, kPi / 2, 4},
                                           ArcCase{"LongArcOnePerStep", 2.0, kPi, 90},
                                           ArcCase{"FinerCurveStepIsNotTaken", 2.0, kPi, 90, 0.05},
                                           ArcCase{"FlatArcOfACoarseCurveTakesItsStep", 200.0, 0.03, 9, 0.7},
                                           ArcCase{"BentArcOfACoarseCurveHoldsToItsBend", 2.0, kPi, 50, 0.7},
                                           ArcCase{"ShortArcOfACoarseCurveTakesTheMinimum", 0.1, kPi / 2, 4, 7.0}),
                         [](const ::testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

TEST_F(SegmentEntryTest, ACircleIsAClosedPolygonOfAtLeastEightChords)
{
    CKlvElement* circle = Circle(1, 1, 0.05);
    const SegmentEntryList entries = Divide(circle);
    // The circle is 0.314 long, which at 0.07 would give five chords; the least count raises this
    // to eight.
    ASSERT_EQ(entries.size(), 8u);
    // The remainder leads from the last chord back to the first, so the closing joint is checked
    // exactly like the others.
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].first.second, entries[(i + 1) % entries.size()].first.first);
    const double step = circle->m_Length / 8;
    ExpectBoxCoversCurve(*circle, 0.5 * (0.05 - std::sqrt(0.05 * 0.05 - step * step * 0.25)) + 1e-12);
}

TEST_F(SegmentEntryTest, AZeroDivisionStepStillGivesTheMinimumChords)
{
    CKlvElement* circle = Circle(0, 0, 2);
    // The circle exists already, so the step is evidently read at the division: at 0.07 its length
    // of 12.57 would give 180 chords, not 8.
    g_RunParameters.m_DivCurveLength = 0.0;
    EXPECT_EQ(Divide(circle).size(), 8u);
}

TEST_F(SegmentEntryTest, APointElementHasNoEntry)
{
    CKlvElement* point = Point(1, 1);
    // A point is reported in an error box and adds nothing to the list, so callers should keep
    // points out of the division.
    EXPECT_TRUE(Divide(point).empty());
    EXPECT_EQ(ErrorBoxTexts(), std::vector<std::wstring>{L"Error 32-46"});
}

TEST_F(SegmentEntryTest, BandsOfASplineAndAnEllipseCoverTheCurve)
{
    CKlvElement* spline = Append(SplineThrough({{0, 0}, {3, 4}, {6, -1}, {9, 2}}));
    CKlvElement* ellipse = Append(new AcDbEllipse(AcGePoint3d(2, 1, 0), AcGeVector3d::kZAxis,
                                                  AcGeVector3d(4, 0, 0), 0.5, 0.3, 4.0));
    for (CKlvElement* element : {spline, ellipse}) {
        // A chord needs two samples; with fewer the checks below would have nothing to test.
        ASSERT_GE(element->m_ParamEntries.size(), 2u);
        const SegmentEntryList entries = Divide(element);
        ASSERT_FALSE(entries.empty());
        // Entries come in pairs, a chord between two samples and a copy of it pushed out beyond
        // the curve.
        EXPECT_EQ(entries.size() % 2, 0u);
        // No slack is granted here, unlike for arcs: the pushed copies reach past the curve, so
        // the box has to hold every sample.
        ExpectBoxCoversCurve(*element);
    }
    // The ellipse's bands follow its samples one by one, the spline's thinned ones.
    Segment2dList bands;
    BuildChordSegments(*ellipse, bands);
    // With n samples there are n - 1 chords and as many pushed copies: five samples would give
    // eight segments.
    EXPECT_EQ(bands.size(), 2 * (ellipse->m_ParamEntries.size() - 1));
}

TEST_F(SegmentEntryTest, ABandReachesPastTheCurveBetweenItsSamples)
{
    CKlvElement* spline = Append(SplineThrough({{0, 0}, {5, 5}, {10, 0}}));
    Segment2dList bands;
    BuildChordSegments(*spline, bands);
    ASSERT_GE(bands.size(), 2u);
    // The pushed chord lies beyond the curve's point between the samples.
    const Segment2d& chord = bands[0];
    const Segment2d& pushed = bands[1];
    double ta = 0, tb = 0;
    // The chord's ends are samples of the curve, so their parameters can be read back, and the one
    // halfway between gives a curve point above the chord.
    ASSERT_TRUE(spline->GetCurve()->isOn(chord.first, ta));
    ASSERT_TRUE(spline->GetCurve()->isOn(chord.second, tb));
    const AcGePoint2d middle = spline->GetCurve()->evalPoint((ta + tb) / 2);
    const AcGeLineSeg2d chordLine(chord.first, chord.second);
    const AcGeLineSeg2d pushedLine(pushed.first, pushed.second);
    const double toChord = middle.distanceTo(chordLine.closestPointTo(middle));
    EXPECT_GT(toChord, 0.0);
    // The copy is pushed by 1.4 times the height of that curve point. If the curve stands 0.1 off
    // the chord, the copy lies 0.14 off, and the 0.04 between covers a curve whose highest point
    // is not at the middle parameter.
    EXPECT_NEAR(pushedLine.closestPointTo(middle).distanceTo(chordLine.closestPointTo(middle)), 1.4 * toChord,
                1e-6);
}

}  // namespace
