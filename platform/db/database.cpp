/*
 * Implements the drawing database, its id mapping and the holder of the working drawing. New
 * objects pass through DatabaseAccess::addObject, which gives them a handle, makes them resident
 * and hands their ownership to the database until its destructor deletes them. Containers such as
 * a table or a block keep ids, not pointers, and a caller who adds an object must also enter its
 * id there. The table mutex guards adding, cloning, handle lookup and destruction, while a second
 * mutex guards the working drawing.
 */
#include "db/database.h"

#include "db/dbdict.h"
#include "db/dbentity.h"
#include "db/dbfailure.h"
#include "db/dbidtable.h"
#include "db/dbinternal.h"
#include "db/dbsymtb.h"

#include <memory>

using cadhost::db::DatabaseAccess;
using cadhost::db::ObjectAccess;
using cadhost::db::ObjectOf;
using cadhost::db::TableLock;
using cadhost::db::TableMutex;

DB_RX_DEFINE(AcDbDatabase, AcRxObject)

namespace cadhost {
namespace db {

// The object must not be resident yet, because the destructor deletes each entry of m_objects and
// a second entry would delete it twice. The object is not closed here.
AcDbObjectId DatabaseAccess::addObject(AcDbDatabase* database, AcDbObject* object, AcDbObjectId owner)
{
    TableLock lock(TableMutex());
    const Adesk::UInt64 handle = database->m_nextHandle++;
    database->m_objects.push_back(object);
    ObjectAccess::makeResident(object, database, owner, handle);
    // Has to follow makeResident, since the id is read back from the object.
    database->m_byHandle[handle] = object->objectId();
    return object->objectId();
}

std::vector<AcDbObjectId>& DatabaseAccess::records(AcDbSymbolTable* table) { return table->m_records; }

std::vector<AcDbObjectId>& DatabaseAccess::entities(AcDbBlockTableRecord* record) { return record->m_entities; }

void DatabaseAccess::setRecordName(AcDbSymbolTableRecord* record, const std::wstring& name) { record->m_name = name; }

int DatabaseAccess::nextAnonymousGroup(AcDbDatabase* database) { return database->m_nextAnonymousGroup++; }

int DatabaseAccess::nextAnonymousBlock(AcDbDatabase* database) { return database->m_nextAnonymousBlock++; }

void DatabaseAccess::setCurrentSpace(AcDbDatabase* database, AcDbObjectId space) { database->m_currentSpace = space; }

}  // namespace db
}  // namespace cadhost

namespace {

// Adds a record to a table without the open-state ceremony (database set-up).
AcDbObjectId AddRecord(AcDbDatabase* db, AcDbObjectId tableId, AcDbSymbolTableRecord* record, const wchar_t* name)
{
    auto* table = AcDbSymbolTable::cast(ObjectOf(tableId));
    // The name is set directly on the record, before it becomes resident.
    DatabaseAccess::setRecordName(record, name);
    AcDbObjectId id = DatabaseAccess::addObject(db, record, tableId);
    DatabaseAccess::records(table).push_back(id);
    record->close();
    return id;
}

}  // namespace

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool)
{
    // Held over the whole set-up although addObject takes the same lock again, so the mutex must
    // let one thread lock it repeatedly.
    TableLock lock(TableMutex());
    auto add = [this](AcDbObject* o) {
        AcDbObjectId id = DatabaseAccess::addObject(this, o, AcDbObjectId::kNull);
        o->close();
        return id;
    };
    // Creation order fixes the handles: the block table gets 1, the layer table 2 and the group
    // dictionary 3; in a default drawing model space, paper space and layer "0" follow with 4, 5
    // and 6.
    m_blockTable = add(new AcDbBlockTable());
    m_layerTable = add(new AcDbLayerTable());
    m_groupDictionary = add(new AcDbDictionary());
    // Without the default drawing the current space and current layer stay null ids.
    if (!buildDefaultDrawing)
        return;
    m_currentSpace = AddRecord(this, m_blockTable, new AcDbBlockTableRecord(), ACDB_MODEL_SPACE);
    AddRecord(this, m_blockTable, new AcDbBlockTableRecord(), ACDB_PAPER_SPACE);
    m_clayer = AddRecord(this, m_layerTable, new AcDbLayerTableRecord(), L"0");
}

AcDbDatabase::~AcDbDatabase()
{
    // Set first, so that isBeingDestroyed() already answers true while the objects are being
    // deleted.
    m_destroying = true;
    TableLock lock(TableMutex());
    cadhost::db::ForgetDatabase(this);
    for (AcDbObject* o : m_objects) {
        // The object is detached while it still exists; after the delete there would be nothing
        // left to pass.
        ObjectAccess::forget(o);
        delete o;
    }
    m_objects.clear();
}

namespace {

template <class T>
Acad::ErrorStatus OpenOwnTable(AcDbObjectId id, T*& out, AcDb::OpenMode mode)
{
    out = nullptr;
    // Reports a table id that was not set with its own status instead of trying to open it.
    if (id.isNull())
        return Acad::eNullObjectId;
    return acdbOpenObject(out, id, mode);
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode)
{
    return OpenOwnTable(m_blockTable, table, mode);
}

Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode)
{
    return OpenOwnTable(m_layerTable, table, mode);
}

Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode)
{
    return OpenOwnTable(m_groupDictionary, dict, mode);
}

Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId layer)
{
    cadhost::db::Stub s = cadhost::db::LookupStub(layer);
    // The order matters: the object pointer is tested before it is used, and a layer of another
    // database is refused before its erased state is looked at.
    if (!s.object || s.database != this || !s.object->isKindOf(AcDbLayerTableRecord::desc()))
        return Acad::eInvalidInput;
    if (s.object->isErased())
        return Acad::eWasErased;
    m_clayer = layer;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::setCecolor(const AcCmColor& color)
{
    m_cecolor = color;
    return Acad::eOk;
}

// On success the database owns the object, but the caller still has to close it. On failure the id
// is null and ownership stays with the caller.
Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* object)
{
    id.setNull();
    if (!object)
        return Acad::eNullObjectPointer;
    if (object->isDatabaseResident())
        return Acad::eAlreadyInDb;
    id = DatabaseAccess::addObject(this, object, AcDbObjectId::kNull);
    return Acad::eOk;
}

// A pure lookup: the create flag is ignored, so an unknown handle yields an error and a null id.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool, const AcDbHandle& handle, Adesk::UInt32)
{
    id.setNull();
    if (handle.isNull())
        return Acad::eNullHandle;
    TableLock lock(TableMutex());
    auto it = m_byHandle.find(handle.value());
    if (it == m_byHandle.end())
        return Acad::eUnknownHandle;
    id = it->second;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(const AcDbObjectIdArray& ids, const AcDbObjectId& owner,
                                                 AcDbIdMapping& mapping, bool)
{
    if (cadhost::db::ShouldFail(cadhost::db::Failure::DeepClone))
        return Acad::eInvalidInput;
    mapping.setDatabases(this, this);
    TableLock lock(TableMutex());
    auto* record = AcDbBlockTableRecord::cast(ObjectOf(owner));
    if (!record || record->database() != this)
        return Acad::eInvalidInput;
    if (record->isErased())
        return Acad::eWasErased;
    // Checks the whole list before copying, so one foreign or erased id leaves the block without
    // partial copies. The lock is kept across both passes.
    for (const AcDbObjectId& id : ids) {
        cadhost::db::Stub s = cadhost::db::LookupStub(id);
        if (!s.object || s.database != this)
            return Acad::eWrongDatabase;
        if (s.object->isErased())
            return Acad::eWasErased;
    }
    for (const AcDbObjectId& id : ids) {
        auto* source = AcDbEntity::cast(ObjectOf(id));
        // Objects that are not entities are passed over without an error and get no pair in the
        // mapping.
        if (!source)
            continue;
        auto* copy = static_cast<AcDbEntity*>(source->clone());
        if (!copy)
            continue;
        AcDbObjectId newId = DatabaseAccess::addObject(this, copy, owner);
        DatabaseAccess::entities(record).push_back(newId);
        copy->close();
        // An id listed twice is cloned twice, and both copies join the block, but the mapping
        // keeps just the later one because assign replaces the pair with the same key.
        mapping.assign(AcDbIdPair(id, newId, true, true));
    }
    return Acad::eOk;
}

// ---- id mapping

Acad::ErrorStatus AcDbIdMapping::assign(const AcDbIdPair& pair)
{
    // Keeps at most one pair per key, which lets compute and del stop at their first match.
    for (AcDbIdPair& p : m_pairs)
        if (p.key() == pair.key()) {
            p = pair;
            return Acad::eOk;
        }
    m_pairs.push_back(pair);
    return Acad::eOk;
}

bool AcDbIdMapping::compute(AcDbIdPair& pair) const
{
    for (const AcDbIdPair& p : m_pairs)
        if (p.key() == pair.key()) {
            // Copies the whole pair, flags included, over the caller's.
            pair = p;
            return true;
        }
    return false;
}

bool AcDbIdMapping::del(const AcDbObjectId& key)
{
    for (auto it = m_pairs.begin(); it != m_pairs.end(); ++it)
        if (it->key() == key) {
            m_pairs.erase(it);
            return true;
        }
    return false;
}

// ---- host application services

namespace {

std::mutex& WorkingMutex()
{
    static std::mutex m;
    return m;
}

AcDbDatabase*& WorkingSlot()
{
    static AcDbDatabase* db = nullptr;
    return db;
}

}  // namespace

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const
{
    // The constructor below takes the table mutex while this one is held, so the lock order is
    // working mutex first, table mutex second. This mutex is not recursive: the constructor must
    // not ask for the working database.
    std::lock_guard<std::mutex> lock(WorkingMutex());
    if (!WorkingSlot())
        WorkingSlot() = new AcDbDatabase(true);
    return WorkingSlot();
}

void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* database)
{
    std::lock_guard<std::mutex> lock(WorkingMutex());
    // Swaps the pointer without deleting the previous database. Setting null makes the next
    // workingDatabase() call build a new default drawing.
    WorkingSlot() = database;
}

AcDbHostApplicationServices* acdbHostApplicationServices()
{
    static AcDbHostApplicationServices services;
    return &services;
}
