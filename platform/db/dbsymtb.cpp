#include "db/dbsymtb.h"

#include "base/text.h"
#include "db/dbentity.h"
#include "db/dbidtable.h"
#include "db/dbinternal.h"

#include <algorithm>

using cadhost::EqualNoCase;
using cadhost::db::ObjectOf;
using cadhost::db::TableLock;
using cadhost::db::TableMutex;

DB_RX_DEFINE(AcDbSymbolTableRecord, AcDbObject)
DB_RX_DEFINE(AcDbSymbolTable, AcDbObject)
DB_RX_DEFINE_NEW(AcDbBlockTableRecord, AcDbSymbolTableRecord)
DB_RX_DEFINE(AcDbBlockTable, AcDbSymbolTable)
DB_RX_DEFINE_NEW(AcDbLayerTableRecord, AcDbSymbolTableRecord)
DB_RX_DEFINE(AcDbLayerTable, AcDbSymbolTable)

namespace {

// Model space has to match as a whole, while paper space matches on its first 12 characters, the
// length of "*Paper_Space". So "*Paper_Space0" is a space name too, and "*Model_Space0" is not.
bool IsSpaceName(const std::wstring& name)
{
    return EqualNoCase(name, ACDB_MODEL_SPACE) || EqualNoCase(name.substr(0, 12), ACDB_PAPER_SPACE);
}

std::wstring NameKey(const std::wstring& name)
{
    std::wstring key(name);
    for (wchar_t& c : key)
        c = cadhost::ToUpperChar(c);
    return key;
}

// An open of the record just found, or the failure to find it.
template <class T>
Acad::ErrorStatus OpenFound(Acad::ErrorStatus found, const AcDbObjectId& id, T*& object, AcDb::OpenMode mode,
                            bool openErased)
{
    // Cleared first, so a failed find hands back a null pointer together with the find's own
    // error.
    object = nullptr;
    return found != Acad::eOk ? found : acdbOpenObject(object, id, mode, openErased);
}

// A template because the block record iterator shares no base class with the table iterators.
template <class Iterator>
Acad::ErrorStatus Started(Iterator* iterator, bool atBeginning, bool skipDeleted)
{
    iterator->start(atBeginning, skipDeleted);
    return Acad::eOk;
}

// Table and block record iterators keep their place as an index into a list
// of ids that only grows, so appending and erasing while walking neither
// invalidates them nor repeats an entry.
typedef std::vector<AcDbObjectId> Ids;

// Moves from index in the walking direction to the first id that is not erased, or returns index
// unchanged when skip is false. The result may lie just outside the list, which WalkDone reads as
// the end: with three ids and the last erased, a forward search from 2 gives 3, and a backward
// search from an erased 0 gives -1.
long FirstLive(const Ids& ids, long index, bool forward, bool skip)
{
    const long n = static_cast<long>(ids.size());
    while (skip && index >= 0 && index < n && ids[static_cast<size_t>(index)].isErased())
        index += forward ? 1 : -1;
    return index;
}

// An empty list needs no special case: the start is 0 from the beginning and -1 from the end, and
// both count as done.
void StartWalk(const Ids& ids, long& index, bool& skip, bool atBeginning, bool skipDeleted)
{
    TableLock lock(TableMutex());
    skip = skipDeleted;
    index = FirstLive(ids, atBeginning ? 0 : static_cast<long>(ids.size()) - 1, atBeginning, skip);
}

// The flag given with this step replaces the one from the start or the previous step. The index is
// not clamped, so a step back from one past the end lands on the last entry.
void StepWalk(const Ids& ids, long& index, bool& skip, bool forward, bool skipDeleted)
{
    TableLock lock(TableMutex());
    skip = skipDeleted;
    index = FirstLive(ids, index + (forward ? 1 : -1), forward, skip);
}

// Compares with the present size, so a walk that had reached the end has an entry again once
// something is appended.
bool WalkDone(const Ids& ids, long index)
{
    TableLock lock(TableMutex());
    return index < 0 || index >= static_cast<long>(ids.size());
}

Acad::ErrorStatus WalkId(const Ids& ids, long index, AcDbObjectId& id)
{
    TableLock lock(TableMutex());
    // WalkDone locks again while this lock is held, so the table lock must be one that a thread
    // can take twice. Holding it across both lines keeps the size check and the read consistent.
    if (WalkDone(ids, index))
        return Acad::eInvalidIndex;
    id = ids[static_cast<size_t>(index)];
    return Acad::eOk;
}

// A place not found keeps the old one.
Acad::ErrorStatus SeekWalk(const Ids& ids, long& index, AcDbObjectId id)
{
    TableLock lock(TableMutex());
    // Erased ids are found as well, whatever the skip flag says.
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) {
            index = static_cast<long>(i);
            return Acad::eOk;
        }
    return Acad::eKeyNotFound;
}

}  // namespace

// ---- records

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& name) const
{
    assertReadEnabled();
    // Points into the record's own string, so the pointer must not be used after the record is
    // renamed or destroyed. The overload below copies instead.
    name = m_name.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(std::wstring& name) const
{
    assertReadEnabled();
    name = m_name;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* name)
{
    if (!name || !*name)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    TableLock lock(TableMutex());
    auto* table = AcDbSymbolTable::cast(ObjectOf(ownerId()));
    if (table) {
        AcDbSymbolTableRecord* other = table->findRecord(name, false);
        if (other && other != this)
            return Acad::eDuplicateRecordName;
        table->renamed(objectId(), m_name, name);
    }
    m_name = name;
    return Acad::eOk;
}

// ---- tables

AcDbSymbolTableRecord* AcDbSymbolTable::findRecord(const std::wstring& name, bool erasedToo) const
{
    for (; m_indexed < m_records.size(); ++m_indexed) {
        const auto* r = AcDbSymbolTableRecord::cast(ObjectOf(m_records[m_indexed]));
        if (r)
            m_byName[NameKey(r->name())].push_back(m_records[m_indexed]);
    }
    auto found = m_byName.find(NameKey(name));
    if (found == m_byName.end())
        return nullptr;
    for (const AcDbObjectId& id : found->second) {
        auto* r = AcDbSymbolTableRecord::cast(ObjectOf(id));
        if (r && (erasedToo || !r->isErased()) && EqualNoCase(r->name(), name))
            return r;
    }
    return nullptr;
}

void AcDbSymbolTable::renamed(AcDbObjectId id, const std::wstring& from, const std::wstring& to)
{
    auto old = m_byName.find(NameKey(from));
    if (old == m_byName.end())
        return;  // not indexed yet: indexed under its new name when it is
    auto& ids = old->second;
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    m_byName[NameKey(to)].push_back(id);
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbObjectId& id, bool getErasedRecord) const
{
    id.setNull();
    if (!name)
        return Acad::eInvalidInput;
    TableLock lock(TableMutex());
    AcDbSymbolTableRecord* r = findRecord(name, getErasedRecord);
    if (!r)
        return Acad::eKeyNotFound;
    id = r->objectId();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                         bool openErasedRecord) const
{
    AcDbObjectId id;
    // OpenFound takes id by reference and reads it only in its body, after getAt has filled it, so
    // the order in which the arguments are evaluated does not matter.
    return OpenFound(getAt(name, id, openErasedRecord), id, record, mode, openErasedRecord);
}

bool AcDbSymbolTable::has(const ACHAR* name) const
{
    AcDbObjectId id;
    // Erased records are not asked for, so a name held only by an erased record gives false, as
    // does a null name.
    return getAt(name, id) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const
{
    TableLock lock(TableMutex());
    for (const AcDbObjectId& r : m_records)
        if (r == id)
            return !id.isErased();
    return false;
}

std::wstring AcDbSymbolTable::resolveName(const std::wstring& name) { return name; }

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record)
{
    AcDbObjectId id;
    return add(id, record);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* record)
{
    id.setNull();
    if (!record)
        return Acad::eNullObjectPointer;
    if (record->isDatabaseResident())
        return Acad::eAlreadyInDb;
    if (!isDatabaseResident())
        return Acad::eNoDatabase;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    if (!record->isKindOf(isA() == AcDbBlockTable::desc() ? AcDbBlockTableRecord::desc()
                                                          : AcDbLayerTableRecord::desc()))
        return Acad::eWrongObjectType;
    TableLock lock(TableMutex());
    const std::wstring name = resolveName(record->name());
    if (name.empty())
        return Acad::eInvalidSymbolTableName;
    if (findRecord(name, false))
        return Acad::eDuplicateRecordName;
    cadhost::db::DatabaseAccess::setRecordName(record, name);
    id = cadhost::db::DatabaseAccess::addObject(database(), record, objectId());
    m_records.push_back(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipDeleted) const
{
    // Nothing here keeps the iterator, so deleting it falls to the caller. It points at this
    // table, which has to outlive it.
    iterator = new AcDbSymbolTableIterator(this, skipDeleted);
    return Started(iterator, atBeginning, skipDeleted);
}

std::wstring AcDbBlockTable::resolveName(const std::wstring& name)
{
    // "*U", "*D", ...: the host numbers anonymous blocks as they are added.
    if (name.size() == 2 && name[0] == L'*' && !IsSpaceName(name)) {
        for (;;) {
            std::wstring candidate = name + std::to_wstring(cadhost::db::DatabaseAccess::nextAnonymousBlock(database()));
            if (!findRecord(candidate, true))
                return candidate;
        }
    }
    return name;
}

Acad::ErrorStatus AcDbBlockTable::getAt(const ACHAR* name, AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                                        bool openErasedRecord) const
{
    AcDbObjectId id;
    return OpenFound(getAt(name, id, openErasedRecord), id, record, mode, openErasedRecord);
}

Acad::ErrorStatus AcDbBlockTable::newIterator(AcDbBlockTableIterator*& iterator, bool atBeginning,
                                              bool skipDeleted) const
{
    iterator = new AcDbBlockTableIterator(this, skipDeleted);
    return Started(iterator, atBeginning, skipDeleted);
}

Acad::ErrorStatus AcDbLayerTable::getAt(const ACHAR* name, AcDbLayerTableRecord*& record, AcDb::OpenMode mode,
                                        bool openErasedRecord) const
{
    AcDbObjectId id;
    return OpenFound(getAt(name, id, openErasedRecord), id, record, mode, openErasedRecord);
}

Acad::ErrorStatus AcDbLayerTable::newIterator(AcDbLayerTableIterator*& iterator, bool atBeginning,
                                              bool skipDeleted) const
{
    iterator = new AcDbLayerTableIterator(this, skipDeleted);
    return Started(iterator, atBeginning, skipDeleted);
}

// ---- table iterators

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted)
{
    // Passes the table's own list by reference, so the walk sees records added after the iterator
    // was made.
    StartWalk(m_table->recordIds(), m_index, m_skip, atBeginning, skipDeleted);
}

bool AcDbSymbolTableIterator::done() const { return WalkDone(m_table->recordIds(), m_index); }

void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted)
{
    StepWalk(m_table->recordIds(), m_index, m_skip, forward, skipDeleted);
}

Acad::ErrorStatus AcDbSymbolTableIterator::seek(AcDbObjectId id) { return SeekWalk(m_table->recordIds(), m_index, id); }

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const
{
    return WalkId(m_table->recordIds(), m_index, id);
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                                     bool openErasedRecord) const
{
    AcDbObjectId id;
    // Past either end getRecordId gives eInvalidIndex, which is returned with a null record and no
    // attempt to open.
    return OpenFound(getRecordId(id), id, record, mode, openErasedRecord);
}

Acad::ErrorStatus AcDbBlockTableIterator::getRecord(AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                                                    bool openErasedRecord) const
{
    AcDbObjectId id;
    return OpenFound(getRecordId(id), id, record, mode, openErasedRecord);
}

Acad::ErrorStatus AcDbLayerTableIterator::getRecord(AcDbLayerTableRecord*& record, AcDb::OpenMode mode,
                                                    bool openErasedRecord) const
{
    AcDbObjectId id;
    return OpenFound(getRecordId(id), id, record, mode, openErasedRecord);
}

// ---- block table records

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin)
{
    assertWriteEnabled();
    m_origin = origin;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setPathName(const ACHAR* path)
{
    assertWriteEnabled();
    // A null path is stored as an empty one, which makes isFromExternalReference false again.
    m_path = path ? path : L"";
    return Acad::eOk;
}

// The first character is tested for the terminator, so an empty name is not anonymous. "*U7" is,
// while "*Model_Space" starts with the same star but counts as a layout.
bool AcDbBlockTableRecord::isAnonymous() const { return !name()[0] ? false : name()[0] == L'*' && !isLayout(); }

bool AcDbBlockTableRecord::isLayout() const { return IsSpaceName(name()); }

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity)
{
    AcDbObjectId id;
    return appendAcDbEntity(id, entity);
}

// Follows the same order as the table's add, without a name to check: refusals first, then the
// lock, then the changes.
Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity)
{
    id.setNull();
    if (!entity)
        return Acad::eNullEntityPointer;
    if (entity->isDatabaseResident())
        return Acad::eAlreadyInDb;
    if (!isDatabaseResident())
        return Acad::eNoDatabase;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    TableLock lock(TableMutex());
    // The entity does not belong to a database yet, so the one supplying the defaults is passed
    // in. This runs before addObject, so the entity is registered with its defaults already
    // applied.
    cadhost::db::ApplyEntityDefaults(entity, database());
    id = cadhost::db::DatabaseAccess::addObject(database(), entity, objectId());
    m_entities.push_back(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                                    bool skipDeleted) const
{
    iterator = new AcDbBlockTableRecordIterator(this, skipDeleted);
    return Started(iterator, atBeginning, skipDeleted);
}

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted)
{
    StartWalk(m_record->entityIds(), m_index, m_skip, atBeginning, skipDeleted);
}

bool AcDbBlockTableRecordIterator::done() const { return WalkDone(m_record->entityIds(), m_index); }

void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted)
{
    StepWalk(m_record->entityIds(), m_index, m_skip, forward, skipDeleted);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const
{
    return WalkId(m_record->entityIds(), m_index, id);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErasedEntity) const
{
    AcDbObjectId id;
    return OpenFound(getEntityId(id), id, entity, mode, openErasedEntity);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(AcDbObjectId id)
{
    return SeekWalk(m_record->entityIds(), m_index, id);
}

// ---- layers

AcDbLayerTableRecord::AcDbLayerTableRecord() { m_color.setColorIndex(7); }

void AcDbLayerTableRecord::setIsOff(bool off)
{
    assertWriteEnabled();
    m_off = off;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen)
{
    assertWriteEnabled();
    // The current layer cannot be frozen.
    AcDbDatabase* db = database();
    // Only freezing is refused, thawing passes. A record outside a database has no current layer
    // to be compared with.
    if (frozen && db && db->clayer() == objectId())
        return Acad::eInvalidLayer;
    m_frozen = frozen;
    return Acad::eOk;
}

void AcDbLayerTableRecord::setIsLocked(bool locked)
{
    assertWriteEnabled();
    m_locked = locked;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsHidden(bool hidden)
{
    assertWriteEnabled();
    m_hidden = hidden;
    return Acad::eOk;
}

void AcDbLayerTableRecord::setColor(const AcCmColor& color)
{
    assertWriteEnabled();
    m_color = color;
}
