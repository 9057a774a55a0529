#include "job/DivData.h"

#include "acedads.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "engine/element/ElementListOps.h"
#include "job/read/ExplodeClassNames.h"
#include "job/output/Layers.h"
#include "job/TempBlockRecord.h"

CDivData* g_pDivData = nullptr;
std::atomic<int32_t> g_WorkStage{0};

CDivData::CDivData()
{
    EnsureTempBlockRecord(L"Klv_Tmp_Btr_1");
    g_pDivData = this;
    // A cancel of an earlier run must not stop this one.
    g_AbortFlag = false;
    // The objects selected before the command started, if any.
    acedSSGet(L"_I", nullptr, nullptr, nullptr, m_PickfirstSet);
    AppendExplodeClassNames();
    RecordLockedLayers(m_LockedLayers);
    SetLayersLocked(m_LockedLayers, false);
}

CDivData::~CDivData()
{
    // The loops refer to the elements: they go first.
    m_Loops.clear();
    m_SortedLoops.clear();
    // Objects a run read but never got to use are not left behind.
    ClearObjectBase();
    ClearTempBlock(true);
    m_WorkItems.clear();
    ClearElementList(m_Elements);
    // Left here only when a stage ended before splicing them back.
    ClearElementList(m_UsedElements);
    SetLayersLocked(m_LockedLayers, true);
    for (boost::thread* thread : {&m_PrepareThread, &m_ComputeThread, &m_OutputThread})
        if (thread->joinable())
            thread->detach();
    acedSSFree(m_SelectionSet);
    acedSSFree(m_PickfirstSet);
}

int CDivData::ClearObjectBase()
{
    DeleteObjects(m_ObjectBase);
    return RESULT_OK;
}
