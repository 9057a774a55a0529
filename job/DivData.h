// The job of one command run: its selection sets, the objects read from the
// selection, the temporary block record and the layers it unlocks for the run.
#pragma once
#include <atomic>
#include <cstdint>
#include <exception>
#include <list>

#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include "adscodes.h"
#include "dbid.h"
#include "geplane.h"
#include "rxobject.h"
#include "engine/loop/ClosedLoop.h"
#include "engine/element/ElementGroup.h"
#include "engine/element/ElementList.h"
#include "engine/run/FuzzEstimate.h"
#include "job/read/ObjectBase.h"
#include "job/ObjectIdLists.h"

class CDivData {
public:
    CDivData();
    ~CDivData();
    CDivData(const CDivData&) = delete;
    CDivData& operator=(const CDivData&) = delete;

    // Prompts for the objects; RESULT_OK when at least one was selected.
    int SelectObjects();
    // Deletes every object read and empties the base. RESULT_OK.
    int ClearObjectBase();
    // Fills the base from the set: curves as clones, compound entities,
    // blocks and arrays exploded; the drawing is left as it was. A cancel
    // leaves the base empty. RESULT_OK.
    int ReadSelectionSet(const ads_name set, ObjectBase& base);

    // The plane functions: they use none of the job's data.
    // Moves the entries of `source` that lie on the plane to `destination`,
    // which is emptied first; RESULT_FAIL and nothing changed for an empty source.
    static int MoveObjectsOnPlane(ObjectEntryList& source, ObjectEntryList& destination, const AcGePlane& plane,
                           const AcGeTol& tol);
    // Takes the next group of entries that share a plane out of `source`
    // (at least one entry); entries of non-planar entities leave the source.
    // RESULT_FAIL when nothing planar is left.
    static int ExtractPlaneGroup(ObjectEntryList& source, ObjectEntryList& group, AcGePlane& plane,
                                 const AcGeTol& tol);
    static int TransformObjectsToXYPlane(ObjectEntryList& objects, const AcGePlane& plane);

    // Stage 2: from the objects read to the disjoint loops to write. RESULT_FAIL
    // when nothing was read or nothing lies on a plane; RESULT_OK otherwise,
    // a cancel included.
    int ComputeBoundaries();
    // Appends the elements of the entities, which must outlive them. RESULT_OK.
    int BuildElements(const std::list<AcRxObject*>& entities, ElementList& out);
    // One engine pass over every work item still queued; RESULT_FAIL after a cancel.
    int RunLoopEngine();
    bool HasPickfirstSet() const;
    // Stage 3: the chosen loops into the drawing. RESULT_FAIL when there is none.
    int WriteResults();

    // Loops found by the workers; after stage 2 the chosen ones, largest first.
    std::list<CKlvClosedLoop> m_Loops;
    std::list<CKlvClosedLoop> m_SortedLoops;
    boost::thread m_ComputeThread;
    boost::thread m_OutputThread;
    boost::thread m_PrepareThread;
    // What escaped a stage thread, to be reported on the command thread: the
    // stages catch only their cancel, and a thread must not end the host.
    std::exception_ptr m_StageFailure;

    ads_name m_PickfirstSet = {0, 0};
    ads_name m_SelectionSet = {0, 0};
    ObjectBase m_ObjectBase;
    CFuzzEstimate m_Fuzz;
    std::list<ElementGroup> m_WorkItems;
    // Guards m_WorkItems and m_Elements while workers take work.
    boost::mutex m_WorkItemsMutex;
    // Guards the merge of a worker's results into m_Loops and m_UsedElements.
    boost::mutex m_ResultsMutex;
    // The block that owns the selection's first entity: the output goes there.
    AcDbObjectId m_OwnerBlockId;
    AcDbObjectId m_LayerId;
    AcGePlane m_Plane;
    ElementList m_Elements;
    ElementList m_UsedElements;
    // The layers locked when the job was made, in table order: unlocked for
    // the run and locked again at its end.
    ObjectIdList m_LockedLayers;
};

resbuf* SelectionKeywordCallback(const wchar_t* keyword);

// The current job, from its construction on.
extern CDivData* g_pDivData;
// Stage reached: 0 at the start of stage 1, 1 when objects were read, 2 when
// loops were retained. Written by a stage thread, read after joining it.
extern std::atomic<int32_t> g_WorkStage;

// The stage threads' procedures; each returns by itself, also after a cancel.
void PrepareDataThreadProc(CDivData* job);
void ComputeThreadProc(CDivData* job);
void OutputThreadProc(CDivData* job);
// The pool's task: one RunLoopEngine, its result dropped.
void RunLoopEngineTask(CDivData* job);
// Each starts its stage on g_pDivData without waiting for it. RESULT_OK.
int StartPrepareDataThread();
int StartComputeThread();
int StartOutputThread();
