// Text under the maps a drawing goes through: its position, height,
// rotation and plane follow, and what cannot be a text is refused whole.
#include "db/dbdim.h"
#include "db_fixture.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The map that takes the axes to x, y and z.
AcGeMatrix3d Images(const AcGeVector3d& x, const AcGeVector3d& y, const AcGeVector3d& z)
{
    // Each argument becomes a column of the matrix and the origin stays where it is, so the map is
    // purely linear. The vectors need be neither unit nor square to each other: that is how the
    // table gets its stretches, its shears and, with a zero vector, its flattening.
    return AcGeMatrix3d().setCoordSystem(AcGePoint3d::kOrigin, x, y, z);
}

// One case: the text before the map, the map, the status expected and the text expected after it.
// For a refused map the expected values are left empty, because the test returns before it reads
// them.
struct TextMap {
    const char* name;
    bool multiline;
    double rotation;  // before the map
    AcGeMatrix3d xform;
    Acad::ErrorStatus status;
    // After the map (when it is taken):
    AcGePoint3d position;
    // The direction of the baseline in world space, not an angle in the text's own plane.
    AcGeVector3d along, normal;
    double height, widthFactor, obliqueDeg;
};

// Each case starts from position (1, 2, 0) and height 2. For example, "stretched_across" has its
// baseline along y, so doubling x doubles the height to 4, and the width factor drops to 0.5 to
// keep the letters as long as they were. In "sheared" the upright goes to (1, 1): still 1 high
// across the baseline, so height 2, but slanted by 45 degrees. A y image of (20, 1) would slant it
// by about 87 degrees.
const TextMap kMaps[] = {
    {"turned_a_quarter", false, 0.0, AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis), Acad::eOk,
     {-2, 1, 0}, {0, 1, 0}, {0, 0, 1}, 2, 1, 0},
    {"turned_rotated_text", false, kPi / 3, AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis), Acad::eOk,
     {-2, 1, 0}, {-std::sqrt(0.75), 0.5, 0}, {0, 0, 1}, 2, 1, 0},
    {"scaled_evenly", false, kPi / 6, AcGeMatrix3d::scaling(3), Acad::eOk,
     {3, 6, 0}, {std::sqrt(0.75), 0.5, 0}, {0, 0, 1}, 6, 1, 0},
    // A mirror gives mirrored characters: the text seen from below.
    {"mirrored", false, 0.0, Images({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}), Acad::eOk,
     {-1, 2, 0}, {-1, 0, 0}, {0, 0, -1}, 2, 1, 0},
    {"stood_up", false, 0.0, AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis), Acad::eOk,
     {1, 0, 2}, {1, 0, 0}, {0, -1, 0}, 2, 1, 0},
    {"stretched_along", false, 0.0, Images({2, 0, 0}, {0, 1, 0}, {0, 0, 1}), Acad::eOk,
     {2, 2, 0}, {1, 0, 0}, {0, 0, 1}, 2, 2, 0},
    {"stretched_across", false, kPi / 2, Images({2, 0, 0}, {0, 1, 0}, {0, 0, 1}), Acad::eOk,
     {2, 2, 0}, {0, 1, 0}, {0, 0, 1}, 4, 0.5, 0},
    {"sheared", false, 0.0, Images({1, 0, 0}, {1, 1, 0}, {0, 0, 1}), Acad::eOk,
     {3, 2, 0}, {1, 0, 0}, {0, 0, 1}, 2, 1, 45},
    {"sheared_past_the_steepest_slant", false, 0.0, Images({1, 0, 0}, {20, 1, 0}, {0, 0, 1}),
     Acad::eCannotScaleNonUniformly, {}, {}, {}, 0, 0, 0},
    {"flattened", false, 0.0, Images({1, 0, 0}, {0, 0, 0}, {0, 0, 1}), Acad::eCannotScaleNonUniformly,
     {}, {}, {}, 0, 0, 0},
    // Multiline text is never stretched: its height follows the map across the baseline.
    {"multiline_stretched", true, 0.0, Images({3, 0, 0}, {0, 1, 0}, {0, 0, 1}), Acad::eOk,
     {3, 2, 0}, {1, 0, 0}, {0, 0, 1}, 2, 1, 0},
    {"multiline_turned", true, kPi / 4, AcGeMatrix3d::rotation(-kPi / 4, AcGeVector3d::kZAxis), Acad::eOk,
     {std::sqrt(4.5), std::sqrt(0.5), 0}, {1, 0, 0}, {0, 0, 1}, 2, 1, 0},
};

class TextMaps : public ::testing::TestWithParam<TextMap> {};

TEST_P(TextMaps, FollowTheMapOrRefuseIt)
{
    const TextMap& c = GetParam();
    // Both kinds run through the same checks, since multiline text is handled here as a kind of
    // AcDbText.
    std::unique_ptr<AcDbText> t(c.multiline ? new AcDbMText() : new AcDbText());
    t->setPosition(AcGePoint3d(1, 2, 0));
    t->setTextString(L"Room");
    ASSERT_EQ(t->setHeight(2), Acad::eOk);
    ASSERT_EQ(t->setRotation(c.rotation), Acad::eOk);
    // Copied after the setters and before the map, so a refused map can be checked against the
    // exact values the text held.
    std::unique_ptr<AcDbText> before(static_cast<AcDbText*>(t->clone()));
    ASSERT_EQ(t->transformBy(c.xform), c.status);
    const AcGeTol tol(1e-12, 1e-12);
    // A refusal must change nothing. Plain equality with the copy is right here, as no value
    // should have been computed anew.
    if (c.status != Acad::eOk) {
        EXPECT_EQ(t->position(), before->position());
        EXPECT_EQ(t->height(), before->height());
        EXPECT_EQ(t->rotation(), before->rotation());
        EXPECT_EQ(t->normal(), before->normal());
        return;
    }
    EXPECT_TRUE(t->position().isEqualTo(c.position, tol)) << t->position().x << " " << t->position().y;
    // The baseline is compared as a world direction because a rotation is measured from an x axis
    // that depends on the normal. In "mirrored" the normal becomes -Z, so the angle alone would
    // not tell which way the text runs.
    const AcGeVector3d along = cadhost::db::AxesOf(*t).along;
    EXPECT_TRUE(along.isEqualTo(c.along, tol)) << along.x << " " << along.y << " " << along.z;
    EXPECT_TRUE(t->normal().isEqualTo(c.normal, tol)) << t->normal().x << " " << t->normal().y;
    EXPECT_NEAR(t->height(), c.height, 1e-12);
    EXPECT_NEAR(t->widthFactor(), c.widthFactor, 1e-12);
    // The table gives the slant in degrees while the text holds radians, hence the conversion and
    // the wider tolerance.
    EXPECT_NEAR(t->oblique() * 180 / kPi, c.obliqueDeg, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Db, TextMaps, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Text, SettersRefuseWhatNoTextCanHold)
{
    // The refused calls come first and the values are read afterwards, so the checks also prove
    // that a refused setter leaves the default in place.
    AcDbText t;
    const double nan = std::nan("");
    EXPECT_EQ(t.setHeight(0.0), Acad::eInvalidInput);
    EXPECT_EQ(t.setHeight(nan), Acad::eInvalidInput);
    EXPECT_EQ(t.setRotation(HUGE_VAL), Acad::eInvalidInput);
    EXPECT_EQ(t.setNormal(AcGeVector3d(0, 0, 0)), Acad::eInvalidInput);
    EXPECT_EQ(t.setWidthFactor(-1.0), Acad::eInvalidInput);
    EXPECT_EQ(t.setOblique(86 * kPi / 180), Acad::eInvalidInput);
    EXPECT_EQ(t.height(), 1.0);
    EXPECT_EQ(t.rotation(), 0.0);
    EXPECT_EQ(t.normal(), AcGeVector3d::kZAxis);
    EXPECT_EQ(t.widthFactor(), 1.0);
    EXPECT_EQ(t.oblique(), 0.0);
    AcDbMText m;
    // Only the part of a direction that lies in the text's plane counts. (0, 0, 5) runs along the
    // normal and leaves nothing to measure an angle from; (0, -3, 1) leaves (0, -3), which is -90
    // degrees.
    EXPECT_EQ(m.setDirection(AcGeVector3d(0, 0, 5)), Acad::eInvalidInput);
    EXPECT_EQ(m.setDirection(AcGeVector3d(0, -3, 1)), Acad::eOk);
    EXPECT_NEAR(m.rotation(), -kPi / 2, 1e-15);
    EXPECT_EQ(m.setTextHeight(4.0), Acad::eOk);
    EXPECT_EQ(m.height(), 4.0);
}

// A text only moved keeps its values bit for bit, as the file holds them.
TEST(Text, MovingKeepsEveryValue)
{
    // The values are chosen to show any recomputation: a negative angle could come back a full
    // turn larger, and a normal that is not of unit length could shift in its last bits if it were
    // normalised again.
    AcDbText t(AcGePoint3d(1, 2, 3), L"x", 2.5);
    t.setRotation(-2 * kPi / 3);
    t.setNormal(AcGeVector3d(0, 1, 1));
    t.setWidthFactor(0.8);
    t.setOblique(0.2);
    // Taken after the setters, so the reference is what the text really stores and not the
    // arguments given.
    AcDbText before(t);
    ASSERT_EQ(t.transformBy(AcGeMatrix3d::translation(AcGeVector3d(10, -4, 0.5))), Acad::eOk);
    EXPECT_EQ(t.position(), AcGePoint3d(11, -2, 3.5));
    EXPECT_EQ(t.rotation(), before.rotation());
    EXPECT_EQ(t.height(), before.height());
    EXPECT_EQ(t.widthFactor(), before.widthFactor());
    EXPECT_EQ(t.oblique(), before.oblique());
    // Compared component by component, so the check is exact whatever tolerance the vector's own
    // equality may allow.
    const AcGeVector3d n = t.normal(), m = before.normal();
    EXPECT_TRUE(n.x == m.x && n.y == m.y && n.z == m.z);
}

// The box of a rotated text turns with it; multiline text hangs below its position.
TEST(Text, ExtentsTurnWithTheText)
{
    // Unrotated, the two letters fill a box 1.2 wide and 1 high. A quarter turn sends the width up
    // the y axis and the height to negative x, which gives (-1, 0) to (0, 1.2).
    AcDbText t(AcGePoint3d(0, 0, 0), L"AB", 1.0);
    t.setRotation(kPi / 2);
    AcDbExtents x;
    ASSERT_EQ(t.getGeomExtents(x), Acad::eOk);
    EXPECT_TRUE(x.minPoint().isEqualTo(AcGePoint3d(-1, 0, 0))) << x.minPoint().x << " " << x.minPoint().y;
    EXPECT_TRUE(x.maxPoint().isEqualTo(AcGePoint3d(0, 1.2, 0))) << x.maxPoint().x << " " << x.maxPoint().y;

    AcDbMText m;
    // The \P code starts a new paragraph, so there are two lines. The longer one, "AB", sets the
    // width of 1.2; the depth of 8/3 is one line step of 5/3 plus a letter height of 1.
    m.setTextString(L"AB\\PC");
    ASSERT_EQ(m.getGeomExtents(x), Acad::eOk);
    EXPECT_TRUE(x.minPoint().isEqualTo(AcGePoint3d(0, -8.0 / 3.0, 0))) << x.minPoint().y;
    EXPECT_TRUE(x.maxPoint().isEqualTo(AcGePoint3d(1.2, 0, 0))) << x.maxPoint().x;
}

// A rotated dimension measures along its angle: turning the drawing turns the angle.
TEST(Text, RotatedDimensionTurnsWithTheDrawing)
{
    AcDbRotatedDimension d;
    d.setPoint(cadhost::db::DimensionData::kFirst, AcGePoint3d(0, 0, 0));
    d.setPoint(cadhost::db::DimensionData::kSecond, AcGePoint3d(4, 0, 0));
    d.setRotation(0.0);
    // The points turn with the drawing, so the second goes from (4, 0) to (0, 4). Had the angle
    // stayed at 0, the dimension would measure 0 between them instead of 4.
    ASSERT_EQ(d.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis)), Acad::eOk);
    EXPECT_NEAR(d.rotation(), kPi / 2, 1e-12);
    EXPECT_TRUE(d.point(cadhost::db::DimensionData::kSecond).isEqualTo(AcGePoint3d(0, 4, 0)));
}

}  // namespace
