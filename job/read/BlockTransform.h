// The transform that takes a block's entities to where a reference shows them.
#pragma once
#include "dbid.h"
#include "gemat3d.h"
#include "rxobject.h"

// blockTransform() of the reference with the definition's base point taken
// off: p goes to L(p - origin) + t. Anything but a block reference whose
// definition opens leaves the matrix as it is. RESULT_OK.
int GetBlockTransform(AcRxObject* reference, AcGeMatrix3d& transform);
int GetBlockTransformById(AcDbObjectId id, AcGeMatrix3d& transform);
