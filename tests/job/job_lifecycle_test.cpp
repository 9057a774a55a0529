/*
 * Checks what a CDivData does to the drawing when it is constructed and what it puts back when it
 * is destroyed. Construction sets the global g_TempBlockId, unlocks the locked layers while noting
 * them in m_LockedLayers, and takes the pickfirst selection; destruction erases the temporary
 * record and locks the noted layers again. Most tests therefore end the job in an inner scope and
 * look at the drawing afterwards, through ids copied or created outside that scope.
 */
#include <gtest/gtest.h>

#include <memory>

#include "job_fixture.h"
#include "base/hostio.h"
#include "frame/ResultCodes.h"
#include "job/DatabaseUtils.h"
#include "job/DivData.h"
#include "job/TempBlockRecord.h"
#include "job/output/Layers.h"

namespace {

class JobLifecycleTest : public JobTest {
protected:
    AcDbObjectId addLockedLayer(const std::wstring& name)
    {
        const AcDbObjectId id = cadhost::db::AddLayer(name);
        // The pointer closes the layer at the end of the function, before a job has to open it.
        AcDbObjectPointer<AcDbLayerTableRecord> layer(id, AcDb::kForWrite);
        layer->setIsLocked(true);
        return id;
    }
    static bool IsLocked(AcDbObjectId id)
    {
        AcDbObjectPointer<AcDbLayerTableRecord> layer(id, AcDb::kForRead);
        return layer->isLocked();
    }
};

TEST_F(JobLifecycleTest, TheTemporaryRecordLastsAsLongAsTheJob)
{
    auto job = std::make_unique<CDivData>();
    const AcDbObjectId block = g_TempBlockId;
    ASSERT_FALSE(block.isNull());
    EXPECT_EQ(FindBlockTableRecord(db, L"Klv_Tmp_Btr_1"), block);
    // Put into the record itself, to show that erasing the record takes its contents along.
    const AcDbObjectId piece = addLine(0, 0, 1, 0, block);
    job.reset();
    EXPECT_TRUE(block.isErased());
    EXPECT_TRUE(piece.isErased());
    EXPECT_TRUE(FindBlockTableRecord(db, L"Klv_Tmp_Btr_1").isNull());
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(JobLifecycleTest, APromptForObjectsEmptiesTheObjectsReadBefore)
{
    CDivData job;
    ASSERT_TRUE(InsertObject(job.m_ObjectBase, AcDbObjectId::kNull,
                             new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))));
    // ESC answers the prompt, so the list must be emptied even when the selection fails.
    cadhost::PushInput(L"ESC");
    EXPECT_EQ(job.SelectObjects(), RESULT_FAIL);
    EXPECT_TRUE(job.m_ObjectBase.empty());
}

TEST_F(JobLifecycleTest, ARecordLeftInTheDrawingIsReusedAndErasedWithItsContents)
{
    // Spelled in capitals and without a reference: the name is matched in any case, and the job
    // takes the record over as its own.
    const AcDbObjectId left = cadhost::db::AddBlock(
        L"KLV_TMP_BTR_1", AcGePoint3d::kOrigin, {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))});
    {
        CDivData job;
        EXPECT_EQ(g_TempBlockId, left);
    }
    EXPECT_TRUE(left.isErased());
}

TEST_F(JobLifecycleTest, AUsersBlockOfTheNameOutlivesTheJobWithItsContentsAndReferences)
{
    const AcDbObjectId user = cadhost::db::AddBlock(
        L"Klv_Tmp_Btr_1", AcGePoint3d::kOrigin, {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))});
    // The reference is what marks the block as the user's. Without one, as in the test before, the
    // job would take the record over and erase it.
    const AcDbObjectId reference = cadhost::db::AddEntity(new AcDbBlockReference(AcGePoint3d(5, 5, 0), user));
    {
        CDivData job;
        EXPECT_NE(g_TempBlockId, user);
        EXPECT_FALSE(g_TempBlockId.isNull());
    }
    EXPECT_FALSE(user.isErased());
    EXPECT_FALSE(reference.isErased());
    AcDbObjectPointer<AcDbBlockTableRecord> record(user, AcDb::kForRead);
    ASSERT_EQ(record.openStatus(), Acad::eOk);
    ASSERT_EQ(record->entityIds().size(), 1u);
    EXPECT_FALSE(record->entityIds().front().isErased());
}

TEST_F(JobLifecycleTest, EveryRunOfTheSameDrawingHasARecordOfItsOwn)
{
    AcDbObjectId first;
    {
        CDivData job;
        first = g_TempBlockId;
    }
    {
        CDivData job;
        // The first record was erased with its job, so the second job must not pick it up again by
        // name.
        EXPECT_NE(g_TempBlockId, first);
        EXPECT_FALSE(g_TempBlockId.isErased());
    }
}

TEST_F(JobLifecycleTest, LockedLayersAreUnlockedForTheRunAndLockedAgainAfter)
{
    const AcDbObjectId a = addLockedLayer(L"A"), b = addLockedLayer(L"B");
    const AcDbObjectId open = cadhost::db::AddLayer(L"Open");
    {
        CDivData job;
        EXPECT_EQ(job.m_LockedLayers, (ObjectIdList{a, b}));
        EXPECT_FALSE(IsLocked(a));
        EXPECT_FALSE(IsLocked(b));
        // The output layer made usable in between is locked again as well.
        AcDbObjectId out;
        // The lower-case name finds layer A, which the job has already unlocked. Being in
        // m_LockedLayers, it is still locked when the job ends.
        FindOrCreateLayer(&job, L"a", out);
        EXPECT_EQ(out, a);
    }
    EXPECT_TRUE(IsLocked(a));
    EXPECT_TRUE(IsLocked(b));
    EXPECT_FALSE(IsLocked(open));
}

TEST_F(JobLifecycleTest, WithoutLockedLayersNoLayerChanges)
{
    const AcDbObjectId open = cadhost::db::AddLayer(L"Open");
    {
        CDivData job;
        EXPECT_TRUE(job.m_LockedLayers.empty());
        SetLayersLocked(ObjectIdList{open}, false);
    }
    EXPECT_FALSE(IsLocked(open));
    EXPECT_FALSE(IsLocked(db->clayer()));
}

TEST_F(JobLifecycleTest, AJobWhoseLocksFailStillUnlocksAndRelocksTheLayers)
{
    const AcDbObjectId a = addLockedLayer(L"A");
    // Only the temporary record needs the document lock. Switching the layers does without it, so
    // they must still be restored.
    FailLocks();
    {
        CDivData job;
        EXPECT_TRUE(g_TempBlockId.isNull());
        EXPECT_FALSE(IsLocked(a));
    }
    EXPECT_TRUE(IsLocked(a));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(JobLifecycleTest, ThePickfirstSelectionIsStillTaken)
{
    const AcDbObjectId line = addLine(0, 0, 1, 0);
    // Set before the job is constructed, since the constructor takes the selection.
    cadhost::SetPickfirst({line});
    CDivData job;
    EXPECT_EQ(cadhost::SelectionSetIds(job.m_PickfirstSet), std::vector<AcDbObjectId>{line});
}

}  // namespace
