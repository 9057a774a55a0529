// Block references and external references exploded into the object base.
// Ordinary references are deep-cloned into the temporary block record and
// exploded there, so the drawing's own blocks are never touched.
#pragma once
#include "dbid.h"
#include "job/read/ObjectBase.h"
#include "job/ObjectIdLists.h"

// Explodes each reference into the base under the reference's id (pieces of
// an external reference under the ids of its definition's entities). The
// sum of what ExplodeBlockReferenceToTemp took. Throws ABORT_CODE.
int ExplodeBlockReference(const ObjectIdList& references, ObjectBase& base);
// The curves of one reference, nested blocks and arrays included, appended to
// `out` in the reference's owner space; the number of entities taken out of
// the temporary block record. A block nested in itself is not entered again.
// Throws ABORT_CODE.
int ExplodeBlockReferenceToTemp(const AcDbObjectId& reference, ObjectList& out);
