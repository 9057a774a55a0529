// The job of one command run: its selection sets, the objects read from the
// selection, the temporary block record and the layers it unlocks for the run.
#pragma once
#include "ed/adscodes.h"
#include "ge/geplane.h"
#include "job/ObjectBase.h"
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

    ads_name m_PickfirstSet = {0, 0};
    ads_name m_SelectionSet = {0, 0};
    ObjectBase m_ObjectBase;
    // The layers locked when the job was made, in table order: unlocked for
    // the run and locked again at its end.
    ObjectIdList m_LockedLayers;
};

resbuf* SelectionKeywordCallback(const wchar_t* keyword);
