// The plane that a list of curves shares.
#pragma once
#include "geplane.h"
#include "job/plane/EntityPlane.h"
#include "job/read/ObjectBase.h"

// RESULT_OK with the plane of the first curve, or, when that is a line, the
// plane it spans with the first curve not along it. PLANE_NOT_FOUND when the
// first curve is a line that spans a plane with no other; the plane is then
// the line's own. An empty list gives the XY plane and RESULT_OK.
int FindCommonPlane(const ObjectEntryList& objects, AcGePlane& plane, const AcGeTol& tol);
