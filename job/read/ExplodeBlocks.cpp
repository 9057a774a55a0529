#include "job/read/ExplodeBlocks.h"

#include <map>
#include <memory>
#include <set>

#include "AcDbAssocArrayActionBody.h"
#include "acadstrc.h"
#include "acdocman.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbid.h"
#include "dbidar.h"
#include "dbmain.h"
#include "dbobjptr.h"
#include "dbsymtb.h"
#include "rxobject.h"
#include "frame/Cancellation.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "job/read/AssociativeArrays.h"
#include "job/read/BlockTransform.h"
#include "job/DatabaseUtils.h"
#include "job/read/ExplodeEntities.h"
#include "job/TempBlockRecord.h"

namespace {

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// The block definitions an entity of the temporary record is nested in.
typedef std::set<AcDbObjectId> BlockChain;
typedef std::map<AcDbObjectId, BlockChain> BlockChains;

ObjectIdSet TempBlockIds()
{
    ObjectIdSet ids;
    CollectTempBlockEntities(ids);
    return ids;
}

// Gives every entity that is in the record now but not in `before` the chain.
void TagNewEntities(const ObjectIdSet& before, const BlockChain& chain, BlockChains& chains)
{
    for (const AcDbObjectId& id : TempBlockIds())
        if (before.find(id) == before.end())
            chains[id] = chain;
}

// The first block reference of the record not handled yet, or null.
AcDbObjectId NextReference(const ObjectIdSet& handled)
{
    ObjectIdList references;
    CollectTempBlockEntityIds(AcDbBlockReference::desc(), references, false);
    for (const AcDbObjectId& id : references)
        if (handled.find(id) == handled.end())
            return id;
    return AcDbObjectId();
}

// Replaces one reference of the record by what it shows, and erases it.
void ExplodeTempReference(const AcDbObjectId& id, BlockChains& chains)
{
    BlockChain chain = chains[id];
    AcDbObjectId block;
    bool array = false, proportional = false, invisible = false;
    {
        AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
        if (reference.openStatus() != Acad::eOk)
            return;
        invisible = reference->visibility() != AcDb::kVisible;
        array = AcDbAssocArrayActionBody::isAssociativeArray(reference.object());
        block = reference->blockTableRecord();
        proportional = reference->scaleFactors().isProportional(AcGeContext::gTol);
    }
    // Shown nowhere, as invisible entities are not taken.
    if (invisible) {
        EraseObjectById(id);
        return;
    }
    const ObjectIdSet before = TempBlockIds();
    if (array) {
        ObjectIdList arrays{id};
        ExplodeAssociativeArray(arrays);
        TagNewEntities(before, chain, chains);
        return;
    }
    // A block that holds a reference to itself (a damaged drawing) would
    // otherwise give a new reference to explode at every pass.
    if (chain.find(block) != chain.end()) {
        EraseObjectById(id);
        return;
    }
    if (proportional) {
        ObjectIdList arrays;
        ScanBlockDefinition(id, arrays);
        if (!arrays.empty()) {
            AcGeMatrix3d transform;
            GetBlockTransformById(id, transform);
            ExplodeAssociativeArray(arrays);
            TransformEntitiesById(arrays, transform);
        }
    }
    {
        AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
        if (reference.openStatus() == Acad::eOk)
            reference->explodeToOwnerSpace();
    }
    // The definition's arrays came in above already.
    EraseTempBlockArrays();
    EraseObjectById(id);
    chain.insert(block);
    TagNewEntities(before, chain, chains);
}

// Empties the record pass by pass into clones of what is not a reference,
// leaving alone what it held before (`earlier`: pieces of other references
// whose erase failed). Every pass must take something new, so entities that
// cannot be erased end the passes instead of being taken again.
void DrainTempBlock(const BlockChain& seed, const ObjectIdSet& earlier, ObjectList& clones)
{
    BlockChains chains;
    for (const AcDbObjectId& id : TempBlockIds())
        if (earlier.find(id) == earlier.end())
            chains[id] = seed;
    ObjectIdSet handled(earlier);
    while (!IsTempBlockEmpty()) {
        PollAbort();
        bool progress = false;
        const AcDbObjectId reference = NextReference(handled);
        if (!reference.isNull()) {
            handled.insert(reference);
            ExplodeTempReference(reference, chains);
            progress = true;
        }
        ObjectIdList others, fresh;
        CollectTempBlockEntityIds(AcDbBlockReference::desc(), others, true);
        for (const AcDbObjectId& id : others)
            if (handled.insert(id).second)
                fresh.push_back(id);
        CloneEntitiesToList(fresh, clones);
        for (const AcDbObjectId& id : fresh)
            EraseObjectById(id);
        if (!progress && fresh.empty())
            break;
    }
}

int ExplodeInTemp(const AcDbObjectId& id, ObjectList& out, const BlockChain& seed)
{
    AcDbDatabase* database = WorkingDatabase();
    AcAxDocLock lock(database, AcAxDocLock::kNormal);
    if (lock.lockStatus() != Acad::eOk)
        return 0;
    {
        AcDbObjectPointer<AcDbEntity> reference(id, AcDb::kForRead);
        if (reference.openStatus() != Acad::eOk || reference->isA() != AcDbBlockReference::desc() ||
            reference->visibility() != AcDb::kVisible)
            return 0;
    }
    if (g_TempBlockId.isNull() || !g_TempBlockId.isValid())
        return 0;
    // What the record still holds could not be erased and has been reported
    // once already: it is neither taken again nor erased again.
    const ObjectIdSet earlier = TempBlockIds();
    AcDbObjectIdArray ids;
    ids.append(id);
    AcDbIdMapping mapping;
    ObjectList clones;
    if (database->deepCloneObjects(ids, g_TempBlockId, mapping, false) == Acad::eOk) {
        try {
            DrainTempBlock(seed, earlier, clones);
        } catch (...) {
            DeleteObjects(clones);
            throw;
        }
    }
    const int count = static_cast<int>(clones.size());
    for (AcRxObject* clone : clones) {
        ObjectList pieces;
        ExplodeEntityToCurves(clone, pieces);
        out.splice(out.end(), pieces);
    }
    return count;
}

// Moves the pieces by the transform into the base under the source id; a
// piece that refuses the transform would lie in the wrong place and is dropped.
void InsertTransformed(ObjectList& pieces, const AcGeMatrix3d& transform, const AcDbObjectId& source,
                       ObjectBase& base)
{
    for (AcRxObject* piece : pieces) {
        AcDbEntity* entity = AcDbEntity::cast(piece);
        if (!entity || entity->transformBy(transform) != Acad::eOk || !InsertObject(base, source, piece))
            delete piece;
    }
    pieces.clear();
}

// An external reference's definition is read where it stands, each piece
// moved by the reference's transform.
int ReadExternalReference(const AcDbObjectId& definition, const AcGeMatrix3d& transform, ObjectBase& base)
{
    ObjectIdList entities;
    {
        AcDbObjectPointer<AcDbBlockTableRecord> record(definition, AcDb::kForRead);
        if (record.openStatus() != Acad::eOk)
            return 0;
        AcDbBlockTableRecordIterator* raw = nullptr;
        if (record->newIterator(raw, true, true) != Acad::eOk || !raw)
            return 0;
        std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
        for (; !it->done(); it->step(true, true)) {
            AcDbObjectId id;
            if (it->getEntityId(id) == Acad::eOk)
                entities.push_back(id);
        }
    }
    int count = 0;
    const BlockChain seed{definition};
    for (const AcDbObjectId& id : entities) {
        ObjectList pieces;
        bool reference = false;
        {
            AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
            if (entity.openStatus() != Acad::eOk)
                continue;
            reference = entity->isA() == AcDbBlockReference::desc();
            if (!reference)
                CollectExplodedEntities(entity.object(), pieces);
        }
        if (reference)
            count += ExplodeInTemp(id, pieces, seed);
        InsertTransformed(pieces, transform, id, base);
    }
    return count;
}

}  // namespace

int ExplodeBlockReferenceToTemp(const AcDbObjectId& reference, ObjectList& out)
{
    return ExplodeInTemp(reference, out, BlockChain());
}

int ExplodeBlockReference(const ObjectIdList& references, ObjectBase& base)
{
    int count = 0;
    for (const AcDbObjectId& id : references) {
        AcDbObjectId definition;
        bool external = false, proportional = false;
        AcGeMatrix3d transform;
        {
            AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
            if (reference.openStatus() == Acad::eOk) {
                definition = reference->blockTableRecord();
                AcDbObjectPointer<AcDbBlockTableRecord> record(definition, AcDb::kForRead);
                external = record.openStatus() == Acad::eOk && record->isFromExternalReference();
                proportional = reference->scaleFactors().isProportional(AcGeContext::gTol);
                GetBlockTransform(reference.object(), transform);
            }
        }
        if (!definition.isNull() && !external) {
            ObjectList pieces;
            count += ExplodeBlockReferenceToTemp(id, pieces);
            for (AcRxObject* piece : pieces)
                if (!InsertObject(base, id, piece))
                    delete piece;
        } else if (external && proportional) {
            count += ReadExternalReference(definition, transform, base);
        }
        PollAbort();
    }
    return count;
}
