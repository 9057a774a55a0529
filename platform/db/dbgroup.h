// Groups: named, ordered sets of entity ids kept in the group dictionary.
#pragma once
#include "db/dbdict.h"

#include <string>
#include <vector>

class AcDbEntity;

class AcDbGroup : public AcDbObject {
    DB_RX_DECLARE(AcDbGroup)
public:
    explicit AcDbGroup(const ACHAR* description = nullptr, bool selectable = true);
    DB_RX_CLONE()

    const ACHAR* description() const { return m_description.c_str(); }
    Acad::ErrorStatus setDescription(const ACHAR* description);
    bool isSelectable() const { return m_selectable; }
    Acad::ErrorStatus setSelectable(bool selectable);

    // The group's key in the group dictionary (empty until it is in one).
    const ACHAR* name() const;
    Acad::ErrorStatus getName(std::wstring& name) const;
    Acad::ErrorStatus setName(const ACHAR* name);
    bool isAnonymous() const;
    // Renames the dictionary entry to a fresh "*A<n>", freeing the old key.
    Acad::ErrorStatus setAnonymous();

    Acad::ErrorStatus append(AcDbObjectId id);
    Acad::ErrorStatus append(const AcDbObjectIdArray& ids);
    Acad::ErrorStatus prepend(AcDbObjectId id);
    Acad::ErrorStatus remove(AcDbObjectId id);
    Acad::ErrorStatus clear();
    bool has(const AcDbEntity* entity) const;
    Adesk::UInt32 numEntities() const;
    Adesk::UInt32 allEntityIds(AcDbObjectIdArray& ids) const;

private:
    Acad::ErrorStatus checkEntity(AcDbObjectId id) const;
    std::wstring m_description;
    bool m_selectable = true;
    std::vector<AcDbObjectId> m_ids;
    mutable std::wstring m_nameCache;
};
