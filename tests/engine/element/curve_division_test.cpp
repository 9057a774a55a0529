/*
 * Cuts elements and drawing curves into samples at a length step and thins out samples that lie
 * near the chord of their neighbours. The division tests compare parameters with tables worked out
 * by hand or with distances the curve itself converts; the thinning tests check which samples
 * remain. Output containers often start with stale values, because the divisions must replace old
 * contents. The step for drawing curves comes from the global g_RunParameters, so it has to be set
 * before the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "entity_elements.h"
#include "engine/element/CurveDivision.h"
#include "frame/ResultCodes.h"
#include "ge/acge.h"

namespace {

// One element, a step as a length along it, and the expected parameters in rising order. The
// element is given as a function, so each test makes its own when it runs instead of sharing one
// built with the table.
struct DivisionCase {
    const char* name;
    std::function<CKlvElement*()> make;
    double step;
    std::vector<double> params;
};

// Lets GoogleTest name the case in a failure instead of dumping its bytes. It has to sit in the
// namespace of the type to be found.
void PrintTo(const DivisionCase& c, std::ostream* os) { *os << c.name; }

class DivisionTest : public ElementTest, public ::testing::WithParamInterface<DivisionCase> {};

CKlvElement* LineOfTen() { return CKlvElement::FromPoints({AcGePoint2d(0, 0), AcGePoint2d(10, 0)}); }

TEST_P(DivisionTest, SamplesEquallyInParameter)
{
    std::unique_ptr<CKlvElement> element(GetParam().make());
    // The 42 is in no expected list, so it shows up if the call adds to the set without emptying
    // it.
    std::set<double> params{42};
    DivideElementByLength(*element, GetParam().step, params);
    // Stops the test on a size mismatch, because the loop below moves the expected iterator along
    // without checking for its end.
    ASSERT_EQ(params.size(), GetParam().params.size());
    auto expected = GetParam().params.begin();
    for (double t : params)
        EXPECT_NEAR(t, *expected++, 1e-12);
}

// The list form gives the very parameters of the set form, in its order, with
// the element's points there, and buffers left from an earlier call do not
// leak into the next.
TEST_P(DivisionTest, PointListFollowsTheParameterSet)
{
    std::unique_ptr<CKlvElement> element(GetParam().make());
    std::set<double> set;
    DivideElementByLength(*element, GetParam().step, set);
    // The two buffers start with different sizes, so neither can be right by chance or by
    // following the other.
    std::vector<double> params{42, 43};
    std::vector<AcGePoint2d> points{AcGePoint2d(7, 7)};
    DivideElementToPoints(*element, GetParam().step, params, points);
    ASSERT_EQ(params.size(), set.size());
    ASSERT_EQ(points.size(), set.size());
    size_t i = 0;
    for (double t : set) {
        // Compared exactly: the list must hold the same values as the set, not nearly equal ones.
        EXPECT_EQ(params[i], t);
        const AcGePoint2d expected = element->GetPointAtParam(t);
        EXPECT_EQ(points[i].x, expected.x);
        EXPECT_EQ(points[i].y, expected.y);
        ++i;
    }
}

// The step becomes a parameter step by the ratio of parameter range to length. On the line of ten,
// step 3 gives 0.3; 0.6 stays because it is below 1 - 0.9 x 0.3 = 0.73, while 0.9 is dropped for
// the end itself. The arc of radius 3 turns step 1.5 into 0.5 radians, and 2.0 stays as it is
// below 2.5 - 0.45.
INSTANTIATE_TEST_SUITE_P(Steps, DivisionTest, ::testing::Values(
    // 0.8 is not below 1 - 0.9 x 0.4.
    DivisionCase{"line_step_4", LineOfTen, 4, {0, 0.4, 1}},
    DivisionCase{"line_step_3", LineOfTen, 3, {0, 0.3, 0.6, 1}},
    DivisionCase{"line_step_10", LineOfTen, 10, {0, 1}},
    // Steps that would never reach the end.
    DivisionCase{"line_step_0", LineOfTen, 0, {0, 1}},
    DivisionCase{"line_step_negative", LineOfTen, -2, {0, 1}},
    DivisionCase{"line_step_nan", LineOfTen, std::nan(""), {0, 1}},
    // A closed curve: the upper bound is the lower one.
    DivisionCase{"circle",
                 [] { return CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(0, 0), 1), ELEMENT_CIRCLE); }, kPi,
                 {0, kPi}},
    DivisionCase{"arc",
                 [] { return CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(1, 2), 3, 0.5, 2.5), ELEMENT_ARC); },
                 1.5, {0.5, 1.0, 1.5, 2.0, 2.5}},
    DivisionCase{"no_curve", [] { return CKlvElement::FromPoint(AcGePoint2d(1, 1)); }, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementTest, AClosedSplineOfOneSampleIsTraced)
{
    // With default run parameters the division length is 0, which the log shows. A closed curve
    // adds no end sample, so such a step leaves a single one and the trace is written.
    g_RunParameters = CRunParameters();
    CKlvElement* element = FromEntity(SplineThrough({{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
    ASSERT_EQ(element->GetKind(), ELEMENT_SPLINE);
    EXPECT_EQ(element->m_ParamEntries.size(), 1u);
    const std::wstring log = cadhost::DebugLogText();
    EXPECT_NE(log.find(L"\nInputDivLength: 0.000000, m_Length: "), std::wstring::npos);
    EXPECT_NE(log.find(L"\nClosed"), std::wstring::npos);
    EXPECT_NE(log.find(L"\nIncorrect Set Length 2!"), std::wstring::npos);
}

TEST_F(ElementTest, ThinningKeepsTheEndsAndNeverTwoNeighboursAtOnce)
{
    std::unique_ptr<CKlvElement> line(LineOfTen());
    // Two samples are just the ends. There is nothing to thin, so the call reports failure and
    // leaves the set alone.
    std::set<double> two{0, 1};
    EXPECT_EQ(SimplifyCurveParams(*line, two), RESULT_FAIL);
    EXPECT_EQ(two.size(), 2u);
    // On a line every inner sample lies on the chord: all go, in passes.
    std::set<double> params{0, 0.1, 0.2, 0.3, 0.4, 1};
    // Of two neighbours at most one goes in a pass, because the other was judged against a chord
    // that ended at it. The four inner samples therefore take several passes.
    EXPECT_EQ(SimplifyCurveParams(*line, params), RESULT_OK);
    EXPECT_EQ(params, (std::set<double>{0, 1}));
    // On a circle of radius 1 with m_MainFuzz 0.01 samples a quarter apart all stay.
    std::unique_ptr<CKlvElement> circle(
        CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(0, 0), 1), ELEMENT_CIRCLE));
    std::set<double> quarters{0, kPi / 2, kPi, 1.5 * kPi};
    // The inner quarters lie a full radius, 1, from the chord between their neighbours, far over
    // 0.01. Success is returned even though nothing was removed.
    EXPECT_EQ(SimplifyCurveParams(*circle, quarters), RESULT_OK);
    EXPECT_EQ(quarters.size(), 4u);
}

}  // namespace

namespace {

struct CurveDivisionCase {
    const char* name;
    std::function<AcDbCurve*()> curve;
    double step;
    // Distances along the curve whose parameters are expected, then the end's
    // parameter when `withEnd`.
    std::vector<double> distances;
    // False for a closed curve, where the end is the start point again.
    bool withEnd;
};

void PrintTo(const CurveDivisionCase& c, std::ostream* os) { *os << c.name; }

class CurveDivisionTest : public ElementTest, public ::testing::WithParamInterface<CurveDivisionCase> {};

TEST_P(CurveDivisionTest, StartThenEveryStepThenTheEndOfAnOpenCurve)
{
    std::unique_ptr<AcDbCurve> curve(GetParam().curve());
    // GetCurveDivisionParams takes no step argument; it reads this global.
    g_RunParameters.m_DivCurveLength = GetParam().step;
    std::deque<double> params{42};
    GetCurveDivisionParams(curve.get(), params);
    std::deque<double> expected;
    for (double d : GetParam().distances) {
        double t = 0;
        // The curve converts distances to parameters itself, which keeps the expectation right for
        // a spline, whose parameter need not grow evenly with length.
        ASSERT_EQ(curve->getParamAtDist(d, t), Acad::eOk);
        expected.push_back(t);
    }
    if (GetParam().withEnd) {
        double t = 0;
        curve->getEndParam(t);
        expected.push_back(t);
    }
    ASSERT_EQ(params.size(), expected.size());
    for (size_t i = 0; i < params.size(); ++i)
        EXPECT_NEAR(params[i], expected[i], 1e-9) << i;
}

// The offsets 15 and 20 make the length exactly 25, so step 5 lands on the end and step 10 does
// not.
AcDbCurve* LineOf25() { return new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(16, 21, 0)); }

// With step 5 the end must appear once, not both as the fifth step and as the end. With step 10
// the last piece is the shorter rest from 20 to 25. The circle of radius 1 is about 6.28 long, so
// its last sample is at 6.
INSTANTIATE_TEST_SUITE_P(Curves, CurveDivisionTest, ::testing::Values(
    CurveDivisionCase{"open_25_by_10", LineOf25, 10, {0, 10, 20}, true},
    CurveDivisionCase{"open_25_by_5", LineOf25, 5, {0, 5, 10, 15, 20}, true},
    CurveDivisionCase{"shorter_than_step", LineOf25, 30, {0}, true},
    CurveDivisionCase{"step_0", LineOf25, 0, {0}, true},
    CurveDivisionCase{"step_nan", LineOf25, std::nan(""), {0}, true},
    // A closed curve: the caller closes the sequence itself.
    CurveDivisionCase{"circle", [] { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1); }, 2,
                      {0, 2, 4, 6}, false},
    CurveDivisionCase{"spline", [] { return CurvedSpline(); }, 4, {0, 4, 8, 12}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementTest, NoCurveLeavesTheDivisionAsItWas)
{
    // Unlike the calls with a curve, which drop old contents, a null curve must return before
    // touching the container.
    std::deque<double> params{1, 2};
    GetCurveDivisionParams(nullptr, params);
    EXPECT_EQ(params, (std::deque<double>{1, 2}));
}

TEST_F(ElementTest, PointListHoldsTheElementsPointsAtItsDivision)
{
    std::unique_ptr<CKlvElement> line(LineOfTen());
    std::vector<double> params{7};
    std::vector<AcGePoint2d> points{AcGePoint2d(7, 7)};
    DivideElementToPoints(*line, 4, params, points);
    ASSERT_EQ(points.size(), 3u);
    // Rows of parameter, x and y.
    const double expected[][3] = {{0, 0, 0}, {0.4, 4, 0}, {1, 10, 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(params[i], expected[i][0], 1e-12);
        EXPECT_LT(points[i].distanceTo(AcGePoint2d(expected[i][1], expected[i][2])), 1e-9);
    }
    // A linked arc answers from its entity, at the entity's parameters.
    AcDbArc* entity = new AcDbArc(AcGePoint3d(1, 2, 0), 3, 0.5, 2.5);
    CKlvElement* arc = FromEntity(entity);
    // Reuses the buffers of the line above without clearing them. The step of 1.5 on radius 3 is
    // half a radian, giving five samples from 0.5 to 2.5.
    DivideElementToPoints(*arc, 1.5, params, points);
    ASSERT_EQ(points.size(), 5u);
    for (size_t i = 0; i < points.size(); ++i) {
        AcGePoint3d p;
        ASSERT_EQ(entity->getPointAtParam(params[i], p), Acad::eOk);
        EXPECT_LT(points[i].distanceTo(AcGePoint2d(p.x, p.y)), 1e-9);
    }
}

struct PointThinCase {
    const char* name;
    std::list<AcGePoint2d> points;
    double tol;
    int result;
    std::list<AcGePoint2d> kept;
};

void PrintTo(const PointThinCase& c, std::ostream* os) { *os << c.name; }

class PointThinTest : public EngineTest, public ::testing::WithParamInterface<PointThinCase> {};

TEST_P(PointThinTest, DropsPointsNearTheChordOfTheirNeighbours)
{
    // A copy, because the thinning works in place and the parameter is const.
    std::list<AcGePoint2d> points = GetParam().points;
    EXPECT_EQ(SimplifyPointList(points, GetParam().tol), GetParam().result);
    EXPECT_EQ(points, GetParam().kept);
}

// In the corner case the middle point is about 1.41 from its chord. In the bump case (1, 0) lies
// about 0.45 from the chord between (0, 0) and (2, 1), so the flat points beside the bump stay as
// well.
INSTANTIATE_TEST_SUITE_P(Lists, PointThinTest, ::testing::Values(
    // (1, 0.001) and (3, 0.001) in the first pass, (2, 0) in the next.
    PointThinCase{"flat_zigzag", {{0, 0}, {1, 0.001}, {2, 0}, {3, 0.001}, {4, 0}}, 0.01, RESULT_OK, {{0, 0}, {4, 0}}},
    PointThinCase{"two_points", {{0, 0}, {1, 1}}, 0.01, RESULT_FAIL, {{0, 0}, {1, 1}}},
    PointThinCase{"corner", {{0, 0}, {2, 0}, {2, 2}}, 0.01, RESULT_OK, {{0, 0}, {2, 0}, {2, 2}}},
    // Exactly at the tolerance a point stays.
    PointThinCase{"at_tolerance", {{0, 0}, {1, 0.5}, {2, 0}}, 0.5, RESULT_OK, {{0, 0}, {1, 0.5}, {2, 0}}},
    PointThinCase{"bump_kept", {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 0}}, 0.1, RESULT_OK,
                  {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts the objects of the thinned entries that were deleted.
struct CountedObject : AcRxObject {
    explicit CountedObject(int& deleted) : m_Deleted(deleted) {}
    ~CountedObject() override { ++m_Deleted; }
    // A reference to the test's own counter, which must outlive the objects.
    int& m_Deleted;
};

TEST_F(EngineTest, ThinnedEntriesTakeTheirObjectsWithThem)
{
    int deleted = 0;
    PointEntryList entries;
    // The second point is 0.001 from the chord between its neighbours and goes. The third, about
    // 0.63 from the chord between (0, 0) and (3, 1), stays.
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(1, 0.001), AcGePoint2d(2, 0), AcGePoint2d(3, 1)})
        entries.emplace_back(p, new CountedObject(deleted));
    EXPECT_EQ(SimplifyPointEntries(entries, 0.01), RESULT_OK);
    EXPECT_EQ(deleted, 1);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(std::next(entries.begin())->first, AcGePoint2d(2, 0));
    // Thinning deletes the objects of removed entries alone; those of the kept entries are still
    // the caller's to delete.
    for (PointEntry& entry : entries)
        delete entry.second;
    PointEntryList two;
    // An empty list has no inner point either and fails like a list of two.
    EXPECT_EQ(SimplifyPointEntries(two, 0.01), RESULT_FAIL);
}

}  // namespace
