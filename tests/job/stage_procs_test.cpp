// The stage procedures and their starters: what stage 1 takes from the
// selection, the priorities the stages run at, and what escapes a stage.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "job_fixture.h"
#include "ed/selection.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "job/DivData.h"
#include "job/StageThreads.h"
#include "win/threadpriority.h"

namespace {

// Runs the stage procedures both directly and through their starters. A procedure reports through
// g_WorkStage and the job's members; a starter puts it on one of the job's threads, which the test
// joins before it looks at results. TearDown undoes the thread priorities and the abort flag,
// which are shared by the whole process.
class StageProcsTest : public JobTest {
protected:
    void TearDown() override
    {
        cadhost::FailThreadPriority(false);
        cadhost::ClearThreadPriorities();
        g_AbortFlag = false;
        JobTest::TearDown();
    }
};

TEST_F(StageProcsTest, StageOneTakesThePickfirstSetAndItsOwnerBlock)
{
    const AcDbObjectId line = addLine(0, 0, 5, 0);
    cadhost::SetPickfirst({line});
    auto job = std::make_unique<CDivData>();
    // A value that the test does not expect back, so the 1 below must have been written by the
    // procedure.
    g_WorkStage = 7;
    PrepareDataThreadProc(job.get());
    EXPECT_EQ(g_WorkStage, 1);
    EXPECT_EQ(job->m_ObjectBase.size(), 1u);
    EXPECT_EQ(job->m_ObjectBase.left.begin()->first, line);
    EXPECT_EQ(job->m_OwnerBlockId, cadhost::db::ModelSpaceId());
    // The job must not keep the name of a freed set, so both halves are back to zero.
    EXPECT_EQ(job->m_PickfirstSet[0], 0);
    EXPECT_EQ(job->m_PickfirstSet[1], 0);
    EXPECT_EQ(cadhost::OpenSelectionSetCount(), 0) << "the set read is freed";
}

TEST_F(StageProcsTest, StageOneReadsThePromptedSetWhenThereIsNoPickfirst)
{
    // One line lies in a block of its own and one in model space. Only the second is in the
    // prompted set, so one object is read and model space is the owner.
    const AcDbObjectId block = addTempBlock(L"Owner");
    addLine(0, 0, 5, 0, block);
    addLine(0, 0, 0, 5);
    auto job = std::make_unique<CDivData>();
    ASSERT_EQ(acedSSGet(L"_X", nullptr, nullptr, nullptr, job->m_SelectionSet), RTNORM);
    PrepareDataThreadProc(job.get());
    EXPECT_EQ(g_WorkStage, 1);
    EXPECT_EQ(job->m_ObjectBase.size(), 1u);
    EXPECT_EQ(job->m_OwnerBlockId, cadhost::db::ModelSpaceId());
}

TEST_F(StageProcsTest, NothingReadableLeavesTheStageAtZero)
{
    auto job = std::make_unique<CDivData>();
    // Starts at 1 so that the 0 below shows the procedure lowering it, not merely leaving it
    // alone.
    g_WorkStage = 1;
    PrepareDataThreadProc(job.get());
    EXPECT_EQ(g_WorkStage, 0);
    EXPECT_TRUE(job->m_ObjectBase.empty());
    EXPECT_TRUE(job->m_OwnerBlockId.isNull());
}

TEST_F(StageProcsTest, ACancelBeforeTheReadLeavesNothingToCompute)
{
    cadhost::SetPickfirst({addLine(0, 0, 5, 0)});
    auto job = std::make_unique<CDivData>();
    // The flag goes up after the job is made, because a new job clears an earlier cancel.
    g_AbortFlag = true;
    PrepareDataThreadProc(job.get());
    EXPECT_EQ(g_WorkStage, 0);
    EXPECT_TRUE(job->m_ObjectBase.empty());
}

TEST_F(StageProcsTest, StartersRunTheirStagesAtTheirPriorities)
{
    cadhost::SetPickfirst({addLine(0, 0, 5, 0)});
    auto job = std::make_unique<CDivData>();
    // The starters take no argument and work on this global, so it has to point at the job under
    // test.
    ASSERT_EQ(g_pDivData, job.get());
    StartPrepareDataThread();
    // The priority is read before the join: a joined std::thread no longer has a native handle to
    // ask about.
    EXPECT_EQ(GetThreadPriority(reinterpret_cast<HANDLE>(job->m_PrepareThread.native_handle())),
              THREAD_PRIORITY_NORMAL);
    job->m_PrepareThread.join();
    EXPECT_EQ(g_WorkStage, 1);

    // With nothing to compute, stage 2 ends at once.
    job->ClearObjectBase();
    StartComputeThread();
    EXPECT_EQ(GetThreadPriority(reinterpret_cast<HANDLE>(job->m_ComputeThread.native_handle())),
              THREAD_PRIORITY_HIGHEST);
    job->m_ComputeThread.join();
    // The stage stays at 1, the value stage 1 left, because an empty base gives stage 2 nothing to
    // finish.
    EXPECT_EQ(g_WorkStage, 1);
    EXPECT_FALSE(job->m_StageFailure);
}

TEST_F(StageProcsTest, ARefusedPriorityIsTracedAndTheStageRunsAllTheSame)
{
    cadhost::FailThreadPriority(true);
    cadhost::SetPickfirst({addLine(0, 0, 5, 0)});
    auto job = std::make_unique<CDivData>();
    StartPrepareDataThread();
    job->m_PrepareThread.join();
    StartComputeThread();
    job->m_ComputeThread.join();
    // Both stages were joined, so a refused priority stopped neither the read nor the end of the
    // run.
    EXPECT_EQ(g_WorkStage, 1);
    EXPECT_NE(cadhost::DebugLogText().find(L"\nTHREAD_ERROR 2"), std::wstring::npos);
    EXPECT_NE(cadhost::DebugLogText().find(L"\nTHREAD_ERROR 1"), std::wstring::npos);
}

TEST_F(StageProcsTest, AFailureInAStageIsKeptForTheCommandThread)
{
    auto job = std::make_unique<CDivData>();
    // An exception that leaves a std::thread's function ends the process. The starter's wrapper
    // therefore has to catch it and keep it in m_StageFailure, where the thread that joins can
    // rethrow it with its type intact.
    StartStageThread(
        job.get(), [](CDivData*) { throw std::runtime_error("disk on fire"); }, job->m_OutputThread,
        THREAD_PRIORITY_HIGHEST, "");
    job->m_OutputThread.join();
    // Read only after the join, which makes what the stage thread wrote visible here.
    ASSERT_TRUE(job->m_StageFailure);
    EXPECT_THROW(std::rethrow_exception(job->m_StageFailure), std::runtime_error);
}

}  // namespace
