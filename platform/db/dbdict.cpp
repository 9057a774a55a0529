/*
 * Keeps a sorted vector of name and object id pairs behind the shared table mutex. Lookups by name
 * go through find(), which takes no lock itself, so callers lock first and hold the lock while
 * they use the index it answers. setAt and setName place an entry by its upper-case name, which
 * keeps the vector in order. An entry whose object is erased stays in the vector; lookups by key,
 * the count and new iterators pass it over.
 */
#include "db/dbdict.h"

#include "base/text.h"
#include "db/dbidtable.h"
#include "db/dbinternal.h"

#include <algorithm>

using cadhost::db::TableLock;
using cadhost::db::TableMutex;

DB_RX_DEFINE_NEW(AcDbDictionary, AcDbObject)

namespace {

// The host keeps keys in upper-case order.
bool KeyLess(const std::wstring& a, const std::wstring& b)
{
    return cadhost::ToUpperText(a) < cadhost::ToUpperText(b);
}

}  // namespace

// A linear scan that ignores case. The answer is signed so that -1 can mean no match; test for
// that before casting to size_t.
long AcDbDictionary::find(const std::wstring& key) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (cadhost::EqualNoCase(m_entries[i].first, key))
            return static_cast<long>(i);
    return -1;
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* key, AcDbObjectId& id) const
{
    id.setNull();
    if (!key)
        return Acad::eInvalidKey;
    assertReadEnabled();
    TableLock lock(TableMutex());
    long i = find(key);
    // An erased object's entry still holds its key, so it must be told apart here and answered
    // like a missing one.
    if (i < 0 || m_entries[static_cast<size_t>(i)].second.isErased())
        return Acad::eKeyNotFound;
    id = m_entries[static_cast<size_t>(i)].second;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* key, AcDbObject*& object, AcDb::OpenMode mode) const
{
    object = nullptr;
    AcDbObjectId id;
    // The lock is taken and released inside this call, so the object is opened without this method
    // holding the table mutex.
    Acad::ErrorStatus es = getAt(key, id);
    return es != Acad::eOk ? es : acdbOpenObject(object, id, mode);
}

Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, std::wstring& key) const
{
    TableLock lock(TableMutex());
    for (const auto& e : m_entries)
        if (e.second == id) {
            key = e.first;
            return Acad::eOk;
        }
    return Acad::eKeyNotFound;
}

bool AcDbDictionary::has(const ACHAR* key) const
{
    AcDbObjectId id;
    return getAt(key, id) == Acad::eOk;
}

bool AcDbDictionary::has(AcDbObjectId id) const
{
    std::wstring key;
    // nameAt also answers for entries of erased objects, hence the separate test of the id.
    return !id.isErased() && nameAt(id, key) == Acad::eOk;
}

Adesk::UInt32 AcDbDictionary::numEntries() const
{
    TableLock lock(TableMutex());
    Adesk::UInt32 n = 0;
    for (const auto& e : m_entries)
        if (!e.second.isErased())
            ++n;
    return n;
}

Acad::ErrorStatus AcDbDictionary::setAt(const ACHAR* key, AcDbObject* object, AcDbObjectId& id)
{
    id.setNull();
    if (!key || !*key)
        return Acad::eInvalidKey;
    if (!object)
        return Acad::eNullObjectPointer;
    if (!isDatabaseResident())
        return Acad::eNoDatabase;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    TableLock lock(TableMutex());
    long i = find(key);
    if (i >= 0) {
        AcDbObject* old = cadhost::db::ObjectOf(m_entries[static_cast<size_t>(i)].second);
        if (old == object)
            return Acad::eOk;
        if (old)
            cadhost::db::ObjectAccess::setErased(old, true);
        m_entries.erase(m_entries.begin() + i);
    }
    // An object already in this database keeps its id and only changes owner; a new one gets its
    // id from addObject, with this dictionary as owner.
    if (object->isDatabaseResident()) {
        if (object->database() != database())
            return Acad::eWrongDatabase;
        cadhost::db::ObjectAccess::setOwner(object, objectId());
        id = object->objectId();
    } else {
        id = cadhost::db::DatabaseAccess::addObject(database(), object, objectId());
    }
    // Finds the first entry whose upper-case name is greater than the key's. With "Alpha", "beta"
    // and "GAMMA" held, "Bravo" goes before "GAMMA", since BRAVO sorts after BETA.
    auto pos = std::upper_bound(m_entries.begin(), m_entries.end(), std::wstring(key),
                                [](const std::wstring& k, const std::pair<std::wstring, AcDbObjectId>& e) {
                                    return KeyLess(k, e.first);
                                });
    m_entries.insert(pos, {key, id});
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key)
{
    AcDbObjectId id;
    return remove(key, id);
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key, AcDbObjectId& id)
{
    id.setNull();
    if (!key)
        return Acad::eInvalidKey;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    TableLock lock(TableMutex());
    long i = find(key);
    if (i < 0)
        return Acad::eKeyNotFound;
    // The id is copied out before erase() destroys the entry that holds it.
    id = m_entries[static_cast<size_t>(i)].second;
    m_entries.erase(m_entries.begin() + i);
    // Removing an entry does not erase its object; the object only loses its owner.
    if (AcDbObject* o = cadhost::db::ObjectOf(id))
        cadhost::db::ObjectAccess::setOwner(o, AcDbObjectId::kNull);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::setName(const ACHAR* oldKey, const ACHAR* newKey)
{
    if (!oldKey || !newKey || !*newKey)
        return Acad::eInvalidKey;
    TableLock lock(TableMutex());
    long i = find(oldKey);
    if (i < 0)
        return Acad::eKeyNotFound;
    long j = find(newKey);
    // A match at the entry's own index is allowed, so "walls" can be renamed to "Walls".
    if (j >= 0 && j != i)
        return Acad::eDuplicateKey;
    // The entry is taken out before its name changes: upper_bound needs the remaining entries in
    // order, and a new name left at the old place could break that.
    auto entry = m_entries[static_cast<size_t>(i)];
    m_entries.erase(m_entries.begin() + i);
    entry.first = newKey;
    auto pos = std::upper_bound(m_entries.begin(), m_entries.end(), entry.first,
                                [](const std::wstring& k, const std::pair<std::wstring, AcDbObjectId>& e) {
                                    return KeyLess(k, e.first);
                                });
    m_entries.insert(pos, entry);
    return Acad::eOk;
}

AcDbDictionaryIterator* AcDbDictionary::newIterator() const { return new AcDbDictionaryIterator(this); }

// Copies the live entries under the lock, so later changes to the dictionary do not disturb a
// walk. An object erased meanwhile is still listed.
AcDbDictionaryIterator::AcDbDictionaryIterator(const AcDbDictionary* dict)
{
    TableLock lock(TableMutex());
    for (const auto& e : dict->m_entries)
        if (!e.second.isErased())
            m_snapshot.push_back(e);
}

const ACHAR* AcDbDictionaryIterator::name() const { return done() ? nullptr : m_snapshot[m_index].first.c_str(); }

AcDbObjectId AcDbDictionaryIterator::objectId() const { return done() ? AcDbObjectId() : m_snapshot[m_index].second; }

Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& object, AcDb::OpenMode mode)
{
    object = nullptr;
    if (done())
        return Acad::eInvalidIndex;
    return acdbOpenObject(object, m_snapshot[m_index].second, mode);
}

bool AcDbDictionaryIterator::done() const { return m_index >= m_snapshot.size(); }

// The first entry is current before any call, so a loop tests done() first and calls next() after
// each entry. Past the end the index stays put and the answer remains false.
bool AcDbDictionaryIterator::next()
{
    if (!done())
        ++m_index;
    return !done();
}
