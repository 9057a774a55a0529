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
#include "frame/DebugTrace.h"
#include "frame/Globals.h"
#include "frame/PlaneTolerance.h"
#include "frame/ResultCodes.h"
#include "frame/SettingsData.h"
#include "job/compute/ComputeObjects.h"
#include "job/compute/DisjointLoops.h"
#include "job/DivData.h"
#include "job/plane/PlaneTransform.h"
#include "job/compute/RunLoopEngine.h"

namespace {

void TraceClosedArcs(const ObjectBase& base)
{
    for (auto it = base.left.begin(); it != base.left.end(); ++it) {
        const AcDbArc* arc = AcDbArc::cast(it->second);
        if (arc && arc->isClosed())
            DebugTrace(L"\n--ARC IS CLOSED---");
    }
}

// Leaves in the base only the objects the engine can use.
void PrepareObjects(ObjectBase& base)
{
    ResetHullRegistry();
    ClearThreadBasePoints();
    SplitSelfCrossingSplines(base);
    RemoveUnusableObjects(base);
    TraceClosedArcs(base);
}

// Takes the plane most objects lie on as the work plane and brings its
// objects into the XY plane, their entities into `entities`; false when no
// object lies on a plane.
bool FlattenOntoWorkPlane(CDivData& job, ObjectEntryList& others, ObjectEntryList& onPlane,
                          std::list<AcRxObject*>& entities)
{
    PlaneTally tally;
    TallyPlanes(others, tally);
    if (tally.empty())
        return false;
    AcGePlane plane = std::prev(tally.end())->second;
    tally.clear();
    CDivData::MoveObjectsOnPlane(others, onPlane, plane, g_PlaneTol);
    plane = FacingUp(plane);
    NormalizeOrientations(onPlane, plane);
    ProjectOntoWorkPlane(job.m_ObjectBase, others, onPlane, plane);
    g_WorkPlane = plane;
    job.m_Plane = plane;
    CDivData::TransformObjectsToXYPlane(onPlane, plane);
    for (const ObjectEntry& entry : onPlane)
        entities.push_back(EntryObject(entry));
    onPlane.clear();
    return true;
}

void EstimateFuzz(CDivData& job, const std::list<AcRxObject*>& entities)
{
    job.m_Fuzz = CFuzzEstimate(entities);
    if (job.m_Fuzz.GetStatus() == RESULT_FAIL)
        ShowErrorBox(L"Critical FUZZ error.");
}

// The elements of the entities, cut into work items and traced by the
// workers into m_Loops; the elements they used wait in m_UsedElements.
void TraceLoops(CDivData& job, std::list<AcRxObject*>& entities)
{
    job.BuildElements(entities, job.m_Elements);
    job.m_Loops.clear();
    {
        EnvelopeList envelopes;
        PartitionElements(job.m_Elements, job.m_WorkItems, envelopes);
    }
    job.m_UsedElements.clear();
    try {
        RunLoopEngineWorkers(job);
    } catch (int& code) {
        RethrowAbort(code);
        return;
    }
    entities.clear();
    PollAbort();
}

// m_Loops becomes the disjoint loops, largest first; false, and the loops
// left as found, when the choice failed.
bool ChooseDisjointLoops(CDivData& job)
{
    try {
        if (!job.m_Loops.empty()) {
            LoopPositionList positions;
            SelectDisjointLoops(job.m_Loops, positions);
            for (const auto& position : positions)
                job.m_SortedLoops.splice(job.m_SortedLoops.end(), job.m_Loops, position);
            job.m_Loops.clear();
            job.m_Loops.splice(job.m_Loops.end(), job.m_SortedLoops);
        }
    } catch (int& code) {
        RethrowAbort(code);
        return false;
    }
    return true;
}

// After a cancel the stage keeps nothing. The loops and work items refer to
// the elements, the elements to the objects: they go in that order.
void ReleaseAfterCancel(CDivData& job, ObjectEntryList& others, ObjectEntryList& onPlane,
                        std::list<AcRxObject*>& entities)
{
    job.m_Loops.clear();
    job.m_SortedLoops.clear();
    job.m_WorkItems.clear();
    ClearElementList(job.m_UsedElements);
    ClearElementList(job.m_Elements);
    others.clear();
    onPlane.clear();
    entities.clear();
    job.ClearObjectBase();
    DebugTrace(L"\nTHROW 2\n");
}

}  // namespace

int CDivData::ComputeBoundaries()
{
    if (m_ObjectBase.empty())
        return RESULT_FAIL;
    ObjectEntryList others;
    ObjectEntryList onPlane;
    std::list<AcRxObject*> entities;
    try {
        PrepareObjects(m_ObjectBase);
    } catch (int& code) {
        // A cancel while splines are cut keeps nothing; any other code goes on as before.
        if (code != ABORT_CODE)
            throw;
        ReleaseAfterCancel(*this, others, onPlane, entities);
        return RESULT_OK;
    }
    others = OrderForPlaneTally(m_ObjectBase);
    try {
        if (!FlattenOntoWorkPlane(*this, others, onPlane, entities)) {
            ClearObjectBase();
            return RESULT_FAIL;
        }
        EstimateFuzz(*this, entities);
        TraceLoops(*this, entities);
        m_Elements.splice(m_Elements.end(), m_UsedElements);
        if (ChooseDisjointLoops(*this) && !m_Loops.empty())
            g_WorkStage = 2;
        ClearObjectBase();
    } catch (int& code) {
        // Any other code ends the stage as it stands.
        if (code == ABORT_CODE)
            ReleaseAfterCancel(*this, others, onPlane, entities);
    }
    return RESULT_OK;
}

bool CDivData::HasPickfirstSet() const
{
    Adesk::Int32 count = 0;
    acedSSLength(m_PickfirstSet, &count);
    return count != 0;
}
