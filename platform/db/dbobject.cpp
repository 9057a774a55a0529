/*
 * Keeps the open state of database-resident objects and lets many readers or one writer hold each
 * of them. acdbOpenAcDbObject turns an id into an object and ObjectAccess::open counts a reader or
 * sets the writer flag; close, upgradeOpen and downgradeOpen move the same two members back or
 * across, under the one TableMutex. UpdateOpenSet mirrors the outcome in a set of serials, from
 * which OpenObjects lists what is still held. Misuse texts collect in a separate list with its own
 * mutex until TakeMisuses empties it. Objects without an id bypass the counting.
 */
#include "db/dbobject.h"

#include "db/dbaudit.h"
#include "db/dbidtable.h"
#include "db/dbinternal.h"

#include <cwchar>
#include <set>

namespace cadhost {
namespace db {
namespace {

// Serials of the resident objects that are open now (guarded by TableMutex).
std::set<Adesk::UInt64>& OpenSet()
{
    static std::set<Adesk::UInt64> open;
    return open;
}

// Guards Misuses alone. close() records a misuse while it holds TableMutex, so the order is
// TableMutex first, then this one; code holding this one must not ask for TableMutex.
std::mutex& MisuseMutex()
{
    static std::mutex m;
    return m;
}

std::vector<std::wstring>& Misuses()
{
    static std::vector<std::wstring> list;
    return list;
}

std::wstring Describe(const AcDbObject* o)
{
    wchar_t handle[32];
    o->handle().getIntoAsciiBuffer(handle, 32);
    return std::wstring(o->isA()->name()) + L" " + handle;
}

// Runs after the reader count or writer flag has changed, with TableMutex held. Membership is
// worked out afresh from the flags, so a repeated call is harmless. An object without an id counts
// as enabled and would be inserted, so callers pass resident objects.
void UpdateOpenSet(const AcDbObject* o)
{
    if (o->isReadEnabled() || o->isWriteEnabled())
        OpenSet().insert(o->objectId().serial());
    else
        OpenSet().erase(o->objectId().serial());
}

}  // namespace

void ObjectAccess::makeResident(AcDbObject* o, AcDbDatabase* database, AcDbObjectId owner, Adesk::UInt64 handle)
{
    TableLock lock(TableMutex());
    o->m_database = database;
    o->m_owner = owner;
    o->m_handle = AcDbHandle(handle);
    o->m_id = RegisterObject(o, database);
    // The caller of add/append holds the new object open for write.
    o->m_writer = true;
    // Must follow RegisterObject, because the set stores the serial of the new id.
    UpdateOpenSet(o);
}

// Clears the open state in one go, whatever the number of readers. The id stays, so the object
// still counts as resident, but its destructor then finds it closed and leaves the set alone.
void ObjectAccess::forget(AcDbObject* o)
{
    TableLock lock(TableMutex());
    OpenSet().erase(o->m_id.serial());
    o->m_readers = 0;
    o->m_writer = false;
}

void ObjectAccess::setOwner(AcDbObject* o, AcDbObjectId owner) { o->m_owner = owner; }

void ObjectAccess::setErased(AcDbObject* o, bool erased) { o->m_erased = erased; }

std::vector<OpenObjectRecord> OpenObjects()
{
    TableLock lock(TableMutex());
    std::vector<OpenObjectRecord> out;
    for (Adesk::UInt64 serial : OpenSet()) {
        AcDbObject* o = ObjectOf(AcDbObjectId::fromSerial(serial));
        // A serial that no longer leads to an object is left out of the list.
        if (!o)
            continue;
        OpenObjectRecord r;
        r.id = o->objectId();
        r.className = o->isA()->name();
        r.readers = ObjectAccess::readers(o);
        r.writer = o->isWriteEnabled();
        out.push_back(r);
    }
    return out;
}

// Works on the copied records, so TableMutex is free again while the text is built. An object with
// two readers gives a line that ends in "open for read (2)".
std::wstring OpenObjectsReport()
{
    std::wstring text;
    for (const OpenObjectRecord& r : OpenObjects()) {
        wchar_t handle[32];
        r.id.handle().getIntoAsciiBuffer(handle, 32);
        text += r.className + L" " + handle;
        text += r.writer ? L" open for write\n" : L" open for read (" + std::to_wstring(r.readers) + L")\n";
    }
    return text;
}

std::vector<std::wstring> TakeMisuses()
{
    std::lock_guard<std::mutex> lock(MisuseMutex());
    std::vector<std::wstring> out;
    // The swap empties the shared list and takes its texts in one step under the lock, so each
    // text is handed out once.
    out.swap(Misuses());
    return out;
}

void RecordMisuse(const std::wstring& what)
{
    std::lock_guard<std::mutex> lock(MisuseMutex());
    Misuses().push_back(what);
}

int ObjectAccess::readers(const AcDbObject* o) { return o->m_readers.load(); }

Acad::ErrorStatus ObjectAccess::open(AcDbObject* o, AcDb::OpenMode mode)
{
    // acdbOpenAcDbObject already holds this mutex when it calls here, so the same thread locks it
    // twice and the mutex has to be recursive.
    TableLock lock(TableMutex());
    if (o->m_writer)
        return Acad::eWasOpenedForWrite;
    if (mode == AcDb::kForWrite) {
        if (o->m_readers > 0)
            return Acad::eWasOpenedForRead;
        if (IsOnLockedLayer(o))
            return Acad::eOnLockedLayer;
        o->m_writer = true;
    } else {
        // With 256 readers counted, the next open is refused and the count stays at 256.
        if (o->m_readers >= 256)
            return Acad::eAtMaxReaders;
        ++o->m_readers;
    }
    UpdateOpenSet(o);
    return Acad::eOk;
}

}  // namespace db
}  // namespace cadhost

using cadhost::db::TableLock;
using cadhost::db::TableMutex;

DB_RX_DEFINE(AcDbObject, AcRxObject)

AcDbObject::AcDbObject() = default;

// Members not named here start from their defaults in the class, not from the other object. A new
// member that a copy should keep has to be added to this list.
AcDbObject::AcDbObject(const AcDbObject& other) : AcRxObject(other), m_erased(false) {}

AcDbObject::~AcDbObject()
{
    // An object deleted while open takes its serial out of the set; new and closed objects skip
    // the lock.
    if (!m_id.isNull() && (m_readers > 0 || m_writer)) {
        TableLock lock(TableMutex());
        cadhost::db::OpenSet().erase(m_id.serial());
    }
}

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner)
{
    m_owner = owner;
    return Acad::eOk;
}

bool AcDbObject::isReadEnabled() const { return m_id.isNull() || m_readers > 0 || m_writer; }

bool AcDbObject::isWriteEnabled() const { return m_id.isNull() || m_writer; }

Acad::ErrorStatus AcDbObject::close()
{
    if (m_id.isNull())
        return Acad::eOk;
    TableLock lock(TableMutex());
    // One close gives back one open: the writer flag, or a single reader. With three readers the
    // object stays open until the third close.
    if (m_writer) {
        m_writer = false;
    } else if (m_readers > 0) {
        --m_readers;
    } else {
        cadhost::db::RecordMisuse(L"close of " + cadhost::db::Describe(this) + L", which is not open");
        return Acad::eNotOpenForRead;
    }
    cadhost::db::UpdateOpenSet(this);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen()
{
    if (m_id.isNull())
        return Acad::eOk;
    TableLock lock(TableMutex());
    if (m_writer)
        return Acad::eWasOpenedForWrite;
    if (m_readers == 0)
        return Acad::eNotOpenForRead;
    if (m_readers > 1)
        return Acad::eHadMultipleReaders;
    if (cadhost::db::IsOnLockedLayer(this))
        return Acad::eOnLockedLayer;
    // The sole reader becomes the writer within one hold of the lock, so no other open can come in
    // between. The object is open before and after, so the open set needs no update.
    m_readers = 0;
    m_writer = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen()
{
    if (m_id.isNull())
        return Acad::eOk;
    TableLock lock(TableMutex());
    if (!m_writer)
        return Acad::eNotOpenForWrite;
    m_writer = false;
    m_readers = 1;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing)
{
    if (m_id.isNull())
        return Acad::eNotInDatabase;
    if (!m_writer)
        return Acad::eNotOpenForWrite;
    // Erasing twice is an error, while unerasing an object that is not erased succeeds and does
    // nothing.
    if (erasing == m_erased.load())
        return erasing ? Acad::eWasErased : Acad::eOk;
    Acad::ErrorStatus es = subErase(erasing);
    if (es != Acad::eOk)
        return es;
    // Set only once subErase has agreed. The object stays open, so the caller still has to close
    // it.
    m_erased = erasing;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::subErase(bool) { return Acad::eOk; }

Acad::ErrorStatus AcDbObject::assertReadEnabled() const
{
    if (isReadEnabled())
        return Acad::eOk;
    cadhost::db::RecordMisuse(L"read of " + cadhost::db::Describe(this) + L", which is not open");
    return Acad::eNotOpenForRead;
}

Acad::ErrorStatus AcDbObject::assertWriteEnabled(bool, bool)
{
    if (isWriteEnabled())
        return Acad::eOk;
    cadhost::db::RecordMisuse(L"write to " + cadhost::db::Describe(this) + L", which is not open for write");
    return Acad::eNotOpenForWrite;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased)
{
    obj = nullptr;
    if (id.isNull())
        return Acad::eNullObjectId;
    // Held from the look-up to the open, so the erased check and the reader or writer check see
    // one consistent state.
    TableLock lock(TableMutex());
    AcDbObject* o = cadhost::db::ObjectOf(id);
    if (!o)
        return Acad::ePermanentlyErased;
    if (o->isErased() && !openErased)
        return Acad::eWasErased;
    Acad::ErrorStatus es = cadhost::db::ObjectAccess::open(o, mode);
    if (es == Acad::eOk)
        obj = o;
    return es;
}

Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased)
{
    return acdbOpenAcDbObject(obj, id, mode, openErased);
}
