// The extents of a minsert come from its corner copies: the same box as all
// copies give, found without exploding rows times columns of them.
#include "db_fixture.h"

#include <memory>

namespace {

class MInsertExtents : public DbTest {};

TEST_F(MInsertExtents, CornerCopiesSpanTheWholeArray)
{
    // The line gives one copy a box of 1 by 2, so the far corner of the array shows whether the
    // size of a copy was counted as well as the spacing.
    AcDbObjectId block = cadhost::db::AddBlock(
        L"Item", AcGePoint3d::kOrigin, {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 0))});
    struct Grid {
        Adesk::UInt16 columns, rows;
        double dx, dy, rotation;
    };
    // Negative spacing puts the last copy on the low side, and rotation can make any corner copy
    // the extreme one, so minimum and maximum must come from all the corners.
    for (const Grid g : {Grid{5, 3, 10.0, 20.0, 0.0}, Grid{4, 7, -3.0, 2.5, 0.7}, Grid{1, 9, 0.0, -4.0, 2.0}}) {
        AcDbMInsertBlock grid(AcGePoint3d(1, 1, 0), block, g.columns, g.rows, g.dx, g.dy);
        grid.setRotation(g.rotation);
        AcDbVoidPtrArray pieces;
        ASSERT_EQ(grid.explode(pieces), Acad::eOk);
        AcDbExtents expected;
        for (void* p : pieces) {
            std::unique_ptr<AcDbEntity> e(static_cast<AcDbEntity*>(p));
            AcDbExtents x;
            ASSERT_EQ(e->getGeomExtents(x), Acad::eOk);
            expected.addExt(x);
        }
        AcDbExtents got;
        ASSERT_EQ(grid.getGeomExtents(got), Acad::eOk);
        EXPECT_TRUE(got.minPoint().isEqualTo(expected.minPoint())) << g.columns << "x" << g.rows;
        EXPECT_TRUE(got.maxPoint().isEqualTo(expected.maxPoint())) << g.columns << "x" << g.rows;
    }
    // That is over a billion copies. The last one starts at 2 * 32766 = 65532 both ways, and the
    // line end (1, 2) makes the corner (65533, 65534).
    AcDbMInsertBlock huge(AcGePoint3d(0, 0, 0), block, 32767, 32767, 2.0, 2.0);
    AcDbExtents got;
    ASSERT_EQ(huge.getGeomExtents(got), Acad::eOk);
    EXPECT_TRUE(got.maxPoint().isEqualTo(AcGePoint3d(2 * 32766 + 1, 2 * 32766 + 2, 0)));
}

}  // namespace
