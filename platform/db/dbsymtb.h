// Symbol tables (block table, layer table) and their records. Names compare
// ignoring case; erased records stay in the table, flagged, and iterators that
// skip erased records pass over them.
#pragma once
#include "db/cmcolor.h"
#include "db/database.h"
#include "ge/gepnt3d.h"

#include <string>
#include <unordered_map>
#include <vector>

class AcDbEntity;
class AcDbSymbolTableIterator;
class AcDbBlockTableIterator;
class AcDbLayerTableIterator;
class AcDbBlockTableRecordIterator;

// Base of the block and layer records, holding the name they are looked up by. The name is unique
// among the live records of a table, which add and setName both enforce.
class AcDbSymbolTableRecord : public AcDbObject {
    DB_RX_DECLARE(AcDbSymbolTableRecord)
public:
    AcDbSymbolTableRecord() = default;
    Acad::ErrorStatus getName(const ACHAR*& name) const;
    Acad::ErrorStatus getName(std::wstring& name) const;
    // Unlike getName, this does not assert that the record is open for read. The pointer lasts
    // until the name changes.
    const ACHAR* name() const { return m_name.c_str(); }
    // Renaming a record of a table to a name the table holds: eDuplicateRecordName.
    Acad::ErrorStatus setName(const ACHAR* name);
    bool isDependent() const { return false; }
    bool isResolved() const { return true; }

private:
    // Lets add store a resolved name directly, without the duplicate search that setName would
    // repeat.
    friend struct cadhost::db::DatabaseAccess;
    std::wstring m_name;
};

class AcDbSymbolTable : public AcDbObject {
    DB_RX_DECLARE(AcDbSymbolTable)
public:
    AcDbSymbolTable() = default;
    // On failure id is null. Erased records are matched only when getErasedRecord is true.
    Acad::ErrorStatus getAt(const ACHAR* name, AcDbObjectId& id, bool getErasedRecord = false) const;
    Acad::ErrorStatus getAt(const ACHAR* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                            bool openErasedRecord = false) const;
    bool has(const ACHAR* name) const;
    bool has(AcDbObjectId id) const;
    // The table must be open for write; the new record is then open for write
    // by the caller, who closes it.
    Acad::ErrorStatus add(AcDbSymbolTableRecord* record);
    // Also returns the new record's id, which stays null when the record is refused.
    Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* record);
    Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;

    // The live list, not a copy, with erased records included. An add can reallocate it, so hold
    // the table lock while reading it if another thread may be adding.
    const std::vector<AcDbObjectId>& recordIds() const { return m_records; }

protected:
    // A name for an anonymous record ("*U" becomes "*U7"), or the name as given.
    virtual std::wstring resolveName(const std::wstring& name);
    // Under the table mutex: the live (or any) record of the name, by the index.
    AcDbSymbolTableRecord* findRecord(const std::wstring& name, bool erasedToo) const;

private:
    friend struct cadhost::db::DatabaseAccess;
    friend class AcDbSymbolTableRecord;
    void renamed(AcDbObjectId id, const std::wstring& from, const std::wstring& to);
    std::vector<AcDbObjectId> m_records;
    // Records by their upper-case name, filled up to m_indexed: records are only
    // appended, so the ones added since the last look-up are indexed then.
    mutable std::unordered_map<std::wstring, std::vector<AcDbObjectId>> m_byName;
    mutable size_t m_indexed = 0;
};

// Walks a table in either direction. Call done before reading, since a position outside the list
// yields eInvalidIndex.
class AcDbSymbolTableIterator {
public:
    // Virtual so that a block or layer iterator can be deleted through a pointer to this class.
    virtual ~AcDbSymbolTableIterator() = default;
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
    Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode = AcDb::kForRead,
                                bool openErasedRecord = false) const;
    Acad::ErrorStatus seek(AcDbObjectId id);

protected:
    friend class AcDbSymbolTable;
    // Does not look for the first live record. newIterator calls start straight afterwards, and
    // without that an iterator could begin on an erased record.
    AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool skipDeleted) : m_table(table), m_skip(skipDeleted) {}
    // Not owned, so the table must outlive the iterator.
    const AcDbSymbolTable* m_table;
    bool m_skip;
    // Valid from 0 to size - 1. A value of -1 or size means the walk has run off that end.
    long m_index = 0;
};

// A block definition: a named, ordered list of entity ids with an origin. Entities enter through
// appendAcDbEntity, which registers them with the database as well as listing them.
class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
    DB_RX_DECLARE(AcDbBlockTableRecord)
public:
    AcDbBlockTableRecord() = default;

    AcGePoint3d origin() const { return m_origin; }
    Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
    // An external reference's definition carries the path of its drawing.
    Acad::ErrorStatus setPathName(const ACHAR* path);
    const ACHAR* pathName() const { return m_path.c_str(); }
    // Decided by the path alone, so setting an empty or null path turns the record into an
    // ordinary definition.
    bool isFromExternalReference() const { return !m_path.empty(); }
    bool isAnonymous() const;
    // True for model space and for names beginning with the paper space name.
    bool isLayout() const;
    bool hasAttributeDefinitions() const { return false; }

    // The record must be open for write; the entity, new to the database, is
    // then open for write by the caller, who closes it.
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
    Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;

    // Every entity id, erased ones included, in the order appended.
    const std::vector<AcDbObjectId>& entityIds() const { return m_entities; }

private:
    friend struct cadhost::db::DatabaseAccess;
    AcGePoint3d m_origin;
    std::wstring m_path;
    // Append-only for the same reason as the table's record list: iterators hold indexes into it.
    std::vector<AcDbObjectId> m_entities;
};

// Iterators keep their place by position, so appending and erasing while
// walking neither invalidates them nor repeats an entity.
class AcDbBlockTableRecordIterator {
public:
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
    Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode = AcDb::kForRead,
                                bool openErasedEntity = false) const;
    Acad::ErrorStatus seek(AcDbObjectId id);
    // The iterator is made by a const method and so stores a const pointer. Dropping the const
    // does not open the record for write, and appending through it still requires that.
    AcDbBlockTableRecord* blockTableRecord() const { return const_cast<AcDbBlockTableRecord*>(m_record); }

private:
    friend class AcDbBlockTableRecord;
    // Private, so iterators come from the record's newIterator, which also moves them to their
    // first entity.
    AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record, bool skipDeleted)
        : m_record(record), m_skip(skipDeleted)
    {
    }
    const AcDbBlockTableRecord* m_record;
    bool m_skip;
    long m_index = 0;
};

// The using declarations keep the base overloads visible, which the typed getAt and newIterator
// declared here would otherwise hide.
class AcDbBlockTable : public AcDbSymbolTable {
    DB_RX_DECLARE(AcDbBlockTable)
public:
    AcDbBlockTable() = default;
    using AcDbSymbolTable::getAt;
    Acad::ErrorStatus getAt(const ACHAR* name, AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                            bool openErasedRecord = false) const;
    using AcDbSymbolTable::add;
    using AcDbSymbolTable::newIterator;
    Acad::ErrorStatus newIterator(AcDbBlockTableIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;

protected:
    // Replaces a two-character name starting with a star by a numbered one that no record holds,
    // erased or live.
    std::wstring resolveName(const std::wstring& name) override;
};

// Adds only the typed getRecord. Position and stepping are the base iterator's.
class AcDbBlockTableIterator : public AcDbSymbolTableIterator {
public:
    using AcDbSymbolTableIterator::getRecord;
    Acad::ErrorStatus getRecord(AcDbBlockTableRecord*& record, AcDb::OpenMode mode = AcDb::kForRead,
                                bool openErasedRecord = false) const;

private:
    friend class AcDbBlockTable;
    AcDbBlockTableIterator(const AcDbSymbolTable* table, bool skipDeleted)
        : AcDbSymbolTableIterator(table, skipDeleted)
    {
    }
};

// Layer state and colour. The setters assert write access, while the getters check nothing.
class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
    DB_RX_DECLARE(AcDbLayerTableRecord)
public:
    // A new layer gets colour index 7 and has every flag off.
    AcDbLayerTableRecord();
    bool isOff() const { return m_off; }
    void setIsOff(bool off);
    bool isFrozen() const { return m_frozen; }
    // Gives eInvalidLayer for the database's current layer and leaves the flag as it was.
    Acad::ErrorStatus setIsFrozen(bool frozen);
    bool isLocked() const { return m_locked; }
    void setIsLocked(bool locked);
    bool isHidden() const { return m_hidden; }
    Acad::ErrorStatus setIsHidden(bool hidden);
    AcCmColor color() const { return m_color; }
    void setColor(const AcCmColor& color);

private:
    // Independent of one another: setting one flag does not touch the rest.
    bool m_off = false, m_frozen = false, m_locked = false, m_hidden = false;
    AcCmColor m_color;
};

// Uses the base resolveName, so layer names are stored as given.
class AcDbLayerTable : public AcDbSymbolTable {
    DB_RX_DECLARE(AcDbLayerTable)
public:
    AcDbLayerTable() = default;
    using AcDbSymbolTable::getAt;
    Acad::ErrorStatus getAt(const ACHAR* name, AcDbLayerTableRecord*& record, AcDb::OpenMode mode,
                            bool openErasedRecord = false) const;
    using AcDbSymbolTable::newIterator;
    Acad::ErrorStatus newIterator(AcDbLayerTableIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
};

class AcDbLayerTableIterator : public AcDbSymbolTableIterator {
public:
    using AcDbSymbolTableIterator::getRecord;
    Acad::ErrorStatus getRecord(AcDbLayerTableRecord*& record, AcDb::OpenMode mode = AcDb::kForRead,
                                bool openErasedRecord = false) const;

private:
    friend class AcDbLayerTable;
    AcDbLayerTableIterator(const AcDbSymbolTable* table, bool skipDeleted)
        : AcDbSymbolTableIterator(table, skipDeleted)
    {
    }
};
