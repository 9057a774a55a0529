// Small database helpers the job's stages share. All work on the host's
// working database; the ones that change it lock its document, except
// TransformEntitiesById, whose caller holds the lock.
#pragma once
#include <string>

#include "dbid.h"
#include "dbmain.h"
#include "rxobject.h"
#include "job/ObjectIdLists.h"

// The first block table record whose name equals `name` ignoring case, or null.
AcDbObjectId FindBlockTableRecord(AcDbDatabase* database, const std::wstring& name);
void EraseObjectById(AcDbObjectId id);
// Erases every listed object, then empties the list.
void EraseObjectsById(ObjectIdList& ids);
// Objects that do not open or cannot be written are passed over.
int TransformEntitiesById(const ObjectIdList& ids, const AcGeMatrix3d& transform);
// Appends a new entity to the block and closes it; the new id, or null when
// nothing was appended, and the entity then stays the caller's.
AcDbObjectId AppendEntityToBlock(AcDbObjectId block, AcRxObject* entity);
