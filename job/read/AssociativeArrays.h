// Associative arrays met while block references are exploded: an array is
// replaced by its items, which are block references of their own.
#pragma once
#include "dbid.h"
#include "job/ObjectIdLists.h"

// Replaces every array of the list by the ids of its items, arrays inside
// arrays included, and erases it; what is not an array stays. RESULT_OK.
int ExplodeAssociativeArray(ObjectIdList& ids);
// Clones the arrays of the reference's block definition into the temporary
// block record and appends the clones' ids. RESULT_OK.
int ScanBlockDefinition(const AcDbObjectId& reference, ObjectIdList& out);
