// Internal access to the parts of database objects that only the database
// itself changes (identity, ownership, the erase flag, open counts).
#pragma once
#include "db/dbobject.h"

#include <string>
#include <vector>

namespace cadhost {
namespace db {

struct ObjectAccess {
    // Gives the object its id and handle; the caller then holds it open for write.
    static void makeResident(AcDbObject* o, AcDbDatabase* database, AcDbObjectId owner, Adesk::UInt64 handle);
    static void forget(AcDbObject* o);
    static void setOwner(AcDbObject* o, AcDbObjectId owner);
    static void setErased(AcDbObject* o, bool erased);
    static Acad::ErrorStatus open(AcDbObject* o, AcDb::OpenMode mode);
    static int readers(const AcDbObject* o);
};

// True for an entity on a locked layer (such an entity does not open for write).
bool IsOnLockedLayer(const AcDbObject* o);


}  // namespace db
}  // namespace cadhost

class AcDbDatabase;
class AcDbSymbolTable;
class AcDbSymbolTableRecord;
class AcDbBlockTableRecord;
class AcDbEntity;

namespace cadhost {
namespace db {

struct DatabaseAccess {
    // Makes the object resident in the database with the given owner; the
    // caller holds it open for write afterwards.
    static AcDbObjectId addObject(AcDbDatabase* database, AcDbObject* object, AcDbObjectId owner);
    static std::vector<AcDbObjectId>& records(AcDbSymbolTable* table);
    static std::vector<AcDbObjectId>& entities(AcDbBlockTableRecord* record);
    static void setRecordName(AcDbSymbolTableRecord* record, const std::wstring& name);
    static int nextAnonymousGroup(AcDbDatabase* database);
    static int nextAnonymousBlock(AcDbDatabase* database);
    static void setCurrentSpace(AcDbDatabase* database, AcDbObjectId space);
};

// Gives a newly appended entity the database's defaults where it has none.
void ApplyEntityDefaults(AcDbEntity* entity, AcDbDatabase* database);

}  // namespace db
}  // namespace cadhost
