// Records are found by their name through an index that follows renames and
// erasures, ignoring case as the table always has.
#include "db_fixture.h"

namespace {

class TableIndex : public DbTest {};

TEST_F(TableIndex, FollowsRenamesAndErasures)
{
    AcDbObjectId walls = cadhost::db::AddLayer(L"Walls");
    AcDbLayerTable* lt = nullptr;
    ASSERT_EQ(db->getLayerTable(lt, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId found;
    ASSERT_EQ(lt->getAt(L"walls", found), Acad::eOk);  // indexes what is there
    {
        AcDbObjectPointer<AcDbLayerTableRecord> r(walls, AcDb::kForWrite);
        ASSERT_EQ(r->setName(L"Doors"), Acad::eOk);
    }
    EXPECT_EQ(lt->getAt(L"WALLS", found), Acad::eKeyNotFound);
    ASSERT_EQ(lt->getAt(L"dOORS", found), Acad::eOk);
    EXPECT_EQ(found, walls);
    // The old name is free again; the new one is taken.
    auto* again = new AcDbLayerTableRecord();
    again->setName(L"walls");
    AcDbObjectId againId;
    ASSERT_EQ(lt->add(againId, again), Acad::eOk);
    again->close();
    auto* dup = new AcDbLayerTableRecord();
    dup->setName(L"DOORS");
    EXPECT_EQ(lt->add(dup), Acad::eDuplicateRecordName);
    delete dup;
    {
        AcDbObjectPointer<AcDbLayerTableRecord> r(againId, AcDb::kForWrite);
        ASSERT_EQ(r->erase(), Acad::eOk);
    }
    EXPECT_EQ(lt->getAt(L"Walls", found), Acad::eKeyNotFound);
    ASSERT_EQ(lt->getAt(L"Walls", found, true), Acad::eOk);
    EXPECT_EQ(found, againId);
    lt->close();
}

}  // namespace
