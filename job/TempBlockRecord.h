// The job's own block table record: block references are exploded inside it,
// so that the drawing's blocks are never touched.
#pragma once
#include <string>

#include "dbid.h"
#include "rxobject.h"
#include "job/ObjectIdLists.h"

// The record of the running job; null when it could not be found or made.
extern AcDbObjectId g_TempBlockId;

// Finds the record by name (any case) when no block reference shows it, or
// adds it; a record of the name in use makes the name's trailing number go
// up until a free or unused name is found. RESULT_OK in every case.
int EnsureTempBlockRecord(const std::wstring& name);
// True also when the record cannot be looked into, so that loops over its
// contents end.
bool IsTempBlockEmpty();
// The first entity whose exact class is `type`, or null.
AcDbObjectId FindTempBlockEntityOfClass(AcRxClass* type);
// Appends the entities of exact class `type` (all for null; with `exclude`
// all but that class). RESULT_FAIL when there is no record.
int CollectTempBlockEntityIds(AcRxClass* type, ObjectIdList& out, bool exclude);
int CollectTempBlockEntities(ObjectIdSet& out);
// Erases every entity of the record, and the record itself when asked;
// the number of entities erased.
int ClearTempBlock(bool eraseRecord);
// Erases the associative arrays held by the record.
int EraseTempBlockArrays();
