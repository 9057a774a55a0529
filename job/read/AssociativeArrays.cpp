/*
 * Replaces associative arrays by their items until no array that can be replaced is left in a list
 * of ids. ExplodeAssociativeArray does this for arrays in the list it is given.
 * ScanBlockDefinition supplies such a list for arrays inside a block definition: it clones them
 * into the temporary block record, so the definition itself is only read. g_TempBlockId must name
 * that record before the scan.
 */
#include "job/read/AssociativeArrays.h"

#include <memory>

#include "AcDbAssocArrayActionBody.h"
#include "acadstrc.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbid.h"
#include "dbidar.h"
#include "dbmain.h"
#include "dbobjptr.h"
#include "dbsymtb.h"
#include "frame/ResultCodes.h"
#include "job/TempBlockRecord.h"

namespace {

bool IsArray(const AcDbEntity* entity) { return AcDbAssocArrayActionBody::isAssociativeArray(entity); }

// Explodes one array into its items (appended to `work`) and erases it; true
// when it was erased.
bool ReplaceArray(const AcDbObjectId& id, ObjectIdList& work)
{
    // The id may refer to an element of the work list, which the push below can move in memory, so
    // it is read only here. An id that is no block reference fails to open and stays in the list.
    AcDbObjectPointer<AcDbBlockReference> array(id, AcDb::kForRead);
    if (array.openStatus() != Acad::eOk || !IsArray(array.object()))
        return false;
    AcDbObjectIdArray items;
    if (AcDbAssocArrayActionBody::explode(array.object(), items) == Acad::eOk) {
        for (const AcDbObjectId& item : items) {
            AcDbObjectPointer<AcDbEntity> opened(item, AcDb::kForRead);
            if (opened.openStatus() == Acad::eOk)
                work.push_back(item);
        }
    }
    // The array was opened for read, since most checks end above, and erasing it needs write
    // access.
    if (!array->isWriteEnabled() && array->upgradeOpen() != Acad::eOk)
        return false;
    if (array->isErased())
        return false;
    array->recordGraphicsModified(false);
    return array->erase(true) == Acad::eOk;
}

}  // namespace

int ExplodeAssociativeArray(ObjectIdList& ids)
{
    ObjectIdList work(ids);
    // Items appended during the walk are reached by it in turn.
    for (size_t i = 0; i < work.size();) {
        // After an erase the index stays, because the next id has moved into its place. With an
        // array A of items B and C, the list A, L becomes L, B, C.
        if (ReplaceArray(work[i], work))
            work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    ids.swap(work);
    return RESULT_OK;
}

int ScanBlockDefinition(const AcDbObjectId& reference, ObjectIdList& out)
{
    AcDbObjectIdArray arrays;
    {
        // The braces close the reference, the definition and its iterator before anything is
        // cloned.
        AcDbObjectPointer<AcDbBlockReference> ref(reference, AcDb::kForRead);
        if (ref.openStatus() != Acad::eOk)
            return RESULT_OK;
        AcDbObjectPointer<AcDbBlockTableRecord> definition(ref->blockTableRecord(), AcDb::kForRead);
        if (definition.openStatus() != Acad::eOk)
            return RESULT_OK;
        AcDbBlockTableRecordIterator* raw = nullptr;
        if (definition->newIterator(raw, true, true) != Acad::eOk || !raw)
            return RESULT_OK;
        std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
        for (; !it->done(); it->step(true, true)) {
            AcDbObjectId id;
            if (it->getEntityId(id) != Acad::eOk)
                continue;
            AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
            // Finds only arrays that stand directly in the definition, not those inside blocks
            // nested in it.
            if (entity.openStatus() == Acad::eOk && entity->isA() == AcDbBlockReference::desc() &&
                IsArray(entity.object()))
                arrays.append(id);
        }
    }
    if (arrays.isEmpty())
        return RESULT_OK;
    // The clones are told apart by comparing the record before and after: with ids 1 and 2 before
    // and 1, 2 and 7 after, only 7 is appended.
    ObjectIdList before;
    CollectTempBlockEntityIds(nullptr, before, false);
    const ObjectIdSet known(before.begin(), before.end());
    AcDbIdMapping mapping;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (database->deepCloneObjects(arrays, g_TempBlockId, mapping, false) != Acad::eOk)
        return RESULT_OK;
    ObjectIdList after;
    CollectTempBlockEntityIds(nullptr, after, false);
    for (const AcDbObjectId& id : after)
        if (known.find(id) == known.end())
            out.push_back(id);
    return RESULT_OK;
}
