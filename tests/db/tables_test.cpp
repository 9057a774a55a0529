// Block and layer tables, iteration under erasure, groups, deep clone, locks.
#include "db_fixture.h"

#include "db/doclock.h"

#include <algorithm>
#include <thread>

using Tables = DbTest;

// Drives the database through its tables: looking up and adding records, walking iterators while
// entries are erased, appending entities, grouping, cloning and locking. Objects opened through
// raw pointers are closed by hand, while AcDbObjectPointer closes at the end of its scope, so
// several tests use inner blocks to finish a write before the next step. Iterators belong to the
// caller and are deleted. The failure switches and the lock event log live outside the test
// bodies, so each test that uses them resets them itself.
TEST_F(Tables, DefaultDrawingHasSpacesAndLayerZero)
{
    AcDbBlockTable* bt = nullptr;
    ASSERT_EQ(db->getBlockTable(bt, AcDb::kForRead), Acad::eOk);
    AcDbObjectId ms, ps;
    // The lookup ignores case, so this spelling finds the model space, which is also the current
    // space of a new drawing.
    EXPECT_EQ(bt->getAt(L"*MODEL_SPACE", ms), Acad::eOk);
    EXPECT_EQ(bt->getAt(ACDB_PAPER_SPACE, ps), Acad::eOk);
    EXPECT_EQ(ms, db->currentSpaceId());
    bt->close();
    AcDbObjectPointer<AcDbBlockTableRecord> space(ms, AcDb::kForRead);
    EXPECT_TRUE(space->isLayout());
    EXPECT_FALSE(space->isAnonymous());
    AcDbObjectPointer<AcDbLayerTableRecord> zero(db->clayer(), AcDb::kForRead);
    EXPECT_STREQ(zero->name(), L"0");
    EXPECT_EQ(zero->color().colorIndex(), 7);
}

TEST_F(Tables, RecordNamesCompareIgnoringCaseAndMustBeUnique)
{
    AcDbObjectId walls = cadhost::db::AddLayer(L"Walls");
    AcDbLayerTable* lt = nullptr;
    ASSERT_EQ(db->getLayerTable(lt, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId found;
    EXPECT_EQ(lt->getAt(L"WALLS", found), Acad::eOk);
    EXPECT_EQ(found, walls);
    auto* dup = new AcDbLayerTableRecord();
    dup->setName(L"wAlLs");
    EXPECT_EQ(lt->add(dup), Acad::eDuplicateRecordName);
    // A refused add does not take ownership, so the record is still the caller's to delete.
    delete dup;
    auto* other = new AcDbLayerTableRecord();
    other->setName(L"Doors");
    AcDbObjectId doors;
    ASSERT_EQ(lt->add(doors, other), Acad::eOk);
    // Uniqueness is enforced on renaming too, because this record is already in the table.
    EXPECT_EQ(other->setName(L"walls"), Acad::eDuplicateRecordName);
    other->close();
    lt->close();
    AcDbLayerTable* readOnly = nullptr;
    ASSERT_EQ(db->getLayerTable(readOnly, AcDb::kForRead), Acad::eOk);
    // The name is new, so the refusal can only come from the table being open for read.
    auto* late = new AcDbLayerTableRecord();
    late->setName(L"Late");
    EXPECT_EQ(readOnly->add(late), Acad::eNotOpenForWrite);
    delete late;
    readOnly->close();
}

TEST_F(Tables, LayerFlagsAndTheCurrentLayer)
{
    AcDbObjectId id = cadhost::db::AddLayer(L"Out");
    {
        // The pointer's scope ends before the line is put on this layer, so the flags are written
        // and the layer closed by then.
        AcDbObjectPointer<AcDbLayerTableRecord> layer(id, AcDb::kForWrite);
        layer->setIsOff(true);
        EXPECT_EQ(layer->setIsFrozen(true), Acad::eOk);
        layer->setIsLocked(true);
        layer->setIsHidden(true);
        EXPECT_TRUE(layer->isOff() && layer->isFrozen() && layer->isLocked() && layer->isHidden());
    }
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    EXPECT_EQ(line.setLayer(id), Acad::eInvalidLayer);  // hidden
    // The last argument allows a hidden layer, which the call above was refused.
    EXPECT_EQ(line.setLayer(id, true, true), Acad::eOk);
    EXPECT_STREQ(line.layer(), L"Out");
    EXPECT_EQ(line.setLayer(L"NoSuchLayer"), Acad::eKeyNotFound);
    EXPECT_EQ(db->setClayer(id), Acad::eOk);
    EXPECT_EQ(db->setClayer(AcDbObjectId::kNull), Acad::eInvalidInput);
    AcDbObjectPointer<AcDbLayerTableRecord> current(db->clayer(), AcDb::kForWrite);
    // Freezing worked while the layer was not current. Now that it is, the same call is refused,
    // even though the flag is already set.
    EXPECT_EQ(current->setIsFrozen(true), Acad::eInvalidLayer);
}

TEST_F(Tables, AnonymousBlocksAreNumbered)
{
    AcDbBlockTable* bt = nullptr;
    ASSERT_EQ(db->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId ids[2];
    for (auto& id : ids) {
        auto* rec = new AcDbBlockTableRecord();
        // Both records get the same bare prefix. Adding them must number the names, or the second
        // would clash with the first.
        rec->setName(L"*U");
        ASSERT_EQ(bt->add(id, rec), Acad::eOk);
        EXPECT_TRUE(rec->isAnonymous());
        rec->close();
    }
    bt->close();
    AcDbObjectPointer<AcDbBlockTableRecord> a(ids[0]), b(ids[1]);
    EXPECT_STRNE(a->name(), b->name());
    EXPECT_EQ(std::wstring(a->name()).substr(0, 2), L"*U");
}

TEST_F(Tables, IteratorsSkipErasedEntitiesAndSurviveErasureAndAppends)
{
    std::vector<AcDbObjectId> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(addLine(0, 0, i + 1, 0));
    // Open for write through the whole walk, because an entity is appended in the middle of it.
    AcDbObjectPointer<AcDbBlockTableRecord> space(db->currentSpaceId(), AcDb::kForWrite);
    AcDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(space->newIterator(it), Acad::eOk);
    std::vector<AcDbObjectId> seen;
    for (; !it->done(); it->step()) {
        AcDbEntity* e = nullptr;
        ASSERT_EQ(it->getEntity(e, AcDb::kForWrite), Acad::eOk);
        seen.push_back(e->objectId());
        // Changes the block under a live iterator. The walk must pass over the erased second line
        // and still reach the entity appended later, which gives the first, third, fourth and
        // fifth ids.
        if (seen.size() == 1) {
            // Erase the current and the next entity, append one at the end.
            EXPECT_EQ(e->erase(), Acad::eOk);
            AcDbObjectPointer<AcDbLine> next(ids[1], AcDb::kForWrite);
            next->erase();
            auto* added = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(9, 9, 0));
            AcDbObjectId addedId;
            ASSERT_EQ(space->appendAcDbEntity(addedId, added), Acad::eOk);
            added->close();
            ids.push_back(addedId);
        }
        // An erased entity is still open and has to be closed like the others.
        e->close();
    }
    delete it;
    EXPECT_EQ(seen, (std::vector<AcDbObjectId>{ids[0], ids[2], ids[3], ids[4]}));
    // Walks again with erased entries included: four lines and the appended one make 5, two of
    // them erased.
    ASSERT_EQ(space->newIterator(it, true, false), Acad::eOk);
    int all = 0;
    for (; !it->done(); it->step(true, false))
        ++all;
    delete it;
    EXPECT_EQ(all, 5);
}

// Symbol table and block record iterators share one way of walking: both
// directions, with and without erased entries, then seek and the ends.
TEST_F(Tables, TableAndRecordIteratorsWalkBothWaysSeekAndStopAtTheEnds)
{
    // Gone is added after Kept and so is the last layer, which the seek checks further down rely
    // on.
    AcDbObjectId kept = cadhost::db::AddLayer(L"Kept"), gone = cadhost::db::AddLayer(L"Gone");
    AcDbObjectId line = addLine(0, 0, 1, 0), erasedLine = addLine(0, 0, 2, 0), lastLine = addLine(0, 0, 3, 0);
    {
        AcDbObjectPointer<AcDbLayerTableRecord> layer(gone, AcDb::kForWrite);
        ASSERT_EQ(layer->erase(), Acad::eOk);
        AcDbObjectPointer<AcDbLine> entity(erasedLine, AcDb::kForWrite);
        ASSERT_EQ(entity->erase(), Acad::eOk);
    }
    // Works out the expected walk from the full list of ids, which still contains erased ones. The
    // erased id must be in that list, because the result of find is passed to erase unchecked.
    auto without = [](std::vector<AcDbObjectId> ids, AcDbObjectId erased, bool forward, bool skip) {
        if (skip)
            ids.erase(std::find(ids.begin(), ids.end(), erased));
        if (!forward)
            std::reverse(ids.begin(), ids.end());
        return ids;
    };
    AcDbLayerTable* lt = nullptr;
    ASSERT_EQ(db->getLayerTable(lt, AcDb::kForRead), Acad::eOk);
    AcDbObjectPointer<AcDbBlockTableRecord> space(db->currentSpaceId(), AcDb::kForRead);
    for (bool forward : {true, false}) {
        for (bool skip : {true, false}) {
            SCOPED_TRACE(testing::Message() << "forward " << forward << " skip " << skip);
            AcDbLayerTableIterator* layers = nullptr;
            ASSERT_EQ(lt->newIterator(layers, forward, skip), Acad::eOk);
            std::vector<AcDbObjectId> seen;
            // step takes its own direction and skip arguments, so they must match those given to
            // newIterator.
            for (; !layers->done(); layers->step(forward, skip)) {
                AcDbLayerTableRecord* rec = nullptr;
                // The last argument opens erased records too, which is needed when the walk does
                // not skip them.
                ASSERT_EQ(layers->getRecord(rec, AcDb::kForRead, true), Acad::eOk);
                seen.push_back(rec->objectId());
                rec->close();
            }
            EXPECT_EQ(seen, without(lt->recordIds(), gone, forward, skip));
            AcDbObjectId id;
            AcDbLayerTableRecord* none = nullptr;
            // Past the end, asking for the id or the record is an error and the pointer stays
            // null.
            EXPECT_EQ(layers->getRecordId(id), Acad::eInvalidIndex);
            EXPECT_EQ(layers->getRecord(none), Acad::eInvalidIndex);
            EXPECT_EQ(none, nullptr);
            delete layers;

            AcDbBlockTableRecordIterator* entities = nullptr;
            ASSERT_EQ(space->newIterator(entities, forward, skip), Acad::eOk);
            seen.clear();
            for (; !entities->done(); entities->step(forward, skip)) {
                ASSERT_EQ(entities->getEntityId(id), Acad::eOk);
                seen.push_back(id);
            }
            EXPECT_EQ(seen, without(space->entityIds(), erasedLine, forward, skip));
            AcDbEntity* noEntity = nullptr;
            EXPECT_EQ(entities->getEntity(noEntity), Acad::eInvalidIndex);
            EXPECT_EQ(noEntity, nullptr);
            delete entities;
        }
    }

    AcDbLayerTableIterator* layers = nullptr;
    ASSERT_EQ(lt->newIterator(layers), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(layers->seek(kept), Acad::eOk);
    // The line lives in a block, not in the layer table, so its id cannot be found here.
    EXPECT_EQ(layers->seek(line), Acad::eKeyNotFound);
    EXPECT_EQ(layers->getRecordId(id), Acad::eOk);
    EXPECT_EQ(id, kept);  // a failed seek keeps the place
    AcDbSymbolTableRecord* base = nullptr;
    ASSERT_EQ(layers->getRecord(base), Acad::eOk);
    EXPECT_STREQ(base->name(), L"Kept");
    base->close();
    layers->step();  // over the erased last layer
    EXPECT_TRUE(layers->done());
    EXPECT_EQ(layers->seek(gone), Acad::eOk);  // seeking does not skip
    EXPECT_FALSE(layers->done());
    AcDbLayerTableRecord* rec = nullptr;
    // The iterator may stand on an erased record, but opening it takes an explicit request.
    EXPECT_EQ(layers->getRecord(rec), Acad::eWasErased);
    delete layers;
    EXPECT_EQ(lt->getAt(L"gone", rec, AcDb::kForRead), Acad::eKeyNotFound);
    EXPECT_EQ(rec, nullptr);
    // With the last argument true, the name of an erased record can still be found and the record
    // opened.
    ASSERT_EQ(lt->getAt(L"gone", rec, AcDb::kForRead, true), Acad::eOk);
    EXPECT_EQ(rec->objectId(), gone);
    rec->close();
    lt->close();

    AcDbBlockTableRecordIterator* entities = nullptr;
    ASSERT_EQ(space->newIterator(entities), Acad::eOk);
    EXPECT_EQ(entities->seek(lastLine), Acad::eOk);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(entities->getEntity(entity), Acad::eOk);
    EXPECT_EQ(entity->objectId(), lastLine);
    entity->close();
    // The same rule seen from the other side: a layer's id is not among the block's entities.
    EXPECT_EQ(entities->seek(kept), Acad::eKeyNotFound);
    EXPECT_EQ(entities->blockTableRecord(), space.object());
    delete entities;

    AcDbBlockTable* bt = nullptr;
    ASSERT_EQ(db->getBlockTable(bt, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableIterator* blocks = nullptr;
    ASSERT_EQ(bt->newIterator(blocks, false), Acad::eOk);
    AcDbBlockTableRecord* block = nullptr;
    // A backward iterator starts on the last record without a first step.
    ASSERT_EQ(blocks->getRecord(block), Acad::eOk);
    EXPECT_EQ(block->objectId(), bt->recordIds().back());
    block->close();
    delete blocks;
    ASSERT_EQ(bt->getAt(ACDB_MODEL_SPACE, block, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(block->objectId(), db->currentSpaceId());
    block->close();
    EXPECT_EQ(bt->getAt(L"NoSuchBlock", block, AcDb::kForRead), Acad::eKeyNotFound);
    // The pointer still held the model space record, closed just above. A failed lookup resets it,
    // so no stale pointer is left behind.
    EXPECT_EQ(block, nullptr);
    bt->close();
}

TEST_F(Tables, AppendingNeedsAWritableRecordAndANewEntity)
{
    AcDbObjectId resident = addLine(0, 0, 1, 1);
    AcDbObjectPointer<AcDbBlockTableRecord> space(db->currentSpaceId(), AcDb::kForRead);
    // A local object can be used only because both appends below are refused; a database that
    // accepted it would own it.
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, &line), Acad::eNotOpenForWrite);
    // The block is still open for read, so the null check comes before the check of the open mode.
    EXPECT_EQ(space->appendAcDbEntity(id, nullptr), Acad::eNullEntityPointer);
    AcDbObjectPointer<AcDbLine> open(resident, AcDb::kForRead);
    // With the block now writable, the next refusal is about the entity itself, which already
    // belongs to the database.
    ASSERT_EQ(space->upgradeOpen(), Acad::eOk);
    EXPECT_EQ(space->appendAcDbEntity(id, open.object()), Acad::eAlreadyInDb);
}

TEST_F(Tables, GroupsTakeTheKeyThenBecomeAnonymous)
{
    AcDbObjectId a = addLine(0, 0, 1, 0), b = addLine(0, 0, 0, 1);
    AcDbObjectId groups[2];
    // Both rounds use the same key. The second group can take it only because setAnonymous has
    // moved the first one to a name of its own.
    for (AcDbObjectId& gid : groups) {
        auto* group = new AcDbGroup();
        AcDbDictionary* dict = nullptr;
        ASSERT_EQ(db->getGroupDictionary(dict, AcDb::kForWrite), Acad::eOk);
        ASSERT_EQ(dict->setAt(L"TmpGroupName", group, gid), Acad::eOk);
        // Closed before the group is renamed, since that changes the group's key in this
        // dictionary.
        dict->close();
        ASSERT_EQ(group->setAnonymous(), Acad::eOk);
        EXPECT_EQ(group->append(a), Acad::eOk);
        EXPECT_EQ(group->append(b), Acad::eOk);
        EXPECT_EQ(group->append(a), Acad::eAlreadyInGroup);
        EXPECT_EQ(group->append(db->clayer()), Acad::eNotAnEntity);
        group->close();
    }
    AcDbDictionary* dict = nullptr;
    ASSERT_EQ(db->getGroupDictionary(dict, AcDb::kForRead), Acad::eOk);
    // Two entries show that the second group did not replace the first.
    EXPECT_EQ(dict->numEntries(), 2u);
    EXPECT_FALSE(dict->has(L"TmpGroupName"));
    dict->close();
    AcDbObjectPointer<AcDbGroup> g0(groups[0]), g1(groups[1]);
    EXPECT_TRUE(g0->isAnonymous());
    EXPECT_STRNE(g0->name(), g1->name());
    AcDbObjectIdArray members;
    // The repeated line and the layer were refused, so only the two lines are members, in the
    // order they were appended.
    EXPECT_EQ(g1->allEntityIds(members), 2u);
    EXPECT_EQ(members[0], a);
}

TEST_F(Tables, DeepCloneCopiesEntitiesIntoAnotherBlock)
{
    AcDbObjectId line = addLine(1, 2, 3, 4);
    AcDbObjectId block = cadhost::db::AddBlock(L"Target", AcGePoint3d::kOrigin, {});
    AcDbObjectIdArray ids;
    ids.append(line);
    AcDbIdMapping map;
    ASSERT_EQ(db->deepCloneObjects(ids, block, map), Acad::eOk);
    // The pair goes in with just the source id; compute looks that up and fills in the id of the
    // copy.
    AcDbIdPair pair(line, AcDbObjectId::kNull, false);
    ASSERT_TRUE(map.compute(pair));
    AcDbObjectPointer<AcDbLine> copy(pair.value());
    ASSERT_EQ(copy.openStatus(), Acad::eOk);
    EXPECT_EQ(copy->blockId(), block);
    EXPECT_EQ(copy->endPoint(), AcGePoint3d(3, 4, 0));
    EXPECT_NE(pair.value(), line);

    // The switch stays on until it is turned off, so it is cleared before the next check, whose
    // error then comes from the owner alone.
    cadhost::db::SetFailure(cadhost::db::Failure::DeepClone, true);
    AcDbIdMapping map2;
    EXPECT_NE(db->deepCloneObjects(ids, block, map2), Acad::eOk);
    cadhost::db::SetFailure(cadhost::db::Failure::DeepClone, false);
    AcDbIdMapping map3;
    EXPECT_EQ(db->deepCloneObjects(ids, line, map3), Acad::eInvalidInput);  // owner is no block
}

TEST_F(Tables, DocumentLocksRecordTheThreadAndCanBeMadeToFail)
{
    // The log outlives a single lock, so it is emptied first to make the count of events exact.
    cadhost::db::ClearDocLockEvents();
    std::thread::id stage;
    std::thread worker([&] {
        // Written by the worker and read only after join, which makes the value visible to this
        // thread.
        stage = std::this_thread::get_id();
        AcAxDocLock lock(db);
        EXPECT_EQ(lock.lockStatus(), Acad::eOk);
        EXPECT_EQ(cadhost::db::DocLockDepth(db), 1);
        // A lock can also be taken through the id of an object in the drawing. It counts against
        // the same database, so the depth rises to 2.
        AcAxDocLock nested(db->clayer());
        EXPECT_EQ(nested.lockStatus(), Acad::eOk);
        EXPECT_EQ(cadhost::db::DocLockDepth(db), 2);
    });
    worker.join();
    // Both locks are released when the worker's function ends, before join returns.
    EXPECT_EQ(cadhost::db::DocLockDepth(db), 0);
    auto events = cadhost::db::DocLockEvents();
    // Two locks taken, then two released, so the first event is an acquisition and the last is a
    // release.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].thread, stage);
    EXPECT_TRUE(events[0].acquired);
    EXPECT_FALSE(events[3].acquired);

    cadhost::db::SetFailure(cadhost::db::Failure::DocLock, true);
    AcAxDocLock failed;
    EXPECT_NE(failed.lockStatus(), Acad::eOk);
    // A lock that failed must not be counted.
    EXPECT_EQ(cadhost::db::DocLockDepth(db), 0);
    AcDbDatabase side(true);
    // Turned off before the last lock, so that its error comes from the side database having no
    // document and not from the forced failure.
    cadhost::db::SetFailure(cadhost::db::Failure::DocLock, false);
    AcAxDocLock noDocument(&side);
    EXPECT_EQ(noDocument.lockStatus(), Acad::eNoDocument);
}
