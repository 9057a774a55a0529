/*
 * Looks up, erases, moves and appends objects in the AutoCAD drawing database through smart
 * pointers that close what they opened when they leave scope. The functions that change an object
 * open it for read first and upgrade to write only where that is still needed. Where the document
 * lock is taken here, it is declared before the object pointers, so it is released only after they
 * have closed.
 */
#include "job/DatabaseUtils.h"

#include <memory>

#include "acadstrc.h"
#include "acdocman.h"
#include "dbapserv.h"
#include "dbid.h"
#include "dbmain.h"
#include "dbobjptr.h"
#include "dbsymtb.h"
#include "rxobject.h"
#include "frame/Boxes.h"
#include "frame/ResultCodes.h"
#include "frame/UnicodeText.h"
#include "frame/DebugTrace.h"

namespace {

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

}  // namespace

AcDbObjectId FindBlockTableRecord(AcDbDatabase* database, const std::wstring& name)
{
    AcDbObjectId result;
    // A missing database gives the same null id as a name that is not found.
    if (!database)
        return result;
    AcDbObjectPointer<AcDbBlockTable> table(database->blockTableId(), AcDb::kForRead);
    if (table.openStatus() != Acad::eOk)
        return result;
    AcDbBlockTableIterator* raw = nullptr;
    if (table->newIterator(raw, true, true) != Acad::eOk || !raw)
        return result;
    // The iterator is the caller's to delete. Being declared after the table pointer, it goes
    // before the table closes.
    std::unique_ptr<AcDbBlockTableIterator> it(raw);
    // The result doubles as the stop signal: the first match makes it non-null. Records that give
    // no id or do not open are skipped, and the step still runs after a continue.
    for (; !it->done() && result.isNull(); it->step(true, true)) {
        AcDbObjectId id;
        if (it->getRecordId(id) != Acad::eOk)
            continue;
        AcDbObjectPointer<AcDbBlockTableRecord> record(id, AcDb::kForRead);
        std::wstring recordName;
        if (record.openStatus() == Acad::eOk && record->getName(recordName) == Acad::eOk &&
            EqualsNoCase(recordName, name))
            result = id;
    }
    return result;
}

void EraseObjectById(AcDbObjectId id)
{
    try {
        AcAxDocLock lock(WorkingDatabase(), AcAxDocLock::kNormal);
        // A refused lock ends the call without a box, unlike the failures below.
        if (lock.lockStatus() != Acad::eOk)
            return;
        if (!id.isValid()) {
            DebugTrace(L"\nInvalid ObjectId: %i", static_cast<int>(id.asOldId()));
            ShowErrorBox(L"ID IS NOT VALID");
            return;
        }
        AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead);
        if (object.openStatus() != Acad::eOk) {
            ShowErrorBox(L"Error 402-26");
            return;
        }
        // The object was opened for read, and erasing needs it open for write. The upgrade fails
        // while another reader still has the object open, so callers must close their own pointers
        // first.
        if (!object->isWriteEnabled()) {
            const Acad::ErrorStatus es = object->upgradeOpen();
            if (es != Acad::eOk) {
                DebugTrace(L"\nUpgrade open error: %i", static_cast<int>(es));
                ShowErrorBox(L"Error 401-01");
                return;
            }
        }
        if (!object->isErased()) {
            object->recordGraphicsModified(false);
            if (object->erase(true) != Acad::eOk)
                ShowErrorBox(L"Error 400-0014");
        }
    } catch (...) {
        // Nothing thrown leaves this function, so a loop over several ids goes on with the next
        // one.
        ShowErrorBox(L"SSDell Error!");
    }
}

void EraseObjectsById(ObjectIdList& ids)
{
    // This lock spans the whole list, and each EraseObjectById call nests its own inside it. When
    // it is refused, the list keeps its ids.
    AcAxDocLock lock(WorkingDatabase(), AcAxDocLock::kNormal);
    if (lock.lockStatus() != Acad::eOk)
        return;
    for (const AcDbObjectId& id : ids)
        EraseObjectById(id);
    // The list is emptied even when some objects could not be erased; those were reported one by
    // one.
    ids.clear();
}

int TransformEntitiesById(const ObjectIdList& ids, const AcGeMatrix3d& transform)
{
    // Each list entry is applied by itself, so an id listed twice is transformed twice. The result
    // is RESULT_OK even when entities were skipped.
    for (const AcDbObjectId& id : ids) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk)
            continue;
        if (!entity->isWriteEnabled() && entity->upgradeOpen() != Acad::eOk)
            continue;
        entity->transformBy(transform);
    }
    return RESULT_OK;
}

AcDbObjectId AppendEntityToBlock(AcDbObjectId block, AcRxObject* object)
{
    AcDbObjectId result;
    // The cast gives null for a null pointer as well as for an object that is not an entity.
    AcDbEntity* entity = AcDbEntity::cast(object);
    if (!entity)
        return result;
    try {
        AcAxDocLock lock(WorkingDatabase(), AcAxDocLock::kNormal);
        if (lock.lockStatus() != Acad::eOk)
            return result;
        AcDbObjectPointer<AcDbBlockTableRecord> record(block, AcDb::kForRead);
        if (record.openStatus() != Acad::eOk) {
            ShowErrorBox(L"Error 402-36");
            return result;
        }
        if (!record->isWriteEnabled() && record->upgradeOpen() != Acad::eOk) {
            ShowErrorBox(L"Error 401-02");
            return result;
        }
        const Acad::ErrorStatus es = record->appendAcDbEntity(result, entity);
        if (es != Acad::eOk) {
            // The null id is how the caller learns that it still owns the entity, so whatever the
            // failed append left in the result is wiped.
            result.setNull();
            DebugTrace(L"\nErrorStatus: %d ", static_cast<int>(es));
            ShowErrorBox(L"Error 400-0011");
            return result;
        }
        // From the append on, the database owns the entity. Closing it lets others open it by id,
        // and the caller must no longer use or delete the pointer.
        entity->close();
    } catch (...) {
        ShowErrorBox(L"Error 105");
    }
    return result;
}
