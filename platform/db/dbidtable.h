// The session-wide table behind object ids, and the lock that guards it and the
// open state of every object. Internal to the database.
#pragma once
#include "db/dbid.h"

#include <mutex>

namespace cadhost {
namespace db {

struct Stub {
    AcDbObject* object = nullptr;
    AcDbDatabase* database = nullptr;
};

// Guards the id table, the open counts, symbol tables and dictionaries.
std::recursive_mutex& TableMutex();
typedef std::lock_guard<std::recursive_mutex> TableLock;

AcDbObjectId RegisterObject(AcDbObject* object, AcDbDatabase* database);
Stub LookupStub(const AcDbObjectId& id);
// The object behind an id, whatever its open state; null when it is gone.
AcDbObject* ObjectOf(const AcDbObjectId& id);
void ForgetDatabase(AcDbDatabase* database);

}  // namespace db
}  // namespace cadhost
