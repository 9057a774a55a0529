/*
 * Keeps an ordered list of entity ids without duplicates, while the group's name lives only as a
 * key in the dictionary that owns it. Both ways of adding a member go through checkEntity, which
 * decides what may enter the list. Name lookups and renames find the owning dictionary under the
 * table lock, so they fail with eNotInDatabase while the group has no such owner. Erased members
 * stay in the list and are filtered out when it is read through allEntityIds.
 */
#include "db/dbgroup.h"

#include "base/text.h"
#include "db/dbentity.h"
#include "db/dbidtable.h"
#include "db/dbinternal.h"

#include <algorithm>

using cadhost::db::TableLock;
using cadhost::db::TableMutex;

DB_RX_DEFINE_CREATABLE(AcDbGroup, AcDbObject)

AcDbGroup::AcDbGroup(const ACHAR* description, bool selectable)
    : m_description(description ? description : L""), m_selectable(selectable)
{
}

Acad::ErrorStatus AcDbGroup::setDescription(const ACHAR* description)
{
    assertWriteEnabled();
    m_description = description ? description : L"";
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::setSelectable(bool selectable)
{
    assertWriteEnabled();
    m_selectable = selectable;
    return Acad::eOk;
}

// The pointer leads into m_nameCache, so a later call to name() may invalidate it.
const ACHAR* AcDbGroup::name() const
{
    getName(m_nameCache);
    return m_nameCache.c_str();
}

Acad::ErrorStatus AcDbGroup::getName(std::wstring& name) const
{
    // Cleared first so that a group without a dictionary yields an empty name, not the caller's
    // old text.
    name.clear();
    TableLock lock(TableMutex());
    auto* dict = AcDbDictionary::cast(cadhost::db::ObjectOf(ownerId()));
    return dict ? dict->nameAt(objectId(), name) : Acad::eNotInDatabase;
}

Acad::ErrorStatus AcDbGroup::setName(const ACHAR* name)
{
    assertWriteEnabled();
    TableLock lock(TableMutex());
    auto* dict = AcDbDictionary::cast(cadhost::db::ObjectOf(ownerId()));
    if (!dict)
        return Acad::eNotInDatabase;
    // The dictionary renames by key, so the present key is first looked up from the group's id.
    std::wstring old;
    dict->nameAt(objectId(), old);
    return dict->setName(old.c_str(), name);
}

bool AcDbGroup::isAnonymous() const
{
    std::wstring n;
    getName(n);
    return n.size() > 2 && n[0] == L'*' && n[1] == L'A';
}

Acad::ErrorStatus AcDbGroup::setAnonymous()
{
    assertWriteEnabled();
    if (!database())
        return Acad::eNotInDatabase;
    // Held from the search to the rename, so no other thread can take the chosen key in between.
    // The mutex is recursive, which lets setName lock it again.
    TableLock lock(TableMutex());
    auto* dict = AcDbDictionary::cast(cadhost::db::ObjectOf(ownerId()));
    if (!dict)
        return Acad::eNotInDatabase;
    for (;;) {
        std::wstring candidate = L"*A" + std::to_wstring(cadhost::db::DatabaseAccess::nextAnonymousGroup(database()));
        bool taken = false;
        // The group's own key counts as taken too. If the counter gives 3 and "*a3" exists, the
        // loop asks for another number.
        for (const auto& e : dict->entries())
            taken = taken || cadhost::EqualNoCase(e.first, candidate);
        if (!taken)
            return setName(candidate.c_str());
    }
}

Acad::ErrorStatus AcDbGroup::checkEntity(AcDbObjectId id) const
{
    if (id.isNull())
        return Acad::eNullObjectId;
    cadhost::db::Stub s = cadhost::db::LookupStub(id);
    if (!s.object)
        return Acad::ePermanentlyErased;
    if (!s.object->isKindOf(AcDbEntity::desc()))
        return Acad::eNotAnEntity;
    // A group outside a database has nothing to compare with, so this test is passed over.
    if (database() && s.database != database())
        return Acad::eWrongDatabase;
    if (std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end())
        return Acad::eAlreadyInGroup;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = checkEntity(id);
    if (es == Acad::eOk)
        m_ids.push_back(id);
    return es;
}

// Stops at the first refusal and keeps what was added before it: {a, b, a} on an empty group
// leaves a and b and returns eAlreadyInGroup.
Acad::ErrorStatus AcDbGroup::append(const AcDbObjectIdArray& ids)
{
    for (const AcDbObjectId& id : ids) {
        Acad::ErrorStatus es = append(id);
        if (es != Acad::eOk)
            return es;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::prepend(AcDbObjectId id)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = checkEntity(id);
    if (es == Acad::eOk)
        m_ids.insert(m_ids.begin(), id);
    return es;
}

Acad::ErrorStatus AcDbGroup::remove(AcDbObjectId id)
{
    assertWriteEnabled();
    auto it = std::find(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end())
        return Acad::eNotInGroup;
    m_ids.erase(it);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::clear()
{
    assertWriteEnabled();
    m_ids.clear();
    return Acad::eOk;
}

bool AcDbGroup::has(const AcDbEntity* entity) const
{
    return entity && std::find(m_ids.begin(), m_ids.end(), entity->objectId()) != m_ids.end();
}

// Erased members do not count, as in the host.
Adesk::UInt32 AcDbGroup::numEntities() const
{
    AcDbObjectIdArray ids;
    return allEntityIds(ids);
}

Adesk::UInt32 AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const
{
    assertReadEnabled();
    ids.removeAll();
    for (const AcDbObjectId& id : m_ids)
        if (!id.isErased())
            ids.append(id);
    return static_cast<Adesk::UInt32>(ids.length());
}
