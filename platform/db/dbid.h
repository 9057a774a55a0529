// Object ids and handles. An id names one object of a database for the whole
// session; ids are handed out in creation order, so sorting by id repeats from
// run to run. A handle is the object's persistent number inside its database.
#pragma once
#include "db/adesk.h"

#include <cstdint>
#include <functional>

class AcDbDatabase;
class AcDbObject;

class AcDbHandle {
public:
    AcDbHandle() = default;
    AcDbHandle(Adesk::UInt64 value) : m_value(value) {}
    explicit AcDbHandle(const ACHAR* hex);
    bool isNull() const { return m_value == 0; }
    void setNull() { m_value = 0; }
    Adesk::UInt64 value() const { return m_value; }
    // Upper-case hexadecimal without leading zeros, as the host prints handles.
    void getIntoAsciiBuffer(ACHAR* buffer, size_t size) const;
    bool operator==(const AcDbHandle& o) const { return m_value == o.m_value; }
    bool operator!=(const AcDbHandle& o) const { return m_value != o.m_value; }
    bool operator<(const AcDbHandle& o) const { return m_value < o.m_value; }
    AcDbHandle& operator++() { ++m_value; return *this; }

private:
    Adesk::UInt64 m_value = 0;
};

class AcDbObjectId {
public:
    AcDbObjectId() = default;
    static const AcDbObjectId kNull;

    bool isNull() const { return m_serial == 0; }
    void setNull() { m_serial = 0; }
    // Names an object that still exists (erased objects exist until their
    // database is destroyed).
    bool isValid() const;
    bool isErased() const;
    bool isEffectivelyErased() const { return isErased(); }
    AcDbDatabase* database() const;
    AcDbDatabase* originalDatabase() const { return database(); }
    AcDbHandle handle() const;
    // The session-wide number behind the id (also what an entity name holds).
    Adesk::Int64 asOldId() const { return static_cast<Adesk::Int64>(m_serial); }
    AcDbObjectId& setFromOldId(Adesk::Int64 v);

    bool operator==(const AcDbObjectId& o) const { return m_serial == o.m_serial; }
    bool operator!=(const AcDbObjectId& o) const { return m_serial != o.m_serial; }
    bool operator<(const AcDbObjectId& o) const { return m_serial < o.m_serial; }
    bool operator>(const AcDbObjectId& o) const { return m_serial > o.m_serial; }
    bool operator<=(const AcDbObjectId& o) const { return m_serial <= o.m_serial; }
    bool operator>=(const AcDbObjectId& o) const { return m_serial >= o.m_serial; }

    Adesk::UInt64 serial() const { return m_serial; }
    static AcDbObjectId fromSerial(Adesk::UInt64 s)
    {
        AcDbObjectId id;
        id.m_serial = s;
        return id;
    }

private:
    Adesk::UInt64 m_serial = 0;
};

namespace std {
template <>
struct hash<AcDbObjectId> {
    size_t operator()(const AcDbObjectId& id) const { return std::hash<uint64_t>()(id.serial()); }
};
}  // namespace std
