/*
 * Checks how an element is built, from a database entity, from points, from a 2D curve or as a
 * clone, and the state it ends up in: kind, id, length, parameter tolerance, box, link to its
 * source and sample index. Tables of entity factories drive the regular, the short and the
 * non-finite cases, and single tests cover the sample index and the straight spline check.
 * Tolerances come from the global g_RunParameters and take effect while an element is built, so a
 * test that changes them does so first. FromEntity registers its entity as the last of m_Entities,
 * which is how the tests get back to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "entity_elements.h"
#include "engine/element/ElementId.h"
#include "engine/element/StraightSpline.h"
#include "ge/acge.h"

namespace {

// The flag keepsSource tells whether the element stays linked to its entity. Lines, and splines
// that turn out to be straight, are not linked.
struct EntityCase {
    const char* name;
    std::function<AcRxObject*()> make;
    ElementKind kind;
    bool keepsSource;
    AcGePoint2d boxMin, boxMax;
};

void PrintTo(const EntityCase& c, std::ostream* os) { *os << c.name; }

class EntityElementTest : public ElementTest, public ::testing::WithParamInterface<EntityCase> {};

TEST_P(EntityElementTest, TakesTheEntitysGeometryAndParameters)
{
    const EntityCase& c = GetParam();
    CKlvElement* element = FromEntity(c.make());
    // The cast gives null for an entity that is not a curve, such as the point, and the checks on
    // length and parameters are then skipped.
    const AcDbCurve* entity = AcDbCurve::cast(m_Entities.back());
    EXPECT_EQ(element->GetKind(), c.kind);
    EXPECT_TRUE(element->IsValid());
    EXPECT_GT(element->GetId(), 0);
    EXPECT_EQ(element->HasSource(), c.keepsSource);
    // A linked element has to name the very entity it was made from; an unlinked one answers null.
    EXPECT_EQ(element->GetSourceEntity(), c.keepsSource ? m_Entities.back() : nullptr);
    EXPECT_TRUE(element->m_SplitParams.empty());
    // Splines and elliptical arcs have the box of their samples, which are
    // within m_MainFuzz of the curve.
    AcGePoint2d boxMin, boxMax;
    element->GetBox(boxMin, boxMax);
    EXPECT_NEAR(boxMin.x, c.boxMin.x, 0.01);
    EXPECT_NEAR(boxMin.y, c.boxMin.y, 0.01);
    EXPECT_NEAR(boxMax.x, c.boxMax.x, 0.01);
    EXPECT_NEAR(boxMax.y, c.boxMax.y, 0.01);
    if (!entity || c.kind == ELEMENT_POINT)
        return;
    // The 2D curve is the entity's: same length, and same point at every
    // parameter of a linked element.
    double start = 0, end = 0, length = 0;
    entity->getStartParam(start);
    entity->getEndParam(end);
    entity->getDistAtParam(end, length);
    EXPECT_NEAR(element->GetLength(), length, 1e-6);
    AcGeInterval interval;
    element->GetCurve()->getInterval(interval);
    // Parameters are compared for linked elements only: the segment of an unlinked line runs from
    // 0 to 1, whatever range its entity uses.
    if (c.keepsSource) {
        EXPECT_NEAR(interval.lowerBound(), start, 1e-12);
        EXPECT_NEAR(interval.upperBound(), end, 1e-12);
        // Steps of a seventh of the range reach the interior as well as the start, and the
        // condition keeps t where the entity accepts it.
        for (double t = start; t <= end; t += (end - start) / 7) {
            AcGePoint3d p;
            ASSERT_EQ(entity->getPointAtParam(t, p), Acad::eOk);
            EXPECT_LT(element->GetCurve()->evalPoint(t).distanceTo(AcGePoint2d(p.x, p.y)), 1e-9) << t;
        }
    }
    // Turns a length of 1e-5 into a step of the curve's parameter and takes 0.45 of it. For the
    // line of length 5 with range 1 this is 1e-5 / 5 * 1 * 0.45 = 9e-7.
    EXPECT_NEAR(element->m_ParamTol, 1e-5 / element->GetLength() * interval.length() * 0.45, 1e-15);
    // Only these two kinds carry samples. For the others both the entries and the tree stay empty,
    // and the two sizes have to agree in either case.
    const bool indexed = c.kind == ELEMENT_SPLINE || c.kind == ELEMENT_ELLIPTICAL_ARC;
    EXPECT_EQ(element->m_ParamEntries.empty(), !indexed);
    EXPECT_EQ(element->m_SampleTree.size(), element->m_ParamEntries.size());
}

// Each box is given in the plane, the z of 7 or 9 being dropped. The quarter arc around (1, 2)
// with radius 2, for example, reaches from (1, 2) to (3, 4).
INSTANTIATE_TEST_SUITE_P(Entities, EntityElementTest, ::testing::Values(
    EntityCase{"line", [] { return new AcDbLine(AcGePoint3d(0, 0, 7), AcGePoint3d(3, 4, 7)); },
               ELEMENT_LINE, false, {0, 0}, {3, 4}},
    EntityCase{"arc", [] { return new AcDbArc(AcGePoint3d(1, 2, 0), 2, 0, kPi / 2); },
               ELEMENT_ARC, true, {1, 2}, {3, 4}},
    // From 350 to 10 degrees: the arc passes the point (cx + r, cy).
    EntityCase{"arc_over_zero", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 1, 350 * kPi / 180, 10 * kPi / 180); },
               ELEMENT_ARC, true, {std::cos(10 * kPi / 180), -std::sin(10 * kPi / 180)}, {1, std::sin(10 * kPi / 180)}},
    EntityCase{"circle", [] { return new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2); },
               ELEMENT_CIRCLE, true, {3, 3}, {7, 7}},
    EntityCase{"spline", [] { return CurvedSpline(); }, ELEMENT_SPLINE, true, {0, 0}, {10, 5}},
    EntityCase{"straight_spline",
               [] { return SplineThrough({{0, 0}, {2, 1}, {4, 2}}); },
               ELEMENT_LINE, false, {0, 0}, {4, 2}},
    EntityCase{"ellipse_arc",
               [] {
                   // The upper half of an ellipse around (1, 1) with half axes 4 and 4 * 0.5 = 2:
                   // x runs from -3 to 5 and y from 1 to 3.
                   return new AcDbEllipse(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5, 0,
                                          kPi);
               },
               ELEMENT_ELLIPTICAL_ARC, true, {-3, 1}, {5, 3}},
    EntityCase{"point", [] { return new AcDbPoint(AcGePoint3d(2, 3, 9)); }, ELEMENT_POINT, true, {2, 3}, {2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementTest, AnUnknownClassGivesAnElementWithoutGeometry)
{
    // An element comes back even for a class that is not handled, so a caller has to ask IsValid
    // and cannot rely on a null result.
    CKlvElement* element = FromEntity(new AcDbText(AcGePoint3d(1, 1, 0), L"x"));
    EXPECT_EQ(element->GetKind(), ELEMENT_NONE);
    EXPECT_EQ(element->GetCurve(), nullptr);
    EXPECT_FALSE(element->HasSource());
    EXPECT_FALSE(element->IsValid());
}

struct ShortCase {
    const char* name;
    std::function<AcRxObject*()> make;
    AcGePoint2d start;
};

void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }

class ShortCurveTest : public ElementTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ShortCurveTest, ACurveNoLongerThanTheSubFuzzIsAPointAtItsStart)
{
    // Raised so that curves of ordinary size count as short, and set before the element is made
    // because the kind is chosen then.
    g_RunParameters.m_SubFuzz = 0.5;
    CKlvElement* element = FromEntity(GetParam().make());
    EXPECT_EQ(element->GetKind(), ELEMENT_POINT);
    EXPECT_EQ(element->GetCurve(), nullptr);
    ASSERT_NE(element->m_pPoint, nullptr);
    EXPECT_NEAR(element->m_pPoint->distanceTo(GetParam().start), 0, 1e-12);
    // Holds for the line case too, although a line of ordinary length does not keep its source.
    EXPECT_TRUE(element->HasSource());
    EXPECT_EQ(element->GetLength(), 0);
    EXPECT_EQ(element->m_ParamTol, 0);
    EXPECT_GT(element->GetId(), 0);
    AcGePoint2d boxMin, boxMax;
    // The box has no extent: both corners are the point itself.
    element->GetBox(boxMin, boxMax);
    EXPECT_EQ(boxMin, GetParam().start);
    EXPECT_EQ(boxMax, GetParam().start);
}

// The line and the arc are exactly 0.5 long, the arc as radius 1 times a sweep of 0.5, so they
// test that the limit is included. The expected point is the start of the curve, not its middle.
INSTANTIATE_TEST_SUITE_P(Short, ShortCurveTest, ::testing::Values(
    ShortCase{"line", [] { return new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(1.5, 1, 0)); }, {1, 1}},
    ShortCase{"arc", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, 0.5); }, {1, 0}},
    ShortCase{"spline", [] { return SplineThrough({{2, 0}, {2.2, 0.1}, {2.4, 0}}); }, {2, 0}},
    ShortCase{"zero_length_line", [] { return new AcDbLine(AcGePoint3d(4, 4, 0), AcGePoint3d(4, 4, 0)); }, {4, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NonFiniteCase {
    const char* name;
    std::function<AcRxObject*()> make;
};

void PrintTo(const NonFiniteCase& c, std::ostream* os) { *os << c.name; }

class NonFiniteEntityTest : public ElementTest, public ::testing::WithParamInterface<NonFiniteCase> {};

TEST_P(NonFiniteEntityTest, IsFlaggedWithoutIdLengthOrBox)
{
    CKlvElement* element = FromEntity(GetParam().make());
    EXPECT_TRUE(element->m_bNonFinite);
    EXPECT_FALSE(element->IsValid());
    // The check comes before a number is drawn, so the id stays 0. A non-finite curve given
    // through FromCurve does get an id, as a later test shows.
    EXPECT_EQ(element->GetId(), 0);
    EXPECT_EQ(element->GetLength(), 0);
    EXPECT_TRUE(element->m_ParamEntries.empty());
}

const double kNaN = std::nan("");
const double kInf = HUGE_VAL;

// Each case spoils a single quantity, a radius, an angle, an end or a centre, and leaves the rest
// finite: one bad number is enough to flag the element.
INSTANTIATE_TEST_SUITE_P(NonFinite, NonFiniteEntityTest, ::testing::Values(
    NonFiniteCase{"arc_nan_radius", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), kNaN, 0, 1); }},
    NonFiniteCase{"arc_nan_angle", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 1, kNaN, 1); }},
    NonFiniteCase{"line_nan_end", [] { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(kNaN, 1, 0)); }},
    NonFiniteCase{"line_infinite_start", [] { return new AcDbLine(AcGePoint3d(-kInf, 0, 0), AcGePoint3d(1, 1, 0)); }},
    NonFiniteCase{"circle_nan_centre", [] { return new AcDbCircle(AcGePoint3d(kNaN, 0, 0), AcGeVector3d::kZAxis, 1); }},
    NonFiniteCase{"circle_infinite_radius",
                  [] { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, kInf); }},
    NonFiniteCase{"point_nan", [] { return new AcDbPoint(AcGePoint3d(1, kNaN, 0)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementTest, ASplineWithoutControlDataIsReportedAndHasNoCurve)
{
    CKlvElement* element = FromEntity(new AcDbSpline());
    // The whole vector is compared, so the number of messages and their order count as well.
    EXPECT_EQ(ErrorBoxTexts(), (std::vector<std::wstring>{L"Error 33-488", L"Error 33-456"}));
    EXPECT_EQ(element->GetKind(), ELEMENT_NONE);
    EXPECT_EQ(element->GetCurve(), nullptr);
    EXPECT_FALSE(element->IsValid());
}

TEST_F(ElementTest, OnlyOpenSplinesCanBeStraight)
{
    // Shorter than m_DivCurveLength: straight whatever its shape.
    std::unique_ptr<AcDbSpline> shortBow(SplineThrough({{0, 0}, {0.02, 0.015}, {0.04, 0}}));
    EXPECT_TRUE(IsStraightSpline(shortBow.get()));
    // These splines are not handed to the fixture, hence the unique_ptr.
    std::unique_ptr<AcDbSpline> bow(CurvedSpline());
    EXPECT_FALSE(IsStraightSpline(bow.get()));
    // Off the chord by less than m_SubFuzz.
    std::unique_ptr<AcDbSpline> nearlyFlat(SplineThrough({{0, 0}, {5, 0.0004}, {10, 0}}));
    EXPECT_TRUE(IsStraightSpline(nearlyFlat.get()));
    // Exactly straight up to the last few spans, then a hook: control
    // points along the axis, the last but one off it.
    AcGePoint3dArray controls;
    // Forty points on the axis; with the two appended below there are 42 control points.
    for (int x = 0; x < 40; ++x)
        controls.append(AcGePoint3d(x, 0, 0));
    controls.append(AcGePoint3d(39.5, 0.3, 0));
    controls.append(AcGePoint3d(40, 0, 0));
    // The end knots are repeated four times so that the cubic starts and ends on its outer control
    // points. That makes 4 + 38 + 4 = 46 knots, the 42 + 3 + 1 that 42 control points of degree 3
    // require.
    AcGeDoubleArray knots;
    for (int k = 0; k < 4; ++k)
        knots.append(0);
    for (int k = 1; k < 39; ++k)
        knots.append(k);
    for (int k = 0; k < 4; ++k)
        knots.append(39);
    std::unique_ptr<AcDbSpline> hooked(new AcDbSpline(3, false, false, false, controls, knots, AcGeDoubleArray()));
    // The chord lies on the axis and so does nearly the whole spline. A check that stopped before
    // the last stretch would take it for straight.
    EXPECT_FALSE(IsStraightSpline(hooked.get()));
    std::unique_ptr<AcDbSpline> closed(SplineThrough({{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
    ASSERT_TRUE(closed->isClosed());
    EXPECT_FALSE(IsStraightSpline(closed.get()));
    EXPECT_FALSE(IsStraightSpline(nullptr));
    // No step to walk by: the spline is kept.
    g_RunParameters.m_DivCurveLength = 0;
    // The same spline was straight a few lines above, so the missing step alone changes the
    // answer.
    EXPECT_FALSE(IsStraightSpline(nearlyFlat.get()));
}

TEST_F(ElementTest, IdsCountUpAndAClonesIsNew)
{
    CKlvElement* first = Make(CKlvElement::FromPoint(AcGePoint2d(1, 1)));
    CKlvElement* second = FromEntity(CurvedSpline());
    // Inserted so that the empty set of the copy proves that split parameters are not cloned.
    second->m_SplitParams.insert(0.5);
    // Holds because nothing else draws an id between the two calls.
    EXPECT_EQ(second->GetId(), first->GetId() + 1);
    CKlvElement* copy = Make(CKlvElement::Clone(*second));
    EXPECT_EQ(copy->GetId(), second->GetId() + 1);
    // The counter holds the last id given out, not the next one.
    EXPECT_EQ(static_cast<uint32_t>(copy->GetId()), gElementIdCounter.load());
    EXPECT_TRUE(copy->m_SplitParams.empty());
    EXPECT_FALSE(copy->HasSource());
    EXPECT_EQ(copy->GetKind(), ELEMENT_SPLINE);
    // A curve object of its own, so that the copy does not depend on the life of the original.
    EXPECT_NE(copy->GetCurve(), second->GetCurve());
    EXPECT_EQ(copy->GetLength(), second->GetLength());
    EXPECT_EQ(copy->m_BoxMin, second->m_BoxMin);
    EXPECT_EQ(copy->m_BoxMax, second->m_BoxMax);
    // The copy's index designates its own entries.
    ASSERT_EQ(copy->m_ParamEntries.size(), second->m_ParamEntries.size());
    // Each entry stores an iterator into the tree, and the tree value leads back to the entry.
    // Iterators copied as they are would still lead into the containers of the original, so a
    // clone has to build the links anew.
    for (auto entry = copy->m_ParamEntries.begin(); entry != copy->m_ParamEntries.end(); ++entry) {
        const auto value = boost::any_cast<SampleTree::const_iterator>(entry->second);
        EXPECT_TRUE(value->second == entry);
    }
    CKlvElement* pointCopy = Make(CKlvElement::Clone(*first));
    ASSERT_NE(pointCopy->m_pPoint, nullptr);
    EXPECT_NE(pointCopy->m_pPoint, first->m_pPoint);
    EXPECT_EQ(*pointCopy->m_pPoint, AcGePoint2d(1, 1));
}

TEST_F(ElementTest, TheSampleIndexCoversTheCurveInParameterOrder)
{
    CKlvElement* element = FromEntity(CurvedSpline());
    const auto& entries = element->m_ParamEntries;
    ASSERT_GT(entries.size(), 100u);  // about 3 m_MainFuzz apart
    AcGeInterval interval;
    element->GetCurve()->getInterval(interval);
    // Compared exactly: both ends of the range are samples themselves and not merely approached by
    // the steps.
    EXPECT_EQ(entries.front().first, interval.lowerBound());
    EXPECT_EQ(entries.back().first, interval.upperBound());
    double boxMaxY = -1;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (entry != entries.begin()) {
            // Strictly rising, so no parameter occurs twice and a search by parameter can rely on
            // the order.
            EXPECT_LT(std::prev(entry)->first, entry->first);
        }
        const auto value = boost::any_cast<SampleTree::const_iterator>(entry->second);
        EXPECT_TRUE(value->second == entry);
        const AcGePoint2d p = element->GetCurve()->evalPoint(entry->first);
        // The tree key is the curve point at the entry's parameter, equal to the last bit, so both
        // ways into the index mean the same sample.
        EXPECT_EQ(value->first.get<0>(), p.x);
        EXPECT_EQ(value->first.get<1>(), p.y);
        boxMaxY = std::fmax(boxMaxY, p.y);
    }
    // The box is the box of the samples.
    EXPECT_EQ(element->m_BoxMax.y, boxMaxY);
    EXPECT_EQ(element->m_BoxMin.x, 0);
    EXPECT_EQ(element->m_BoxMax.x, 10);
}

TEST_F(ElementTest, AnEllipticalArcKeepsOnlyTheSamplesThatMatter)
{
    CKlvElement* ellipse = FromEntity(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis,
                                                      AcGeVector3d(4, 0, 0), 0.5));
    // A full ellipse: the upper bound is its lower one.
    ASSERT_GE(ellipse->m_ParamEntries.size(), 3u);
    EXPECT_EQ(ellipse->m_ParamEntries.front().first, 0);
    // A sample at 2 pi would repeat the point at 0.
    EXPECT_LT(ellipse->m_ParamEntries.back().first, 2 * kPi);
    // The number of samples at a spacing of 0.03: the ellipse is about 19.4 long, which gives some
    // 645, and fewer than half of them may remain after thinning.
    const size_t unthinned = static_cast<size_t>(ellipse->GetLength() / 0.03);
    EXPECT_LT(ellipse->m_ParamEntries.size(), unthinned / 2);
    // Every dropped sample lies within m_MainFuzz of the chord of those kept.
    const AcGeCurve2d* curve = ellipse->GetCurve();
    // Goes over neighbouring samples. The middle parameter between two of them stands in for the
    // dropped samples, and the limit is twice the fuzz of 0.01 because that point need not have
    // been a sample.
    for (size_t i = 0; i + 1 < ellipse->m_ParamEntries.size(); ++i) {
        const double t0 = ellipse->m_ParamEntries[i].first, t1 = ellipse->m_ParamEntries[i + 1].first;
        const AcGeLineSeg2d chord(curve->evalPoint(t0), curve->evalPoint(t1));
        const AcGePoint2d middle = curve->evalPoint((t0 + t1) / 2);
        EXPECT_LT(chord.distanceTo(middle), 2 * 0.01) << i;
    }
}

TEST_F(ElementTest, WithoutTolerancesASplineIsSampledAtItsEndsOnly)
{
    // Default parameters leave no usable step. The two ends are still sampled, so the index does
    // not end up empty.
    g_RunParameters = CRunParameters();
    CKlvElement* element = FromEntity(CurvedSpline());
    ASSERT_EQ(element->GetKind(), ELEMENT_SPLINE);
    EXPECT_EQ(element->m_ParamEntries.size(), 2u);
}

TEST_F(ElementTest, PointsMakeALineOrTheArcThroughThem)
{
    CKlvElement* line = Make(CKlvElement::FromPoints({AcGePoint2d(1, 1), AcGePoint2d(4, 5)}));
    EXPECT_EQ(line->GetKind(), ELEMENT_LINE);
    EXPECT_EQ(line->GetStartPoint(), AcGePoint2d(1, 1));
    EXPECT_EQ(line->GetEndPoint(), AcGePoint2d(4, 5));
    EXPECT_DOUBLE_EQ(line->GetLength(), 5);
    EXPECT_EQ(line->m_BoxMax, AcGePoint2d(4, 5));

    // Clockwise through the three points.
    CKlvElement* arc = Make(CKlvElement::FromPoints3d(
        {AcGePoint3d(0, 1, 3), AcGePoint3d(1, 0, 3), AcGePoint3d(0, -1, 3)}));
    ASSERT_EQ(arc->GetKind(), ELEMENT_ARC);
    // The order of the given points survives: the arc starts at the first and ends at the last,
    // although it turns clockwise.
    EXPECT_LT(arc->GetStartPoint().distanceTo(AcGePoint2d(0, 1)), 1e-12);
    EXPECT_LT(arc->GetEndPoint().distanceTo(AcGePoint2d(0, -1)), 1e-12);
    EXPECT_NEAR(arc->GetLength(), kPi, 1e-9);
    EXPECT_FALSE(arc->HasSource());
    // The box reaches the bulge at (1, 0) and not only the ends, which both lie at x = 0.
    EXPECT_NEAR(arc->m_BoxMax.x, 1, 1e-12);
    EXPECT_NEAR(arc->m_BoxMin.x, 0, 1e-12);

    // Neither zero nor four points make a curve. The result is an element without a kind, not a
    // null pointer.
    CKlvElement* none = Make(CKlvElement::FromPoints({}));
    EXPECT_EQ(none->GetKind(), ELEMENT_NONE);
    EXPECT_EQ(none->GetId(), 0);
    CKlvElement* four = Make(CKlvElement::FromPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(four->GetKind(), ELEMENT_NONE);
    EXPECT_FALSE(four->IsValid());

    // The kind is set even though a coordinate is NaN, so the kind alone does not show that an
    // element is usable.
    CKlvElement* flagged = Make(CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(kNaN, 1)}));
    EXPECT_TRUE(flagged->m_bNonFinite);
    EXPECT_EQ(flagged->GetKind(), ELEMENT_LINE);
}

TEST_F(ElementTest, AZeroLengthCurveHasNoInterior)
{
    CKlvElement* line = Make(CKlvElement::FromPoints({AcGePoint2d(2, 2), AcGePoint2d(2, 2)}));
    EXPECT_EQ(line->GetLength(), 0);
    // Dividing by the length is impossible here, so the tolerance becomes the whole range of 0 to
    // 1. Each parameter is then as good as an end, and none counts as interior.
    EXPECT_EQ(line->m_ParamTol, 1.0);  // the whole range
    double length = -1, paramTol = -1;
    // Both results start at -1 to show that they are written even when there is no curve.
    CKlvElement::ComputeLength(nullptr, length, paramTol);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(paramTol, 0);
}

TEST_F(ElementTest, CurvesGivenByTheStagesAreCheckedAndIndexed)
{
    // The curve is created for the element and not deleted by the test. Half a circle of radius 2
    // is 2 pi long and lies between y = 0 and y = 2.
    CKlvElement* arc = Make(CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(0, 0), 2, 0, kPi), ELEMENT_ARC));
    EXPECT_EQ(arc->GetKind(), ELEMENT_ARC);
    EXPECT_NEAR(arc->GetLength(), 2 * kPi, 1e-9);
    EXPECT_NEAR(arc->m_BoxMax.y, 2, 1e-12);
    EXPECT_NEAR(arc->m_BoxMin.y, 0, 1e-12);

    AcGeEllipArc2d* ellipseCurve =
        new AcGeEllipArc2d(AcGePoint2d(0, 0), AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, 3, 1);
    CKlvElement* ellipse = Make(CKlvElement::FromCurve(ellipseCurve, ELEMENT_ELLIPTICAL_ARC));
    // Samples are made for a curve without a source as well: the index depends on the kind, not on
    // the link.
    EXPECT_FALSE(ellipse->m_ParamEntries.empty());
    EXPECT_NEAR(ellipse->m_BoxMax.x, 3, 1e-9);

    // A non-finite curve is flagged but still numbered.
    CKlvElement* nanLine =
        Make(CKlvElement::FromCurve(new AcGeLineSeg2d(AcGePoint2d(0, 0), AcGePoint2d(kNaN, 0)), ELEMENT_LINE));
    EXPECT_TRUE(nanLine->m_bNonFinite);
    EXPECT_GT(nanLine->GetId(), 0);
    EXPECT_EQ(nanLine->GetLength(), 0);
    CKlvElement* nanArc = Make(CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(0, kInf), 1), ELEMENT_CIRCLE));
    EXPECT_TRUE(nanArc->m_bNonFinite);

    // A kind that names no curve leaves the element without a kind.
    CKlvElement* wrong = Make(CKlvElement::FromCurve(new AcGeLineSeg2d(), ELEMENT_POINT));
    EXPECT_EQ(wrong->GetKind(), ELEMENT_NONE);
    EXPECT_FALSE(wrong->IsValid());
    // The kind is taken over as given, but AsArc also looks at the real type of the curve. Its
    // result can be null even where the kind says arc.
    CKlvElement* mismatched = Make(CKlvElement::FromCurve(new AcGeLineSeg2d(), ELEMENT_ARC));
    EXPECT_EQ(mismatched->AsArc(), nullptr);
    CKlvElement* empty = Make(CKlvElement::FromCurve(nullptr, ELEMENT_LINE));
    EXPECT_FALSE(empty->IsValid());
}

TEST_F(ElementTest, AccessorsAnswerByKind)
{
    CKlvElement* circle = FromEntity(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
    EXPECT_TRUE(circle->IsCircle());
    EXPECT_NE(circle->AsCircle(), nullptr);
    // Circles and arcs can share the same 2D curve class, as the curves passed in above show, so
    // the accessor has to tell them apart by kind.
    EXPECT_EQ(circle->AsArc(), nullptr);
    EXPECT_EQ(circle->AsLine(), nullptr);
    CKlvElement* point = Make(CKlvElement::FromPoint(AcGePoint2d(3, 4)));
    EXPECT_TRUE(point->IsPoint());
    // A point is valid without a curve, so a null curve does not mean an unusable element.
    EXPECT_EQ(point->GetCurve(), nullptr);
    EXPECT_TRUE(point->IsValid());
    EXPECT_FALSE(Make(CKlvElement::FromPoint(AcGePoint2d(kInf, 4)))->IsValid());
    EXPECT_EQ(GetTwoPi(), 2 * kPi);
    EXPECT_EQ(GetHalfPi(), kPi / 2);
    EXPECT_EQ(ToPoint3d(1, 2), AcGePoint3d(1, 2, 0));
    // The stale entry has to vanish: the copy replaces the contents, drops z and keeps the order.
    std::vector<AcGePoint2d> flat{AcGePoint2d(9, 9)};
    CopyItemPoints({AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6)}, flat);
    EXPECT_EQ(flat, (std::vector<AcGePoint2d>{AcGePoint2d(1, 2), AcGePoint2d(4, 5)}));
}

TEST_F(ElementTest, ASourceOfAnotherTypeIsAnError)
{
    CKlvElement* point = Make(CKlvElement::FromPoint(AcGePoint2d(3, 4)));
    // The source can hold a value of any type. One that is not an entity gives null and a line in
    // the debug log, not an exception.
    point->m_Source = 42;
    EXPECT_EQ(point->GetSourceEntity(), nullptr);
    EXPECT_NE(cadhost::DebugLogText().find(L"\n---- IterError! ----"), std::wstring::npos);
}

}  // namespace
