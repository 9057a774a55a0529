// The database helpers as the stage threads call them: on a thread of their
// own while the command thread waits, with the job made and destroyed on the
// command thread.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "job_fixture.h"
#include "job/output/AnonymousGroup.h"
#include "job/DatabaseUtils.h"
#include "job/DivData.h"
#include "job/output/Layers.h"
#include "job/TempBlockRecord.h"

namespace {

// Runs the database helpers on a second thread while the test's own thread waits in join(). The
// job is made before that thread starts and destroyed after it ends, both on the test's thread.
// Results come back through locals captured by reference, so they are read only after the join.
class StageThreadTest : public JobTest {};

TEST_F(StageThreadTest, HelpersRunOnAStageThreadUnderItsOwnLocks)
{
    const AcDbObjectId source = addLine(0, 0, 5, 0);
    auto job = std::make_unique<CDivData>();
    const AcDbObjectId block = g_TempBlockId;
    // Adding the line and making the job may have locked the document on this thread. Those events
    // are dropped so that each one left must carry the stage's thread id.
    cadhost::db::ClearDocLockEvents();

    AcDbObjectId layer, first, second;
    int cleared = -1;
    bool emptied = false;
    std::thread stage([&] {
        FindOrCreateLayer(job.get(), L"Velmora", layer);
        MakeLayerUsable(job.get(), layer);
        AppendEntityToBlock(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
        ObjectIdList pieces;
        CollectTempBlockEntityIds(nullptr, pieces, false);
        TransformEntitiesById(pieces, AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0)));
        // Gives the number of entities removed: the one line appended above, hence the 1 expected
        // below.
        cleared = ClearTempBlock(false);
        emptied = IsTempBlockEmpty();
        // Held until the lambda returns, so it covers both appends, the group and the erase.
        AcAxDocLock lock;
        first = AppendEntityToBlock(cadhost::db::ModelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)));
        second = AppendEntityToBlock(cadhost::db::ModelSpaceId(), new AcDbLine(AcGePoint3d(2, 0, 0), AcGePoint3d(2, 2, 0)));
        CreateAnonymousGroup(ObjectIdVector{first, second});
        EraseObjectById(source);
    });
    // Taken before the join, since a joined thread answers with the id that stands for no thread.
    const std::thread::id stageId = stage.get_id();
    stage.join();

    EXPECT_FALSE(layer.isNull());
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(emptied);
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(second.isNull());
    EXPECT_TRUE(source.isErased());
    const auto events = cadhost::db::DocLockEvents();
    ASSERT_FALSE(events.empty());
    for (const auto& e : events) {
        EXPECT_EQ(e.thread, stageId);
        EXPECT_EQ(e.status, Acad::eOk);
    }
    // The locks and unlocks have to balance once the stage is over.
    EXPECT_EQ(cadhost::db::DocLockDepth(db), 0);

    job.reset();
    EXPECT_TRUE(block.isErased());
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(StageThreadTest, ErrorsMetOnAStageThreadAreShownThere)
{
    auto job = std::make_unique<CDivData>();
    // The append is refused, so the line stays with the test and the unique_ptr frees it.
    auto line = std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    // Starts as a valid id, so the null below can only come from the call.
    AcDbObjectId id = g_TempBlockId;
    std::thread stage([&] { id = AppendEntityToBlock(AcDbObjectId::kNull, line.get()); });
    stage.join();
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"Error 402-36"});
}

}  // namespace
