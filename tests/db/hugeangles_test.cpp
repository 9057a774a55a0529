// Angles and parameters far outside one turn are brought into it by a
// remainder: adding whole turns never moves a double past about 1e16.
#include "db_fixture.h"

#include "ge/acge.h"

#include <cmath>
#include <memory>

namespace {

// The nearest double to one turn; the bounds below add a little slack to it for rounding in the
// reduced angles.
const double kTwoPi = 6.283185307179586;

struct HugeAngle {
    const char* name;
    double start, end;
};

class HugeAngles : public ::testing::TestWithParam<HugeAngle> {};

// An ASSERT here returns only from this helper, which is why it returns void; the calling test
// goes on after a failure.
void ExpectOneTurnAtMost(const AcDbCurve& c, double radius)
{
    double s = 0, e = 0, len = 0;
    ASSERT_EQ(c.getStartParam(s), Acad::eOk);
    ASSERT_EQ(c.getEndParam(e), Acad::eOk);
    EXPECT_GE(s, 0.0);
    EXPECT_LT(s, kTwoPi);
    EXPECT_GT(e, s);
    EXPECT_LE(e - s, kTwoPi + 1e-12);
    ASSERT_EQ(c.getDistAtParam(e, len), Acad::eOk);
    EXPECT_TRUE(std::isfinite(len));
    // For the ellipse the radius passed is the longer half axis, so this is an upper bound and not
    // the true length.
    EXPECT_LE(len, kTwoPi * radius * (1 + 1e-9));
}

TEST_P(HugeAngles, ArcKeepsItsTurnAndMeasures)
{
    AcDbArc arc(AcGePoint3d(0, 0, 0), 5.0, GetParam().start, GetParam().end);
    ExpectOneTurnAtMost(arc, 5.0);
    // The stored angles are the given ones modulo a turn.
    EXPECT_NEAR(std::cos(arc.startAngle()), std::cos(std::fmod(GetParam().start, kTwoPi)), 1e-9);
    // The second arc starts with ordinary angles and gets the huge ones through the setters, so
    // they must reduce angles as the constructor does.
    AcDbArc later(AcGePoint3d(0, 0, 0), 5.0, 0.0, 1.0);
    later.setStartAngle(GetParam().start);
    later.setEndAngle(GetParam().end);
    ExpectOneTurnAtMost(later, 5.0);
}

TEST_P(HugeAngles, EllipseKeepsItsTurnAndMeasures)
{
    AcDbEllipse ell(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(10, 0, 0), 0.5);
    ASSERT_EQ(ell.setEndParam(GetParam().end), Acad::eOk);
    ASSERT_EQ(ell.setStartParam(GetParam().start), Acad::eOk);
    ExpectOneTurnAtMost(ell, 10.0);
}

TEST_P(HugeAngles, GeometryArcEvaluatesWithinOneTurn)
{
    AcGeCircArc2d arc(AcGePoint2d(0, 0), 5.0, GetParam().start, GetParam().end, AcGeVector2d::kXAxis, false);
    EXPECT_LE(arc.upperParam() - arc.lowerParam(), kTwoPi + 1e-9);
    EXPECT_TRUE(std::isfinite(arc.length(arc.lowerParam(), arc.upperParam())));
}

// At 1e17 neighbouring doubles are 16 apart, so adding 6.28 rounds back to the same number and a
// loop adding turns would not end. The names become part of the test names, so they keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Db, HugeAngles,
                         ::testing::Values(HugeAngle{"start_1e17", 1e17, 1.5}, HugeAngle{"start_minus_1e20", -1e20, 1.5},
                                           HugeAngle{"start_1e300", 1e300, 1.5}, HugeAngle{"end_1e17", 0.0, 1e17},
                                           HugeAngle{"both_huge", 1e300, -1e300}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
