/*
 * Turns ids into objects and databases through one growing table that lasts for the session.
 * RegisterObject adds a slot, the id methods read it through LookupStub, and ForgetDatabase blanks
 * the slots of a database. The handle conversions at the end do not use the table.
 */
#include "db/dbidtable.h"

#include "db/dbobject.h"

#include <cstdio>
#include <cwchar>
#include <deque>

namespace cadhost {
namespace db {
namespace {

// Stubs are never removed: an id stays meaningful (as "gone") for the session.
std::deque<Stub>& Stubs()
{
    static std::deque<Stub> stubs;
    return stubs;
}

}  // namespace

std::recursive_mutex& TableMutex()
{
    static std::recursive_mutex m;
    return m;
}

AcDbObjectId RegisterObject(AcDbObject* object, AcDbDatabase* database)
{
    TableLock lock(TableMutex());
    Stubs().push_back(Stub{object, database});
    // The serial is the slot's index plus one, which keeps 0 free for the null id: the first
    // object gets serial 1 and sits at index 0.
    return AcDbObjectId::fromSerial(Stubs().size());
}

Stub LookupStub(const AcDbObjectId& id)
{
    TableLock lock(TableMutex());
    const auto serial = id.serial();
    // Also catches numbers that setFromOldId stored unchecked; they yield an empty stub.
    if (serial == 0 || serial > Stubs().size())
        return Stub{};
    return Stubs()[serial - 1];
}

AcDbObject* ObjectOf(const AcDbObjectId& id) { return LookupStub(id).object; }

void ForgetDatabase(AcDbDatabase* database)
{
    TableLock lock(TableMutex());
    // Slots are blanked and not erased, since removing one would shift the serials behind it onto
    // other objects.
    for (Stub& s : Stubs())
        if (s.database == database)
            s = Stub{};
}

}  // namespace db
}  // namespace cadhost

const AcDbObjectId AcDbObjectId::kNull;

bool AcDbObjectId::isValid() const { return cadhost::db::ObjectOf(*this) != nullptr; }

bool AcDbObjectId::isErased() const
{
    AcDbObject* o = cadhost::db::ObjectOf(*this);
    return o && o->isErased();
}

AcDbDatabase* AcDbObjectId::database() const { return cadhost::db::LookupStub(*this).database; }

AcDbHandle AcDbObjectId::handle() const
{
    AcDbObject* o = cadhost::db::ObjectOf(*this);
    return o ? o->handle() : AcDbHandle();
}

AcDbObjectId& AcDbObjectId::setFromOldId(Adesk::Int64 v)
{
    m_serial = static_cast<Adesk::UInt64>(v);
    return *this;
}

AcDbHandle::AcDbHandle(const ACHAR* hex)
{
    // Reading stops at the first character that is not a hexadecimal digit; text without digits
    // gives the null handle.
    if (hex)
        m_value = std::wcstoull(hex, nullptr, 16);
}

void AcDbHandle::getIntoAsciiBuffer(ACHAR* buffer, size_t size) const
{
    if (buffer && size)
        std::swprintf(buffer, size, L"%llX", static_cast<unsigned long long>(m_value));
}
