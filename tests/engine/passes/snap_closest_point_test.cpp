/*
 * Checks the search for the point of an element nearest to a query, the recording of the parameter
 * found, and the trees that sort elements into classes by box area. GetClosestPointOnElement fills
 * a ClosestPointResult, and GiveClosestParam turns such a result into an entry of m_SplitParams; a
 * result whose parameter is empty is looked up by its point. BuildSizeClassTrees sorts m_List and
 * fills the trees together with a TraitsDeque, and the trait numbers in the trees mean something
 * only with that same deque. Tolerances come from g_RunParameters, which several tests change
 * before the call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "entity_elements.h"
#include "first_pass_fixture.h"
#include "engine/element/ClosestPointOnElement.h"
#include "engine/element/KlvElement.h"
#include "engine/passes/SizeClassTrees.h"
#include "frame/ResultCodes.h"
#include "ge/acge.h"
#include "win/hostwin.h"

namespace {

class ClosestPointTest : public FirstPassTest {};

// A curve, a query point and the kind of answer expected. The expected point is not stored; the
// test asks the curve itself for it.
struct ClosestCase {
    const char* name;
    // A lambda converts only to a pointer with its own exact return type, which is why those in
    // the table cast their entity to AcRxObject*.
    AcRxObject* (*make)();
    AcGePoint2d query;
    // A spline answers with its parameter, every other curve leaves it to
    // the element's own query.
    bool hasParameter;
};

class ClosestPointTableTest : public ClosestPointTest, public ::testing::WithParamInterface<ClosestCase> {};

// The cases differ in where the nearest point falls. The query (12, 1) must give the end (10, 0)
// and not (12, 0) on the line's extension; the query (6, 1) gives (3, 1) on the circle around (1,
// 1) with radius 2.
const ClosestCase kClosestCases[] = {
    {"Line", [] { return static_cast<AcRxObject*>(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))); },
     {3, 2}, false},
    {"LineBeyondItsEnd",
     [] { return static_cast<AcRxObject*>(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))); }, {12, 1}, false},
    {"Arc", [] { return static_cast<AcRxObject*>(new AcDbArc(AcGePoint3d(0, 0, 0), 5, 0, kPi)); }, {1, 1}, false},
    {"Circle",
     [] { return static_cast<AcRxObject*>(new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 2)); }, {6, 1},
     false},
    {"EllipticalArc",
     [] {
         return static_cast<AcRxObject*>(
             new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5, 0, kPi));
     },
     {1, 3}, false},
    {"SplineAboveItsMiddle", [] { return static_cast<AcRxObject*>(CurvedSpline()); }, {5, 6}, true},
    {"SplineBesideItsSlope", [] { return static_cast<AcRxObject*>(CurvedSpline()); }, {1, 3}, true},
    {"SplineOnItsSlope", [] { return static_cast<AcRxObject*>(SplineThrough({{0, 0}, {3, 1}, {8, -2}})); },
     {4, 0.9}, true},
};

TEST_P(ClosestPointTableTest, AnswersTheCurvesClosestPoint)
{
    const ClosestCase& c = GetParam();
    CKlvElement* element = Builder().Entity(c.make());
    ClosestPointResult result;
    GetClosestPointOnElement(*element, result, c.query);

    // Checked against the geometry library's own closest point of the curve.
    const AcGePoint2d expected = element->GetCurve()->closestPointTo(c.query);
    const double distance = element->GetCurve()->distanceTo(c.query);
    EXPECT_EQ(!result.parameter.empty(), c.hasParameter);
    if (c.hasParameter) {
        // The pointer form of any_cast gives null for an empty or differently typed payload, so a
        // wrong type fails the next check instead of throwing.
        const double* t = boost::any_cast<double>(&result.parameter);
        ASSERT_NE(t, nullptr);
        // Point and parameter must describe the same place on the curve, as a later cut is made by
        // the parameter alone.
        ExpectNear(result.point, element->GetCurve()->evalPoint(*t), 1e-12);
        // The bisection stops once its bracket is m_ElementalFuzz long.
        EXPECT_NEAR(result.point.distanceTo(c.query), distance, 1e-4);
        // The place is held far more loosely than the distance, because near the minimum the
        // distance hardly changes along the curve: 0.01 sideways at a distance of 3 adds only
        // about 0.01² / 6, or 0.000017.
        ExpectNear(result.point, expected, 1e-2);
    } else {
        ExpectNear(result.point, expected, 1e-9);
    }
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClosestPointTableTest, ::testing::ValuesIn(kClosestCases),
                         [](const ::testing::TestParamInfo<ClosestCase>& info) { return info.param.name; });

TEST_F(ClosestPointTest, PointElementAnswersItsPointWithoutParameter)
{
    CKlvElement* point = Builder().Point(2, 3);
    ClosestPointResult result;
    // A value from an earlier query must be cleared. GiveClosestParam takes a held parameter
    // without looking at the point, so a stale one would cut at the wrong place.
    result.parameter = 1.0;
    GetClosestPointOnElement(*point, result, AcGePoint2d(7, 7));
    ExpectNear(result.point, AcGePoint2d(2, 3), 1e-15);
    EXPECT_TRUE(result.parameter.empty());
}

TEST_F(ClosestPointTest, QueryPointThatIsNotANumberFindsTheOrigin)
{
    ListBuilder f = Builder();
    // The line and the spline are searched in different ways, and both have to fall back to the
    // origin with an empty parameter. One coordinate that is not a number is enough.
    for (CKlvElement* element : {f.Line(1, 1, 5, 1), f.Entity(CurvedSpline())}) {
        ClosestPointResult result;
        GetClosestPointOnElement(*element, result, AcGePoint2d(kNaN, 2));
        ExpectNear(result.point, AcGePoint2d::kOrigin, 1e-15);
        EXPECT_TRUE(result.parameter.empty());
    }
}

TEST_F(ClosestPointTest, SplineWithoutIndexFindsTheOrigin)
{
    CKlvElement* spline = Builder().Entity(CurvedSpline());
    // The search along a spline starts from these samples; with none of them there is nothing to
    // start from, and the curve itself is not asked instead.
    spline->m_ParamEntries.clear();
    ClosestPointResult result;
    GetClosestPointOnElement(*spline, result, AcGePoint2d(5, 6));
    ExpectNear(result.point, AcGePoint2d::kOrigin, 1e-15);
    EXPECT_TRUE(result.parameter.empty());
}

TEST_F(ClosestPointTest, SplineOfOneSampleSaysSoAndAnswersThatSample)
{
    CKlvElement* spline = Builder().Entity(CurvedSpline());
    // Read before BuildParamIndex replaces the entries it comes from.
    const double middle = spline->m_ParamEntries[spline->m_ParamEntries.size() / 2].first;
    // One sample leaves no stretch to halve. The search reports this in an error box and still
    // answers, with exactly the parameter of that sample.
    spline->BuildParamIndex({middle});
    ClosestPointResult result;
    GetClosestPointOnElement(*spline, result, AcGePoint2d(9, 9));
    EXPECT_EQ(ErrorBoxTexts(), std::vector<std::wstring>{L"Critical Param Error!"});
    const double* t = boost::any_cast<double>(&result.parameter);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(*t, middle);
}

TEST_F(ClosestPointTest, BisectionEndsWhateverTheTolerance)
{
    CKlvElement* spline = Builder().Entity(CurvedSpline());
    // No bracket is ever shorter than 0 or -1, and a comparison with a value that is not a number
    // is false, so none of the three can end the halving by its length. It has to stop on its own
    // and still come within 1e-6 of the true distance.
    for (double fuzz : {0.0, kNaN, -1.0}) {
        g_RunParameters.m_ElementalFuzz = fuzz;
        ClosestPointResult result;
        GetClosestPointOnElement(*spline, result, AcGePoint2d(5, 6));
        EXPECT_NEAR(result.point.distanceTo(AcGePoint2d(5, 6)), spline->GetCurve()->distanceTo(AcGePoint2d(5, 6)),
                    1e-6)
            << fuzz;
    }
}

// One closest-point result as GiveClosestParam may receive it, and whether it must end up among
// the split parameters.
struct GiveCase {
    const char* name;
    std::function<boost::any(const CKlvElement&)> parameter;
    AcGePoint2d point;
    bool recorded;
};

class GiveParamTest : public ClosestPointTest, public ::testing::WithParamInterface<GiveCase> {};

// A held double is recorded even with the point at (99, 99), far off the line. Only an empty
// parameter is looked up by the point, which succeeds at (2.5, 0) and fails 3 above it. A
// parameter that is not a number, or the int 1 in place of a double, is refused although the point
// would be good: there is no second try by the point.
const GiveCase kGiveCases[] = {
    {"HeldParameter", [](const CKlvElement&) { return boost::any(0.25); }, {99, 99}, true},
    {"ParameterAtThePoint", [](const CKlvElement&) { return boost::any(); }, {2.5, 0}, true},
    {"PointOffTheElement", [](const CKlvElement&) { return boost::any(); }, {2.5, 3}, false},
    {"ParameterNotANumber", [](const CKlvElement&) { return boost::any(kNaN); }, {2.5, 0}, false},
    {"OtherPayload", [](const CKlvElement&) { return boost::any(1); }, {2.5, 0}, false},
};

TEST_P(GiveParamTest, RecordsOnlyAParameterOfTheElement)
{
    CKlvElement* line = Builder().Line(0, 0, 10, 0);
    ClosestPointResult closest;
    closest.point = GetParam().point;
    closest.parameter = GetParam().parameter(*line);
    EXPECT_EQ(GiveClosestParam(*line, closest), GetParam().recorded);
    ASSERT_EQ(line->m_SplitParams.size(), GetParam().recorded ? 1u : 0u);
    // Only a parameter looked up from the point can be compared with it; in the held case the
    // point is deliberately elsewhere.
    if (GetParam().recorded && closest.parameter.empty()) {
        ExpectNear(line->GetPointAtParam(*line->m_SplitParams.begin()), GetParam().point);
    }
}

INSTANTIATE_TEST_SUITE_P(Payloads, GiveParamTest, ::testing::ValuesIn(kGiveCases),
                         [](const ::testing::TestParamInfo<GiveCase>& info) { return info.param.name; });

// Builds trees over m_List and reads them back as plain lists of elements, so that classes can be
// compared whole.
class SizeClassTest : public ClosestPointTest {
protected:
    // The elements of every tree, by trait, in tree order.
    std::vector<std::vector<CKlvElement*>> Classes(const MainTreeList& trees, const TraitsDeque& traits) const
    {
        std::vector<std::vector<CKlvElement*>> classes;
        for (const SizeClass& sizeClass : trees.m_Classes) {
            std::vector<CKlvElement*> members;
            for (const ElementBoxEntry& entry : sizeClass.m_Boxes) {
                // The traits of a class are a half-open range: the first belongs to it, the end
                // does not.
                EXPECT_GE(entry.second, sizeClass.m_FirstTrait);
                EXPECT_LT(entry.second, sizeClass.m_EndTrait);
                CKlvElement* element = *traits.at(entry.second).first;
                // An element may have several boxes in a tree, one for each stretch of it, but
                // counts as one member.
                if (std::find(members.begin(), members.end(), element) == members.end())
                    members.push_back(element);
            }
            // Ordered by id, so that the comparison does not depend on how the tree arranges its
            // boxes.
            std::sort(members.begin(), members.end(), [](CKlvElement* a, CKlvElement* b) { return a->m_Id < b->m_Id; });
            classes.push_back(members);
        }
        return classes;
    }
    static std::vector<CKlvElement*> ById(std::vector<CKlvElement*> elements)
    {
        std::sort(elements.begin(), elements.end(), [](CKlvElement* a, CKlvElement* b) { return a->m_Id < b->m_Id; });
        return elements;
    }
};

TEST_F(SizeClassTest, EmptyListBuildsNothing)
{
    MainTreeList trees;
    TraitsDeque traits;
    EXPECT_EQ(BuildSizeClassTrees(m_List, trees, traits), RESULT_FAIL);
    EXPECT_TRUE(trees.empty());
    EXPECT_TRUE(traits.empty());
    EXPECT_EQ(ErrorBoxTexts(), std::vector<std::wstring>{L"Error 35-76"});
}

TEST_F(SizeClassTest, ClassesGrowByAFifthOfTheirFirstBox)
{
    ListBuilder f = Builder();
    CKlvElement* large = f.Line(0, 0, 10, 10);      // area 100
    CKlvElement* unit = f.Line(20, 0, 21, 1);       // area 1
    CKlvElement* point = f.Point(5, 5);
    CKlvElement* alike = f.Line(30, 0, 31.1, 1);    // area 1.1: within the first class
    CKlvElement* twice = f.Line(40, 0, 42, 1);      // area 2
    CKlvElement* lost = f.Line(kNaN, 0, 1, 1);      // no segment that is a number

    MainTreeList trees;
    TraitsDeque traits;
    EXPECT_EQ(BuildSizeClassTrees(m_List, trees, traits), RESULT_OK);

    // The class begun by area 1 reaches a fifth further, to 1.2, and takes in 1.1. Area 2 is past
    // that and begins its own class up to 2.4, and 100 begins the third. The smallest class comes
    // first.
    EXPECT_EQ(Classes(trees, traits), (std::vector<std::vector<CKlvElement*>>{
                                          ById({unit, alike}), {twice}, {large}}));
    // Neither the point nor the line with a coordinate that is not a number gets a trait, so four
    // of the six elements are left.
    EXPECT_EQ(traits.size(), 4u);
    // Each trait's segments are its own element's, the one left out dropped.
    ASSERT_EQ(trees.m_Chords.Size(), traits.size());
    // The lines with a trait all run up and to the right, so the start of the one chord has the
    // box's smallest x and its end the largest y. Chords stored one trait off would show here.
    for (size_t trait = 0; trait < traits.size(); ++trait) {
        const CKlvElement& element = **traits[trait].first;
        ASSERT_EQ(trees.m_Chords.Count(trait), 1u);
        EXPECT_EQ(trees.m_Chords.Chord(trait, 0).first.x, element.m_BoxMin.x);
        EXPECT_EQ(trees.m_Chords.Chord(trait, 0).second.y, element.m_BoxMax.y);
    }
    // Sorted by box area, the point first and the element that is not a
    // number last.
    EXPECT_EQ(Contents(), (std::vector<CKlvElement*>{point, unit, alike, twice, large, lost}));
    EXPECT_TRUE(ErrorBoxTexts().empty());
}

TEST_F(SizeClassTest, ArcsAndCirclesAreIndexedByTheirChords)
{
    ListBuilder f = Builder();
    CKlvElement* arc = f.Arc(0, 0, 1, 0, kPi / 2);
    CKlvElement* circle = f.Circle(5, 5, 1);
    g_RunParameters.m_DivCurveLength = 100;   // only the minimum counts
    MainTreeList trees;
    TraitsDeque traits;
    ASSERT_EQ(BuildSizeClassTrees(m_List, trees, traits), RESULT_OK);
    size_t arcEntries = 0, circleEntries = 0;
    // Summed over all traits, so the counts hold however the chords are spread over them.
    for (size_t trait = 0; trait < traits.size(); ++trait) {
        const size_t chords = trees.m_Chords.Count(trait);
        arcEntries += *traits[trait].first == arc ? chords : 0;
        circleEntries += *traits[trait].first == circle ? chords : 0;
    }
    // With a step of 100 the lengths, about 1.6 and 6.3, would ask for a single chord each. The
    // least counts decide instead: six for an arc and ten for a circle.
    EXPECT_EQ(arcEntries, 6u);
    EXPECT_EQ(circleEntries, 10u);
}

TEST_F(SizeClassTest, SegmentsMadeAgainMeetTheWindowsThatKeptOnesMeet)
{
    ListBuilder f = Builder();
    for (int i = 0; i < 6; ++i) {
        f.Circle(3 * i, 0.5 * i, 1 + 0.3 * i);
        f.Arc(3 * i + 1, 2, 0.5 + 0.2 * i, 0.3 * i, 0.3 * i + 2);
        f.Line(3 * i, -2, 3 * i + 2.5, 3);
    }
    MainTreeList kept;
    TraitsDeque keptTraits;
    ASSERT_EQ(BuildSizeClassTrees(m_List, kept, keptTraits), RESULT_OK);
    MainTreeList remade;
    // Has to be set before the trees are built. From then on the segments are made again from the
    // elements when a window asks, and the answers must equal those from stored segments.
    remade.m_Chords.KeepElementsOnly();
    TraitsDeque remadeTraits;
    ASSERT_EQ(BuildSizeClassTrees(m_List, remade, remadeTraits), RESULT_OK);
    size_t met = 0;
    for (double x = -3; x < 20; x += 0.7)
        for (double y = -3; y < 5; y += 0.6) {
            // Windows of a quarter unit are small against the figures, so many of them lie inside
            // a box without meeting the curve. There the boxes do not settle the answer and the
            // segments must.
            const Box2d window(AcGePoint2d(x, y), AcGePoint2d(x + 0.25, y + 0.25));
            ElementGroup a, b;
            // The range from 0 to size() takes in every size class.
            kept.Collect(0, kept.size(), window, keptTraits, a);
            remade.Collect(0, remade.size(), window, remadeTraits, b);
            std::vector<CKlvElement*> inA, inB;
            for (const ElementList::iterator& e : a)
                inA.push_back(*e);
            for (const ElementList::iterator& e : b)
                inB.push_back(*e);
            EXPECT_EQ(ById(inA), ById(inB)) << x << " " << y;
            met += inA.size();
        }
    // Guards the comparison above: two collections that found nothing anywhere would agree as
    // well.
    EXPECT_GT(met, 0u);
}

}  // namespace
