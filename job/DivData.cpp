#include "job/DivData.h"

#include "ed/selection.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "job/ExplodeClassNames.h"
#include "job/Layers.h"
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
    // Objects a run read but never got to use are not left behind.
    ClearObjectBase();
    ClearTempBlock(true);
    SetLayersLocked(m_LockedLayers, true);
    acedSSFree(m_SelectionSet);
    acedSSFree(m_PickfirstSet);
}

int CDivData::ClearObjectBase()
{
    DeleteObjects(m_ObjectBase);
    return RESULT_OK;
}
