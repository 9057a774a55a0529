// Dictionaries: objects kept under names (compared ignoring case), in name order.
#pragma once
#include "db/database.h"

#include <string>
#include <utility>
#include <vector>

class AcDbDictionaryIterator;

class AcDbDictionary : public AcDbObject {
    DB_RX_DECLARE(AcDbDictionary)
public:
    AcDbDictionary() = default;
    Acad::ErrorStatus getAt(const ACHAR* key, AcDbObject*& object, AcDb::OpenMode mode) const;
    Acad::ErrorStatus getAt(const ACHAR* key, AcDbObjectId& id) const;
    Acad::ErrorStatus nameAt(AcDbObjectId id, std::wstring& key) const;
    bool has(const ACHAR* key) const;
    bool has(AcDbObjectId id) const;
    Adesk::UInt32 numEntries() const;
    // The dictionary must be open for write. A new object joins the database
    // and is then open for write by the caller; an entry under the same key is
    // replaced and its object erased.
    Acad::ErrorStatus setAt(const ACHAR* key, AcDbObject* object, AcDbObjectId& id);
    Acad::ErrorStatus remove(const ACHAR* key);
    Acad::ErrorStatus remove(const ACHAR* key, AcDbObjectId& id);
    Acad::ErrorStatus setName(const ACHAR* oldKey, const ACHAR* newKey);
    AcDbDictionaryIterator* newIterator() const;

    const std::vector<std::pair<std::wstring, AcDbObjectId>>& entries() const { return m_entries; }

private:
    friend class AcDbDictionaryIterator;
    long find(const std::wstring& key) const;
    std::vector<std::pair<std::wstring, AcDbObjectId>> m_entries;
};

class AcDbDictionaryIterator {
public:
    const ACHAR* name() const;
    AcDbObjectId objectId() const;
    Acad::ErrorStatus getObject(AcDbObject*& object, AcDb::OpenMode mode = AcDb::kForRead);
    bool done() const;
    bool next();

private:
    friend class AcDbDictionary;
    explicit AcDbDictionaryIterator(const AcDbDictionary* dict);
    std::vector<std::pair<std::wstring, AcDbObjectId>> m_snapshot;
    size_t m_index = 0;
};
