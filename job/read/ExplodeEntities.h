// Breaking compound entities down to the curves the engine reads.
#pragma once
#include "dbmain.h"
#include "rxobject.h"
#include "job/read/ObjectBase.h"
#include "job/ObjectIdLists.h"

// True when the entity belongs to a block of a database.
bool IsResident(const AcRxObject* object);
// Explodes the object, and its pieces in turn, down to visible lines, arcs,
// circles, ellipses and entities that do not explode; appends them to `out`.
// A resident object is never deleted and may itself end in `out`; everything
// else there is the caller's. RESULT_OK.
int ExplodeEntityToCurves(AcRxObject* object, ObjectList& out);
// As ExplodeEntityToCurves, with clones in place of resident pieces. RESULT_OK.
int CollectExplodedEntities(AcDbEntity* entity, ObjectList& out);
// Appends a clone of every entity that opens. RESULT_OK.
int CloneEntitiesToList(const ObjectIdList& ids, ObjectList& out);
