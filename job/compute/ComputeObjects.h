// The objects of the computation stage before they become elements: cleaned
// of what the engine cannot use, and brought onto one work plane.
#pragma once
#include <map>

#include "geplane.h"
#include "job/read/ObjectBase.h"

// Plane by the number of objects on it; equal counts keep their order.
typedef std::multimap<int, AcGePlane> PlaneTally;

// Replaces every self-crossing spline by its pieces, under the same source,
// with the run tolerances first estimated from the base's curves.
void SplitSelfCrossingSplines(ObjectBase& base);
// Deletes the objects that are no finite planar curves, then those shorter
// than the shortest curve the engine takes.
void RemoveUnusableObjects(ObjectBase& base);
// Arcs and circles first, the last found in front; the rest after them. The
// walk goes by source id (pieces of one source as inserted), never by object
// address: the work plane and every element's id follow from this order, and
// addresses change with the allocator and with whichever threads ran first.
ObjectEntryList OrderForPlaneTally(ObjectBase& base);
// The planes of the objects with the number of objects on each. Throws
// ABORT_CODE after a cancel; any other integer ends the tally.
void TallyPlanes(const ObjectEntryList& objects, PlaneTally& tally);
// The plane through the same origin facing up, when it faces down.
AcGePlane FacingUp(const AcGePlane& plane);
// Lines, arcs and circles turned to face the plane's normal.
void NormalizeOrientations(const ObjectEntryList& objects, const AcGePlane& plane);
// Every object off the work plane, plane group by plane group, projected
// onto it and appended to `onPlane`; `others` ends empty.
void ProjectOntoWorkPlane(ObjectBase& base, ObjectEntryList& others, ObjectEntryList& onPlane,
                          const AcGePlane& plane);
