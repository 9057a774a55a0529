#include "job/read/ExplodeEntities.h"

#include <deque>

#include "acadstrc.h"
#include "dbid.h"
#include "dbmain.h"
#include "dbobjptr.h"
#include "rxobject.h"
#include "frame/ResultCodes.h"
#include "job/read/EntityClass.h"

namespace {

void DropObject(AcRxObject* object)
{
    if (!IsResident(object))
        delete object;
}

void KeepIfVisible(AcRxObject* object, ObjectList& out)
{
    const AcDbEntity* entity = AcDbEntity::cast(object);
    if (entity && entity->visibility() == AcDb::kVisible)
        out.push_back(object);
    else
        DropObject(object);
}

}  // namespace

bool IsResident(const AcRxObject* object)
{
    const AcDbEntity* entity = AcDbEntity::cast(object);
    return entity && !entity->blockId().isNull();
}

int ExplodeEntityToCurves(AcRxObject* object, ObjectList& out)
{
    std::deque<AcRxObject*> queue;
    if (object)
        queue.push_back(object);
    while (!queue.empty()) {
        AcRxObject* front = queue.front();
        queue.pop_front();
        switch (ClassifyEntityClass(front)) {
        case CLASS_KEEP:
            KeepIfVisible(front, out);
            break;
        case CLASS_EXPLODE: {
            AcDbVoidPtrArray pieces;
            const Acad::ErrorStatus es = AcDbEntity::cast(front)->explode(pieces);
            if (es == Acad::eNotApplicable) {
                for (void* piece : pieces)
                    delete static_cast<AcDbEntity*>(piece);
                KeepIfVisible(front, out);
                break;
            }
            for (void* piece : pieces)
                if (piece)
                    queue.push_back(static_cast<AcDbEntity*>(piece));
            DropObject(front);
            break;
        }
        default:
            DropObject(front);
            break;
        }
    }
    return RESULT_OK;
}

int CollectExplodedEntities(AcDbEntity* entity, ObjectList& out)
{
    ObjectList pieces;
    ExplodeEntityToCurves(entity, pieces);
    for (AcRxObject*& piece : pieces)
        if (IsResident(piece))
            piece = piece->clone();
    pieces.remove(nullptr);
    out.splice(out.end(), pieces);
    return RESULT_OK;
}

int CloneEntitiesToList(const ObjectIdList& ids, ObjectList& out)
{
    for (const AcDbObjectId& id : ids) {
        if (!id.isValid())
            continue;
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk)
            continue;
        if (AcRxObject* copy = entity->clone())
            out.push_back(copy);
    }
    return RESULT_OK;
}
