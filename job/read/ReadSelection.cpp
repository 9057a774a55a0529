#include "acedads.h"
#include "acadstrc.h"
#include "dbents.h"
#include "dbid.h"
#include "dbmain.h"
#include "dbobjptr.h"
#include "rxobject.h"
#include "frame/Cancellation.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "job/DivData.h"
#include "job/read/ExplodeBlocks.h"
#include "job/read/ExplodeEntities.h"

namespace {

// Sorts the selected entities that open into block references (by the exact
// class) and the rest. Throws ABORT_CODE.
void SortSelection(const ads_name set, ObjectIdList& references, ObjectIdList& others)
{
    Adesk::Int32 length = 0;
    if (acedSSLength(set, &length) != RTNORM)
        length = 0;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name name = {0, 0};
        AcDbObjectId id;
        if (acedSSName(set, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk) {
            AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
            if (entity.openStatus() == Acad::eOk)
                (entity->isA() == AcDbBlockReference::desc() ? references : others).push_back(id);
        }
        PollAbort();
    }
}

void ReadEntity(const AcDbObjectId& id, ObjectBase& base)
{
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    if (entity.openStatus() != Acad::eOk)
        return;
    ObjectList pieces;
    ExplodeEntityToCurves(entity.object(), pieces);
    for (AcRxObject* piece : pieces) {
        if (!IsResident(piece)) {
            if (!InsertObject(base, id, piece))
                delete piece;
            continue;
        }
        // The entity itself, kept whole: the base takes a clone.
        ObjectList clones;
        CollectExplodedEntities(AcDbEntity::cast(piece), clones);
        for (AcRxObject* clone : clones)
            if (!InsertObject(base, id, clone))
                delete clone;
    }
}

}  // namespace

int CDivData::ReadSelectionSet(const ads_name set, ObjectBase& base)
{
    try {
        ObjectIdList references, others;
        SortSelection(set, references, others);
        for (const AcDbObjectId& id : others) {
            ReadEntity(id, base);
            PollAbort();
        }
        ExplodeBlockReference(references, base);
    } catch (int code) {
        // A cancelled read leaves nothing for the later stages.
        if (code == ABORT_CODE)
            DeleteObjects(base);
    }
    return RESULT_OK;
}
