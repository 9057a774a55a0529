// The plane of one entity and the test whether a curve lies on a plane.
#pragma once
#include "geplane.h"
#include "rxobject.h"

// The status of the plane functions when their own rule found no plane.
#define PLANE_NOT_FOUND 1000

// RESULT_OK with the plane of a line, arc, circle, ellipse, polyline or
// planar spline; PLANE_NOT_FOUND otherwise, the plane then the XY plane
// (after a non-planar spline, what the spline gave).
int GetEntityPlane(const AcRxObject* object, AcGePlane& plane);
// The point halfway along the parameter; `mid` is left as it is when the
// curve cannot give one.
void GetCurveMidPoint(const AcRxObject* object, AcGePoint3d& mid);
// Both ends and the middle of an open curve on the plane; a closed curve
// lies in the plane when its own plane is that plane, or, without a plane of
// its own, when points all over it are on the plane. False for anything that
// is not a curve.
bool IsCurveOnPlane(const AcRxObject* object, const AcGePlane& plane);
bool IsEntityPlanar(const AcRxObject* object);
