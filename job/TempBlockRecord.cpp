/*
 * Keeps one scratch block table record for the job and finds, lists or erases what is in it.
 * EnsureTempBlockRecord must run first: it sets g_TempBlockId, the shared state that the other
 * functions work on. They go through the record with a common walk that hands each entity id to a
 * visitor, and the visitor's answer decides whether the walk goes on. Where the record cannot be
 * reached, the lists stay as they were and the counts are zero.
 */
#include "job/TempBlockRecord.h"

#include <cwctype>
#include <memory>
#include <string>

#include "AcDbAssocArrayActionBody.h"
#include "acadstrc.h"
#include "acdocman.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbid.h"
#include "dbmain.h"
#include "dbobjptr.h"
#include "dbsymtb.h"
#include "rxobject.h"
#include "frame/Boxes.h"
#include "frame/ResultCodes.h"
#include "job/DatabaseUtils.h"

AcDbObjectId g_TempBlockId;

namespace {

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// Looks at the id only and opens nothing. A record that has since been erased passes this test and
// shows up as a failed open in the caller.
bool HaveTempBlock() { return !g_TempBlockId.isNull() && g_TempBlockId.isValid(); }

// Calls visit(id) for every entity of an open record that is not erased, in
// order, while visit answers true. False when the record cannot be walked.
template <class Visit>
bool WalkRecord(const AcDbBlockTableRecord& record, Visit visit)
{
    AcDbBlockTableRecordIterator* raw = nullptr;
    // The two flags start the iterator at the beginning and make it skip erased entities.
    if (record.newIterator(raw, true, true) != Acad::eOk || !raw)
        return false;
    std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step(true, true)) {
        AcDbObjectId id;
        // An entity whose id cannot be read is passed over; only a visitor answering false ends
        // the walk. The function still returns true then, because the record could be walked.
        if (it->getEntityId(id) == Acad::eOk && !visit(id))
            break;
    }
    return true;
}

template <class Visit>
bool WalkTempBlock(Visit visit)
{
    // The record stays open for read during the whole walk, so a visitor can open the entities but
    // cannot get the record itself for write.
    AcDbObjectPointer<AcDbBlockTableRecord> record(g_TempBlockId, AcDb::kForRead);
    return record.openStatus() == Acad::eOk && WalkRecord(*record.object(), visit);
}

bool IsOfClass(AcDbObjectId id, AcRxClass* type)
{
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    // Compares the exact class, so an entity of a derived class does not match.
    return entity.openStatus() == Acad::eOk && entity->isA() == type;
}

}  // namespace

namespace {

// True when a block reference anywhere in the drawing, not erased, shows the
// record; also when the drawing cannot be looked through, so that a record
// that may be in use is never taken.
bool IsBlockReferenced(AcDbDatabase* database, AcDbObjectId block)
{
    AcDbObjectPointer<AcDbBlockTable> table(database->blockTableId(), AcDb::kForRead);
    if (table.openStatus() != Acad::eOk)
        return true;
    AcDbBlockTableIterator* raw = nullptr;
    if (table->newIterator(raw, true, true) != Acad::eOk || !raw)
        return true;
    std::unique_ptr<AcDbBlockTableIterator> it(raw);
    bool referenced = false;
    // Goes through the block table and therefore sees the layouts as well as references nested in
    // other block definitions.
    for (; !it->done() && !referenced; it->step(true, true)) {
        AcDbObjectId id;
        if (it->getRecordId(id) != Acad::eOk)
            continue;
        AcDbObjectPointer<AcDbBlockTableRecord> record(id, AcDb::kForRead);
        if (record.openStatus() != Acad::eOk)
            continue;
        WalkRecord(*record.object(), [&](AcDbObjectId entityId) {
            // The typed pointer refuses to open an entity of another class, so lines, arcs and the
            // like simply count as no reference. The first hit ends both this walk and the outer
            // loop.
            AcDbObjectPointer<AcDbBlockReference> reference(entityId, AcDb::kForRead);
            referenced = reference.openStatus() == Acad::eOk && reference->blockTableRecord() == block;
            return !referenced;
        });
    }
    return referenced;
}

// The name after `name`: its trailing number one up, or "_2" appended.
std::wstring NextName(const std::wstring& name)
{
    // Moves back over the trailing digits: for "Klv_Tmp_Btr_1" it stops at 12, the index of the
    // "1", and the next name is "Klv_Tmp_Btr_2".
    size_t digits = name.size();
    while (digits > 0 && iswdigit(name[digits - 1]))
        --digits;
    // Without trailing digits "Part" becomes "Part_2". More than nine digits are not counted up,
    // because the number could overflow a 32-bit long; 999999999 plus one still fits.
    if (digits == name.size() || name.size() - digits > 9)
        return name + L"_2";
    // Leading zeros are lost: "A007" is followed by "A8".
    return name.substr(0, digits) + std::to_wstring(std::stol(name.substr(digits)) + 1);
}

}  // namespace

int EnsureTempBlockRecord(const std::wstring& name)
{
    try {
        AcDbDatabase* database = WorkingDatabase();
        // A record of the name that nothing shows is a leftover of an earlier
        // run and is taken again; one in use is the user's block, and the
        // next free name is taken instead.
        std::wstring free = name;
        // Ends in one of two ways: an unreferenced record of the name is adopted, or no record has
        // the name and it is free to be added below.
        for (AcDbObjectId found = FindBlockTableRecord(database, free); !found.isNull();
             found = FindBlockTableRecord(database, free)) {
            if (!IsBlockReferenced(database, found)) {
                g_TempBlockId = found;
                return RESULT_OK;
            }
            free = NextName(free);
        }
        // An id kept from an earlier run names an erased record, perhaps of
        // another drawing: no record is better than that one.
        g_TempBlockId.setNull();
        // The lock is needed only for adding a record. From here on a failure leaves the id null,
        // which the functions using the record treat as having none.
        AcAxDocLock lock(database, AcAxDocLock::kNormal);
        if (lock.lockStatus() != Acad::eOk)
            return RESULT_OK;
        std::unique_ptr<AcDbBlockTableRecord> record(new AcDbBlockTableRecord());
        if (record->setName(free.c_str()) != Acad::eOk)
            return RESULT_OK;
        AcDbObjectPointer<AcDbBlockTable> table(database->blockTableId(), AcDb::kForWrite);
        if (table.openStatus() != Acad::eOk)
            return RESULT_OK;
        AcDbObjectId id;
        // Until the table accepts the record, the unique_ptr owns it and deletes it on failure.
        // Afterwards the database owns it, so it is released and closed, not deleted.
        if (table->add(id, record.get()) == Acad::eOk) {
            record.release()->close();
            g_TempBlockId = id;
        }
    } catch (...) {
        ShowErrorBox(L"Error #886-17-01");
    }
    return RESULT_OK;
}

bool IsTempBlockEmpty()
{
    AcAxDocLock lock(WorkingDatabase(), AcAxDocLock::kNormal);
    if (lock.lockStatus() != Acad::eOk)
        return true;
    bool empty = true;
    WalkTempBlock([&](AcDbObjectId) {
        // The visitor runs only if there is an entity, so one call settles the answer and the walk
        // stops.
        empty = false;
        return false;
    });
    return empty;
}

AcDbObjectId FindTempBlockEntityOfClass(AcRxClass* type)
{
    AcDbObjectId result;
    AcAxDocLock lock(WorkingDatabase(), AcAxDocLock::kNormal);
    if (lock.lockStatus() != Acad::eOk)
        return result;
    WalkTempBlock([&](AcDbObjectId id) {
        if (!IsOfClass(id, type))
            return true;
        result = id;
        return false;
    });
    return result;
}

int CollectTempBlockEntityIds(AcRxClass* type, ObjectIdList& out, bool exclude)
{
    if (!HaveTempBlock())
        return RESULT_FAIL;
    AcAxDocLock lock(WorkingDatabase(), AcAxDocLock::kNormal);
    // With the lock refused nothing is appended, yet the result is RESULT_OK; RESULT_FAIL stands
    // for a missing record alone.
    if (lock.lockStatus() != Acad::eOk)
        return RESULT_OK;
    WalkTempBlock([&](AcDbObjectId id) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk)
            return true;
        const bool same = entity->isA() == type;
        // For a null type the first test takes every entity that opens, whatever `exclude` says.
        // With a line class and `exclude` set, a record of two lines and an arc yields only the
        // arc.
        if (!type || (!exclude && same) || (exclude && !same))
            out.push_back(id);
        return true;
    });
    return RESULT_OK;
}

int CollectTempBlockEntities(ObjectIdSet& out)
{
    AcAxDocLock lock(WorkingDatabase(), AcAxDocLock::kNormal);
    if (lock.lockStatus() != Acad::eOk)
        return RESULT_OK;
    WalkTempBlock([&](AcDbObjectId id) {
        // The ids go in without opening the entities. The set drops duplicates and keeps what it
        // already held.
        out.insert(id);
        return true;
    });
    return RESULT_OK;
}

namespace {

// Erases one entity of the record; true when it was erased now.
bool EraseTempBlockEntity(AcDbObjectId id)
{
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    if (entity.openStatus() != Acad::eOk) {
        ShowErrorBox(L"Error 402-53");
        return false;
    }
    if (!entity->isWriteEnabled() && entity->upgradeOpen() != Acad::eOk) {
        ShowErrorBox(L"Error 401-05");
        return false;
    }
    if (entity->isErased())
        return false;
    // Reached only with the entity open for write, which both this call and the erase need.
    entity->recordGraphicsModified(false);
    if (entity->erase(true) != Acad::eOk) {
        ShowErrorBox(L"Error 400-0013");
        return false;
    }
    return true;
}

}  // namespace

int ClearTempBlock(bool eraseRecord)
{
    if (!HaveTempBlock())
        return 0;
    int count = 0;
    try {
        AcAxDocLock lock(WorkingDatabase(), AcAxDocLock::kNormal);
        if (lock.lockStatus() != Acad::eOk) {
            ShowErrorBox(L"Open error #4208");
            return 0;
        }
        AcDbObjectPointer<AcDbObject> object(g_TempBlockId, AcDb::kForRead);
        if (object.openStatus() != Acad::eOk) {
            ShowErrorBox(L"Upgrade open error #4108");
            return 0;
        }
        if (!object->isWriteEnabled() && object->upgradeOpen() != Acad::eOk)
            return 0;
        AcDbBlockTableRecord* record = AcDbBlockTableRecord::cast(object.object());
        if (!record)
            return 0;
        // Walks the record already open here. WalkTempBlock would open it a second time for read,
        // which is refused while it is open for write.
        WalkRecord(*record, [&](AcDbObjectId id) {
            // A failure is reported but does not stop the walk: with five entities of which one
            // cannot be written, four are erased and the count is 4.
            if (EraseTempBlockEntity(id))
                ++count;
            return true;
        });
        if (eraseRecord)
            record->erase(true);
    } catch (...) {
        ShowErrorBox(L"BTR Deletion error");
    }
    return count;
}

int EraseTempBlockArrays()
{
    AcAxDocLock lock(WorkingDatabase(), AcAxDocLock::kNormal);
    if (lock.lockStatus() != Acad::eOk)
        return RESULT_OK;
    // An associative array appears in the record as a block reference, so these are the only
    // candidates. Without a record the list stays empty and both loops do nothing.
    ObjectIdList references;
    CollectTempBlockEntityIds(AcDbBlockReference::desc(), references, false);
    ObjectIdList arrays;
    for (const AcDbObjectId& id : references) {
        AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
        if (reference.openStatus() == Acad::eOk && AcDbAssocArrayActionBody::isAssociativeArray(reference.object()))
            arrays.push_back(id);
    }
    // Erasing waits until the loop above has closed its read pointers; an array still open there
    // could not be upgraded for write.
    for (const AcDbObjectId& id : arrays)
        EraseObjectById(id);
    return RESULT_OK;
}
