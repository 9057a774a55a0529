// The explode helpers on their own: who owns what comes out, and arrays
// replaced by their items in a list of ids.
#include <gtest/gtest.h>

#include "read_fixture.h"
#include "job/read/AssociativeArrays.h"
#include "job/read/ExplodeEntities.h"

namespace {

// These tests call the explode helpers directly, without a job reading a selection. The first
// follows ownership through the two collecting calls and DeleteObjects, and the second checks how
// a list of ids is rewritten in place.
class ExplodeEntitiesTest : public ReadTest {};

TEST_F(ExplodeEntitiesTest, AResidentEntityIsNeverDeletedAndKeptOnesAreCloned)
{
    // Three vertices on an open polyline make two segments, hence the two pieces expected below.
    auto* pl = new AcDbPolyline();
    pl->addVertexAt(0, AcGePoint2d(0, 0));
    pl->addVertexAt(1, AcGePoint2d(1, 0));
    pl->addVertexAt(2, AcGePoint2d(1, 1));
    const AcDbObjectId polyline = addEntity(pl);
    const AcDbObjectId lineId = addLine(0, 0, 2, 0);
    {
        AcDbObjectPointer<AcDbEntity> entity(polyline, AcDb::kForRead);
        ObjectList pieces;
        ExplodeEntityToCurves(entity.object(), pieces);
        ASSERT_EQ(pieces.size(), 2u);
        for (AcRxObject* piece : pieces)
            EXPECT_FALSE(IsResident(piece));
        // The pieces belong to the caller and are in no database, so they have to be deleted here.
        DeleteObjects(pieces);
    }
    AcDbObjectPointer<AcDbEntity> entity(lineId, AcDb::kForRead);
    ObjectList kept, cloned;
    // A line is kept whole, so this list holds the drawing's own entity and not a copy.
    // CollectExplodedEntities differs just there: it hands out a clone that the caller may own.
    ExplodeEntityToCurves(entity.object(), kept);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front(), entity.object());
    CollectExplodedEntities(entity.object(), cloned);
    ASSERT_EQ(cloned.size(), 1u);
    EXPECT_NE(cloned.front(), entity.object());
    EXPECT_FALSE(IsResident(cloned.front()));
    DeleteObjects(kept);  // leaves the resident line alone
    DeleteObjects(cloned);
    EXPECT_FALSE(lineId.isErased());
}

TEST_F(ExplodeEntitiesTest, ArraysInAListAreReplacedByTheirItems)
{
    const AcDbObjectId cell = cadhost::db::AddBlock(L"Cell", AcGePoint3d::kOrigin, {line(0, 0, 1, 0)});
    const AcDbObjectId plain = addReference(cell, AcGePoint3d::kOrigin);
    auto* array = new AcDbBlockReference(AcGePoint3d::kOrigin, cell);
    // Two item transforms, the identity and a shift of 3 along X, stand for two references to the
    // cell.
    array->setArrayItems({AcGeMatrix3d(), AcGeMatrix3d::translation(AcGeVector3d(3, 0, 0))});
    const AcDbObjectId arrayId = addEntity(array);
    const AcDbObjectId lineId = addLine(0, 0, 1, 1);

    ObjectIdList ids{plain, arrayId, lineId};
    ExplodeAssociativeArray(ids);
    // Three ids went in, the array's one is taken out and its two items come in: 3 - 1 + 2 = 4.
    // The other ids keep their order at the front and the items follow them, which is why the loop
    // starts at 2.
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], plain);
    EXPECT_EQ(ids[1], lineId);
    EXPECT_TRUE(arrayId.isErased());
    for (size_t i = 2; i < ids.size(); ++i) {
        AcDbObjectPointer<AcDbBlockReference> item(ids[i], AcDb::kForRead);
        ASSERT_EQ(item.openStatus(), Acad::eOk);
        EXPECT_FALSE(AcDbAssocArrayActionBody::isAssociativeArray(item.object()));
        EXPECT_EQ(item->blockTableRecord(), cell);
    }
}

}  // namespace
