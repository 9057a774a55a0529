// Host and test side: making and filling drawings without the open/close
// ceremony. The plug-in never calls these.
#pragma once
#include "db/dbentity.h"

#include <string>
#include <vector>

namespace cadhost {
namespace db {

// Replaces the working database with a new default drawing (the old one and
// everything in it are destroyed) and returns it.
AcDbDatabase* NewWorkingDrawing();

AcDbObjectId ModelSpaceId(AcDbDatabase* database = nullptr);
// Appends the entity to a block (model space for the null id), closed. The
// call takes the entity: when it cannot be appended (the block does not open
// for write, the append is refused) it is deleted and the null id returned.
// A null or already database-resident entity is left alone (null id).
AcDbObjectId AddEntity(AcDbEntity* entity, AcDbObjectId block = AcDbObjectId::kNull);
// Finds or creates a layer.
AcDbObjectId AddLayer(const std::wstring& name, AcDbDatabase* database = nullptr);
// Finds or creates a block definition with the base point, filled with the
// entities (taken as AddEntity takes them).
AcDbObjectId AddBlock(const std::wstring& name, const AcGePoint3d& origin, const std::vector<AcDbEntity*>& entities,
                      AcDbDatabase* database = nullptr);
// The entity's handle as the host prints it.
std::wstring HandleText(AcDbObjectId id);

}  // namespace db
}  // namespace cadhost
