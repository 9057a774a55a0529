// Divisions by a length taken from other curves are held to what the curve's
// own bend needs, so one large curve among small ones stays a few ten
// thousand pieces; divisions of curves of like sizes are as asked.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <set>

#include "entity_elements.h"
#include "engine/element/CurveConversion.h"
#include "engine/element/CurveDivision.h"
#include "engine/element/DivisionLimit.h"
#include "frame/Cancellation.h"
#include "ge/acge.h"

namespace {

// The tolerances an estimate over 199 unit lines and one large curve gives:
// the longest curve is left out of the lengths.
void SetUnitLineTolerances()
{
    g_RunParameters.m_ElementalFuzz = 1e-5;
    g_RunParameters.m_MainFuzz = 1.0 / 1800.0;
    g_RunParameters.m_SubFuzz = 0.1 / 1800.0;
    g_RunParameters.m_AbsoluteFuzz = 1.0 / 1800.0;
    g_RunParameters.m_DivCurveLength = 7.0 / 1800.0;
    g_RunParameters.m_DivPolygonLength = 1.0 / 200.0;
    gEngineTol = AcGeTol(1e-5, 1e-5);
}

struct SagittaCase {
    const char* name;
    std::function<AcGeCurve2d*()> curve;
    bool byLength;
    double length;
    double tolerance;
    double pieces;
    double within;  // relative
};

void PrintTo(const SagittaCase& c, std::ostream* os) { *os << c.name; }

class SagittaTest : public ::testing::TestWithParam<SagittaCase> {};

TEST_P(SagittaTest, PiecesFollowTheBend)
{
    std::unique_ptr<AcGeCurve2d> curve(GetParam().curve());
    const double pieces = SagittaPieces(*curve, GetParam().byLength, GetParam().length, GetParam().tolerance);
    if (std::isinf(GetParam().pieces))
        EXPECT_TRUE(std::isinf(pieces)) << pieces;
    else
        EXPECT_NEAR(pieces, GetParam().pieces, GetParam().within * GetParam().pieces + 1e-9);
}

// A cubic through points of a circle of radius 100: it bends as the circle does.
AcGeCurve2d* RoundSpline()
{
    AcGePoint3dArray points;
    for (int i = 0; i <= 16; ++i)
        points.append(AcGePoint3d(100 * std::cos(kPi * i / 16), 100 * std::sin(kPi * i / 16), 0));
    const AcDbSpline spline(points);
    return SplineToNurbCurve2d(&spline);
}

INSTANTIATE_TEST_SUITE_P(Curves, SagittaTest, ::testing::Values(
    // pi x sqrt(R / 2t) to the turn.
    SagittaCase{"circle", [] { return new AcGeCircArc2d(AcGePoint2d(3, 4), 10000); }, false, 0, 1e-5,
                kPi * std::sqrt(10000 / 2e-5), 1e-12},
    SagittaCase{"half_circle", [] { return new AcGeCircArc2d(AcGePoint2d(0, 0), 50, 0, kPi); }, false, 0, 1e-3,
                0.5 * kPi * std::sqrt(50 / 2e-3), 1e-12},
    // Bent most at the ends of its major axis, where its speed is the major radius.
    SagittaCase{"ellipse", [] { return new AcGeEllipArc2d(AcGePoint2d(0, 0), AcGeVector2d(0, 1), AcGeVector2d(-1, 0), 8, 2); },
                false, 0, 1e-4, 2 * kPi * std::sqrt(8 / 8e-4), 1e-12},
    SagittaCase{"line", [] { return new AcGeLineSeg2d(AcGePoint2d(0, 0), AcGePoint2d(1e6, 0)); }, false, 0, 1e-5, 0, 0},
    // The largest bend counts: the fit's free ends bend a little more.
    SagittaCase{"spline_by_length", RoundSpline, true, kPi * 100, 1e-5, 0.5 * kPi * std::sqrt(100 / 2e-5), 0.2},
    SagittaCase{"no_tolerance", [] { return new AcGeCircArc2d(AcGePoint2d(0, 0), 1); }, false, 0, 0, INFINITY, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class DivisionLimitTest : public ElementTest {
protected:
    void TearDown() override
    {
        g_AbortFlag = false;
        ElementTest::TearDown();
    }
};

// Waves of 50 wide and 30 high, 400 long.
AcDbSpline* WavySpline()
{
    AcGePoint3dArray fit;
    for (int i = 0; i <= 8; ++i)
        fit.append(AcGePoint3d(50.0 * i, i % 2 ? 30.0 : 0.0, 0));
    return new AcDbSpline(fit);
}

TEST_F(DivisionLimitTest, ALargeCircleAmongSmallCurvesIsDividedByItsBend)
{
    SetUnitLineTolerances();
    const double radius = 4000, tolerance = g_RunParameters.m_SubFuzz;
    std::unique_ptr<CKlvElement> circle(
        CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(0, 0), radius), ELEMENT_CIRCLE));
    std::set<double> params;
    // 2.5 million pieces as asked.
    DivideElementByLength(*circle, 0.01, params);
    const double needed = kPi * std::sqrt(radius / (2 * tolerance));
    ASSERT_GT(needed, kDivisionFloorPieces);
    EXPECT_GE(params.size(), needed - 2);
    EXPECT_LE(params.size(), needed + 2);
    // The chords still keep within the straightness tolerance of the circle.
    const double gap = (*std::next(params.begin()) - *params.begin()) * 0.5;
    EXPECT_LE(radius * (1 - std::cos(gap)), tolerance * 1.0001);
}

TEST_F(DivisionLimitTest, FewerPiecesThanTheFloorAreAsAsked)
{
    SetUnitLineTolerances();
    // A circle whose bend would ask for fewer pieces than the step gives.
    std::unique_ptr<CKlvElement> circle(
        CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(0, 0), 1), ELEMENT_CIRCLE));
    std::set<double> params;
    DivideElementByLength(*circle, circle->m_Length / 16000.0, params);
    EXPECT_EQ(params.size(), 16000u);
}

TEST_F(DivisionLimitTest, NoDivisionGoesBeyondTheCap)
{
    SetUnitLineTolerances();
    std::unique_ptr<CKlvElement> circle(
        CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(0, 0), 1e9), ELEMENT_CIRCLE));
    std::set<double> params;
    DivideElementByLength(*circle, 3.0 * g_RunParameters.m_MainFuzz, params);
    EXPECT_LE(params.size(), kDivisionCapPieces + 1);
    EXPECT_GE(params.size(), kDivisionCapPieces - 1);
}

TEST_F(DivisionLimitTest, ALongSplineAmongSmallCurvesIsDividedByItsBend)
{
    SetUnitLineTolerances();
    // 100,000 steps as asked.
    const std::unique_ptr<AcDbSpline> wavy(WavySpline());
    const AcDbSpline& spline = *wavy;
    double end = 0, length = 0;
    spline.getEndParam(end);
    spline.getDistAtParam(end, length);
    ASSERT_GT(length / g_RunParameters.m_DivCurveLength, 100000);
    std::deque<double> params;
    GetCurveDivisionParams(&spline, params);
    EXPECT_LE(params.size(), kDivisionFloorPieces + 2);
    EXPECT_GE(params.size(), kDivisionFloorPieces - 2);
}

// Each division loop sees a cancel, with a curve and a step that would
// otherwise give a long division.
TEST_F(DivisionLimitTest, EveryDivisionSeesACancel)
{
    SetUnitLineTolerances();
    std::unique_ptr<CKlvElement> circle(
        CKlvElement::FromCurve(new AcGeCircArc2d(AcGePoint2d(0, 0), 1000), ELEMENT_CIRCLE));
    const std::unique_ptr<AcDbSpline> spline(WavySpline());
    const std::function<void()> divisions[] = {
        [&] {
            std::set<double> params;
            DivideElementByLength(*circle, 1e-3, params);
        },
        [&] {
            std::deque<double> params;
            GetCurveDivisionParams(spline.get(), params);
        },
        [&] {
            std::list<AcGePoint2d> points;
            for (int i = 0; i < 1000; ++i)
                points.emplace_back(i, (i % 2) * 1e-6);
            SimplifyPointList(points, 1.0);
        },
    };
    g_AbortFlag = true;
    for (size_t i = 0; i < sizeof divisions / sizeof divisions[0]; ++i) {
        try {
            divisions[i]();
            ADD_FAILURE() << "division " << i << " ran to its end";
        } catch (const int& code) {
            EXPECT_EQ(code, ABORT_CODE) << i;
        }
    }
}

}  // namespace
