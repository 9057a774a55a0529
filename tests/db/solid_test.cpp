// Solids and traces: their corners, thickness and plane under the maps a
// drawing goes through; bad corners and maps that flatten them are refused.
#include "db/dbsolid.h"
#include "db_fixture.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The map that takes the axes to x, y and z.
AcGeMatrix3d Images(const AcGeVector3d& x, const AcGeVector3d& y, const AcGeVector3d& z)
{
    return AcGeMatrix3d().setCoordSystem(AcGePoint3d::kOrigin, x, y, z);
}

struct SolidMap {
    const char* name;
    AcGeMatrix3d xform;
    Acad::ErrorStatus status;
    AcGeVector3d normal;  // after the map
    double thickness;
};

// The extrusion (normal times thickness) moves with the drawing: a mirror
// turns the normal over and the thickness with it.
const SolidMap kMaps[] = {
    {"moved", AcGeMatrix3d::translation(AcGeVector3d(5, 6, 7)), Acad::eOk, {0, 0, 1}, 0.5},
    {"turned", AcGeMatrix3d::rotation(kPi / 3, AcGeVector3d::kZAxis), Acad::eOk, {0, 0, 1}, 0.5},
    {"scaled", AcGeMatrix3d::scaling(4), Acad::eOk, {0, 0, 1}, 2},
    {"mirrored", Images({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}), Acad::eOk, {0, 0, -1}, -0.5},
    {"stood_up", AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis), Acad::eOk, {0, -1, 0}, 0.5},
    {"stretched", Images({3, 0, 0}, {0, 2, 0}, {0, 0, 1}), Acad::eOk, {0, 0, 1}, 0.5},
    {"flattened", Images({1, 0, 0}, {0, 0, 0}, {0, 0, 1}), Acad::eCannotScaleNonUniformly, {0, 0, 1}, 0.5},
};

class SolidMaps : public ::testing::TestWithParam<SolidMap> {};

TEST_P(SolidMaps, MoveTheCornersAndTheExtrusion)
{
    const SolidMap& c = GetParam();
    const AcGePoint3d corners[4] = {{0, 0, 1}, {2, 0, 1}, {0, 1, 1}, {2, 1, 1}};
    AcDbSolid s(corners[0], corners[1], corners[2], corners[3]);
    s.setThickness(0.5);
    ASSERT_EQ(s.transformBy(c.xform), c.status);
    const AcGeTol tol(1e-12, 1e-12);
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
        AcGePoint3d p;
        ASSERT_EQ(s.getPointAt(i, p), Acad::eOk);
        const AcGePoint3d expected = c.status == Acad::eOk ? c.xform.apply(corners[i]) : corners[i];
        EXPECT_TRUE(p.isEqualTo(expected, tol)) << i << ": " << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_TRUE(s.normal().isEqualTo(c.normal, tol)) << s.normal().x << " " << s.normal().y << " " << s.normal().z;
    EXPECT_NEAR(s.thickness(), c.thickness, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Db, SolidMaps, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Solid, CornersAreKeptByIndexAndBadOnesRefused)
{
    // Three corners: the fourth is the third (a triangle).
    AcDbTrace t(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0));
    AcGePoint3d p;
    ASSERT_EQ(t.getPointAt(3, p), Acad::eOk);
    EXPECT_EQ(p, AcGePoint3d(0, 1, 0));
    EXPECT_EQ(t.getPointAt(4, p), Acad::eInvalidIndex);
    EXPECT_EQ(t.setPointAt(4, AcGePoint3d(1, 1, 0)), Acad::eInvalidIndex);
    EXPECT_EQ(t.setPointAt(3, AcGePoint3d(std::nan(""), 1, 0)), Acad::eInvalidInput);
    EXPECT_EQ(t.setThickness(HUGE_VAL), Acad::eInvalidInput);
    EXPECT_EQ(t.setNormal(AcGeVector3d(0, 0, 0)), Acad::eInvalidInput);
    ASSERT_EQ(t.setPointAt(3, AcGePoint3d(1, 1, 0)), Acad::eOk);
    t.getPointAt(3, p);
    EXPECT_EQ(p, AcGePoint3d(1, 1, 0));
    EXPECT_EQ(t.normal(), AcGeVector3d::kZAxis);

    // A copy keeps its kind; the host does not explode either kind.
    std::unique_ptr<AcRxObject> copy(t.clone());
    EXPECT_EQ(copy->isA(), AcDbTrace::desc());
    EXPECT_EQ(AcDbSolid::cast(copy.get()), nullptr);
    AcDbVoidPtrArray pieces;
    EXPECT_EQ(t.explode(pieces), Acad::eNotApplicable);
    EXPECT_EQ(pieces.length(), 0);
}

// A solid only moved keeps its values bit for bit, as the file holds them.
TEST(Solid, MovingKeepsThicknessAndNormal)
{
    AcDbSolid s(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, -1), AcGePoint3d(1, 0, 0));
    s.setNormal(AcGeVector3d(0, 1, 1));
    s.setThickness(0.3);
    const AcGeVector3d n = s.normal();
    ASSERT_EQ(s.transformBy(AcGeMatrix3d::translation(AcGeVector3d(7, 8, 9))), Acad::eOk);
    EXPECT_EQ(s.thickness(), 0.3);
    EXPECT_TRUE(s.normal().x == n.x && s.normal().y == n.y && s.normal().z == n.z);
}

TEST(Solid, ExtentsHoldTheCornersAndTheThickness)
{
    AcDbSolid s(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0), AcGePoint3d(0, 2, 0), AcGePoint3d(3, 2, 0));
    s.setThickness(-1.5);
    AcDbExtents x;
    ASSERT_EQ(s.getGeomExtents(x), Acad::eOk);
    EXPECT_EQ(x.minPoint(), AcGePoint3d(0, 0, -1.5));
    EXPECT_EQ(x.maxPoint(), AcGePoint3d(3, 2, 0));
}

}  // namespace
