/*
 * Runs the job's stages on threads of their own and keeps whatever they throw for the command
 * thread. The start functions pair a stage procedure with its thread slot and priority, and return
 * at once. The stages share one job object without locking here, so each must have ended before
 * the next is started. Progress is passed on through g_WorkStage, not through return values.
 */
#include "job/StageThreads.h"

#include <windows.h>
#include "acadstrc.h"
#include "acedads.h"
#include "dbid.h"
#include "dbmain.h"
#include "frame/DebugTrace.h"
#include "frame/ResultCodes.h"
#include "frame/UnicodeText.h"
#include "job/DivData.h"

namespace {

// Each stage leaves the status box a moment to show where it got to.
void PauseAfterStage() { boost::this_thread::sleep(boost::posix_time::microseconds(100000)); }

// The block that owns the selection's first entity, or null when it does not open.
AcDbObjectId OwnerBlockOf(const ads_name set)
{
    // Both ids start out null, so each early return below yields a null owner.
    ads_name first = {0, 0};
    AcDbObjectId id, owner;
    if (acedSSName(set, 0, first) != RTNORM || acdbGetObjectId(id, first) != Acad::eOk)
        return owner;
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk || !object)
        return owner;
    // An object that is not an entity leaves the owner null, but it is still closed below; an
    // object left open would block later opens for write.
    if (AcDbEntity* entity = AcDbEntity::cast(object))
        owner = entity->blockId();
    object->close();
    return owner;
}

}  // namespace

void StartStageThread(CDivData* job, StageProc proc, boost::thread& slot, int priority, const char* failureTrace)
{
    // The lambda copies the job pointer and the procedure, because this function returns while the
    // thread still runs. The job itself must outlive the thread.
    boost::thread stage([job, proc] {
        try {
            proc(job);
        } catch (...) {
            // An exception leaving a thread's function would end the whole process. It is stored
            // here instead and may be read once the thread has been joined.
            job->m_StageFailure = std::current_exception();
        }
    });
    // The stage may already be running, or even be finished, before the slot holds its thread. The
    // priority is set through the slot because the local object is empty after the move.
    slot = std::move(stage);
    if (!SetThreadPriority(reinterpret_cast<HANDLE>(slot.native_handle()), priority))
        DebugTrace(FromUtf8(failureTrace));
}

void PrepareDataThreadProc(CDivData* job)
{
    g_WorkStage = 0;
    int32_t count = 0;
    // The dispatcher did not prompt when a pickfirst set exists: it is the one to read.
    if (acedSSLength(job->m_PickfirstSet, &count) == RTNORM && count != 0) {
        // The set changes hands rather than being copied: with the pickfirst name zeroed, only
        // m_SelectionSet refers to it and it is freed once.
        job->m_SelectionSet[0] = job->m_PickfirstSet[0];
        job->m_SelectionSet[1] = job->m_PickfirstSet[1];
        job->m_PickfirstSet[0] = job->m_PickfirstSet[1] = 0;
    }
    // The owner block is looked up while the set still exists, since the set is freed after the
    // read.
    job->m_OwnerBlockId = OwnerBlockOf(job->m_SelectionSet);
    job->ReadSelectionSet(job->m_SelectionSet, job->m_ObjectBase);
    acedSSFree(job->m_SelectionSet);
    // The job's destructor frees this name again, so it must not keep naming a freed set. If the
    // read throws, the set is still held here and the destructor frees it.
    job->m_SelectionSet[0] = job->m_SelectionSet[1] = 0;
    if (!job->m_ObjectBase.empty())
        g_WorkStage = 1;
    PauseAfterStage();
}

void ComputeThreadProc(CDivData* job)
{
    // The result is dropped; g_WorkStage tells whether loops were retained.
    job->ComputeBoundaries();
    PauseAfterStage();
}

void OutputThreadProc(CDivData* job)
{
    job->WriteResults();
    PauseAfterStage();
}

int StartPrepareDataThread()
{
    // The job must already exist, as g_pDivData is dereferenced here. Reading runs at normal
    // priority, while the compute and output stages run at the highest.
    StartStageThread(g_pDivData, PrepareDataThreadProc, g_pDivData->m_PrepareThread, THREAD_PRIORITY_NORMAL,
                     "\nTHREAD_ERROR 2");
    return RESULT_OK;
}

int StartComputeThread()
{
    StartStageThread(g_pDivData, ComputeThreadProc, g_pDivData->m_ComputeThread, THREAD_PRIORITY_HIGHEST,
                     "\nTHREAD_ERROR 1");
    return RESULT_OK;
}

int StartOutputThread()
{
    StartStageThread(g_pDivData, OutputThreadProc, g_pDivData->m_OutputThread, THREAD_PRIORITY_HIGHEST,
                     "\nTHREAD_ERROR 2");
    return RESULT_OK;
}
