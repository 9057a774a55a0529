// The drawing database: it owns every object in it, hands out ids and handles,
// and holds the block table, the layer table, the group dictionary and the
// drawing's current settings.
#pragma once
#include "db/cmcolor.h"
#include "db/dbobject.h"
#include "ge/acarray.h"

#include <map>
#include <unordered_map>
#include <vector>

class AcDbBlockTable;
class AcDbLayerTable;
class AcDbDictionary;

typedef AcArray<AcDbObjectId> AcDbObjectIdArray;
typedef AcArray<void*> AcDbVoidPtrArray;
typedef AcArray<int> AcDbIntArray;

#define ACDB_MODEL_SPACE L"*Model_Space"
#define ACDB_PAPER_SPACE L"*Paper_Space"

class AcDbIdPair {
public:
    AcDbIdPair() = default;
    AcDbIdPair(const AcDbObjectId& key, const AcDbObjectId& value, bool isCloned, bool isPrimary = false,
               bool isOwnerXlated = true)
        : m_key(key), m_value(value), m_cloned(isCloned), m_primary(isPrimary), m_ownerXlated(isOwnerXlated)
    {
    }
    AcDbObjectId key() const { return m_key; }
    AcDbObjectId value() const { return m_value; }
    bool isCloned() const { return m_cloned; }
    bool isPrimary() const { return m_primary; }
    bool isOwnerXlated() const { return m_ownerXlated; }
    void setKey(const AcDbObjectId& k) { m_key = k; }
    void setValue(const AcDbObjectId& v) { m_value = v; }

private:
    AcDbObjectId m_key, m_value;
    bool m_cloned = false, m_primary = false, m_ownerXlated = true;
};

class AcDbIdMapping {
public:
    AcDbIdMapping() = default;
    Acad::ErrorStatus assign(const AcDbIdPair& pair);
    // Fills pair.value() for pair.key(); false when the key was not cloned.
    bool compute(AcDbIdPair& pair) const;
    bool del(const AcDbObjectId& key);
    AcDbDatabase* destDb() const { return m_dest; }
    AcDbDatabase* origDb() const { return m_orig; }
    void setDatabases(AcDbDatabase* orig, AcDbDatabase* dest)
    {
        m_orig = orig;
        m_dest = dest;
    }
    const std::vector<AcDbIdPair>& pairs() const { return m_pairs; }

private:
    std::vector<AcDbIdPair> m_pairs;
    AcDbDatabase* m_orig = nullptr;
    AcDbDatabase* m_dest = nullptr;
};

class AcDbIdMappingIter {
public:
    explicit AcDbIdMappingIter(const AcDbIdMapping& map) : m_map(map) {}
    Acad::ErrorStatus iterateOn(const AcDbIdMapping&) { return Acad::eOk; }
    void start() { m_index = 0; }
    bool done() const { return m_index >= m_map.pairs().size(); }
    bool next() { return ++m_index < m_map.pairs().size(); }
    bool getMap(AcDbIdPair& pair) const
    {
        if (done())
            return false;
        pair = m_map.pairs()[m_index];
        return true;
    }

private:
    const AcDbIdMapping& m_map;
    size_t m_index = 0;
};

namespace cadhost {
namespace db {
struct DatabaseAccess;
}
}  // namespace cadhost

class AcDbDatabase : public AcRxObject {
    DB_RX_DECLARE(AcDbDatabase)
public:
    // A default drawing has model space, one paper space and layer "0".
    explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;
    ~AcDbDatabase() override;

    Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getGroupDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode = AcDb::kForRead);
    AcDbObjectId blockTableId() const { return m_blockTable; }
    AcDbObjectId layerTableId() const { return m_layerTable; }
    AcDbObjectId groupDictionaryId() const { return m_groupDictionary; }

    AcDbObjectId clayer() const { return m_clayer; }
    Acad::ErrorStatus setClayer(AcDbObjectId layer);
    AcCmColor cecolor() const { return m_cecolor; }
    Acad::ErrorStatus setCecolor(const AcCmColor& color);
    // The space the editor works in (model space unless the host switched).
    AcDbObjectId currentSpaceId() const { return m_currentSpace; }

    // Adds an object that has no owner in the database's containers.
    Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* object);
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound, const AcDbHandle& handle,
                                      Adesk::UInt32 xRefId = 0);
    // Clones entities of this database into the block table record `owner`.
    Acad::ErrorStatus deepCloneObjects(const AcDbObjectIdArray& ids, const AcDbObjectId& owner,
                                       AcDbIdMapping& mapping, bool deferXlation = false);

    bool isBeingDestroyed() const { return m_destroying; }
    size_t numObjects() const { return m_objects.size(); }

private:
    friend struct cadhost::db::DatabaseAccess;
    std::vector<AcDbObject*> m_objects;
    std::unordered_map<Adesk::UInt64, AcDbObjectId> m_byHandle;
    Adesk::UInt64 m_nextHandle = 1;
    AcDbObjectId m_blockTable, m_layerTable, m_groupDictionary;
    AcDbObjectId m_clayer, m_currentSpace;
    AcCmColor m_cecolor;
    int m_nextAnonymousBlock = 1;
    int m_nextAnonymousGroup = 1;
    bool m_destroying = false;
};

class AcDbHostApplicationServices {
public:
    // The drawing the editor works on; made on first use.
    AcDbDatabase* workingDatabase() const;
    void setWorkingDatabase(AcDbDatabase* database);
};

AcDbHostApplicationServices* acdbHostApplicationServices();
