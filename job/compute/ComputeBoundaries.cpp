#include <deque>
#include <iterator>
#include <list>

#include <windows.h>
#include "acedads.h"
#include "dbapserv.h"
#include "dbents.h"
#include "geplane.h"
#include "rxobject.h"
#include "engine/run/BasePoint.h"
#include "engine/element/ElementListOps.h"
#include "engine/hull/HullRegistry.h"
#include "engine/passes/WorkItems.h"
#include "frame/Boxes.h"
#include "frame/Globals.h"
#include "frame/PlaneTolerance.h"
#include "frame/ResultCodes.h"
#include "frame/SettingsData.h"
#include "job/compute/ComputeObjects.h"
#include "job/compute/DisjointLoops.h"
#include "job/DivData.h"
#include "job/output/Layers.h"
#include "job/plane/PlaneTransform.h"
#include "job/compute/RunLoopEngine.h"

namespace {

void TraceClosedArcs(const ObjectBase& base)
{
    for (auto it = base.left.begin(); it != base.left.end(); ++it) {
        const AcDbArc* arc = AcDbArc::cast(it->second);
        if (arc && arc->isClosed())
            OutputDebugStringA("\n--ARC IS CLOSED---");
    }
}

}  // namespace

int CDivData::ComputeBoundaries()
{
    if (m_ObjectBase.empty())
        return RESULT_FAIL;
    ResetHullRegistry();
    ClearThreadBasePoints();
    SplitSelfCrossingSplines(m_ObjectBase);
    RemoveUnusableObjects(m_ObjectBase);
    TraceClosedArcs(m_ObjectBase);

    if (!g_pSettings || g_pSettings->m_layer_mode == 0) {
        m_LayerId = acdbHostApplicationServices()->workingDatabase()->clayer();
        MakeLayerUsable(this, m_LayerId);
    } else if (g_pSettings->m_layer_mode == 1) {
        FindOrCreateLayer(this, g_pSettings->m_favorite_layer_name, m_LayerId);
    }
    if (m_LayerId.isNull())
        FindOrCreateLayer(this, g_ProductName, m_LayerId);

    ObjectEntryList others = OrderForPlaneTally(m_ObjectBase);
    ObjectEntryList onPlane;
    std::list<AcRxObject*> entities;
    try {
        PlaneTally tally;
        TallyPlanes(others, tally);
        if (tally.empty()) {
            ClearObjectBase();
            return RESULT_FAIL;
        }
        AcGePlane plane = std::prev(tally.end())->second;
        tally.clear();
        MoveObjectsOnPlane(others, onPlane, plane, g_PlaneTol);
        plane = FacingUp(plane);
        NormalizeOrientations(onPlane, plane);
        ProjectOntoWorkPlane(m_ObjectBase, others, onPlane, plane);
        g_WorkPlane = plane;
        m_Plane = plane;
        TransformObjectsToXYPlane(onPlane, plane);
        for (const ObjectEntry& entry : onPlane)
            entities.push_back(EntryObject(entry));
        onPlane.clear();

        m_Fuzz = CFuzzEstimate(entities);
        if (m_Fuzz.GetStatus() == RESULT_FAIL)
            ShowErrorBox(L"Critical FUZZ error.");

        try {
            BuildElements(entities, m_Elements);
            m_Loops.clear();
            {
                EnvelopeList envelopes;
                PartitionElements(m_Elements, m_WorkItems, envelopes);
            }
            m_UsedElements.clear();
            bool workersEnded = true;
            try {
                RunLoopEngineWorkers(*this);
            } catch (int& code) {
                if (code == ABORT_CODE)
                    throw;
                workersEnded = false;
            }
            if (workersEnded) {
                entities.clear();
                if (g_AbortFlag)
                    throw ABORT_CODE;
            }
        } catch (int& code) {
            if (code == ABORT_CODE) {
                // The loops and work items refer to the elements.
                m_Loops.clear();
                m_WorkItems.clear();
                ClearElementList(m_UsedElements);
                ClearElementList(m_Elements);
            }
            throw;
        }
        m_Elements.splice(m_Elements.end(), m_UsedElements);

        bool chosen = true;
        try {
            if (!m_Loops.empty()) {
                LoopPositionList positions;
                SelectDisjointLoops(m_Loops, positions);
                for (const auto& position : positions)
                    m_SortedLoops.splice(m_SortedLoops.end(), m_Loops, position);
                m_Loops.clear();
                m_Loops.splice(m_Loops.end(), m_SortedLoops);
            }
        } catch (int& code) {
            if (code == ABORT_CODE) {
                m_Loops.clear();
                m_SortedLoops.clear();
                throw;
            }
            chosen = false;
        }
        if (chosen && !m_Loops.empty())
            g_WorkStage = 2;
        ClearObjectBase();
        return RESULT_OK;
    } catch (int& code) {
        if (code == ABORT_CODE) {
            others.clear();
            onPlane.clear();
            entities.clear();
            ClearObjectBase();
            OutputDebugStringA("\nTHROW 2\n");
        }
    }
    return RESULT_OK;
}

bool CDivData::HasPickfirstSet() const
{
    Adesk::Int32 count = 0;
    acedSSLength(m_PickfirstSet, &count);
    return count != 0;
}
