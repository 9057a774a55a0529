#pragma once
// Cubic interpolation through fit points, the way fit-point splines get their
// control data: chord-length knots, C2 throughout.
#include "ge/acarray.h"
#include "ge/gepnt3d.h"
#include "ge/gevec3d.h"

namespace AcGeCubicFit {

// A clamped cubic B-spline through the points in order, its knots the
// cumulative chord lengths from 0 (so the speed is about 1 and a parameter is
// about the distance along the curve). Repeated neighbouring points count
// once. An open curve takes a non-zero start or end tangent as the direction
// there and is natural (no bending) at an end without one. A closed curve
// returns to the first point, C2 across it, and uses no tangent; it needs
// three distinct points, with fewer it is fitted open. False, with both
// outputs empty, for fewer than two distinct points or a non-finite value.
bool interpolate(const AcGePoint3dArray& points, const AcGeVector3d& startTangent, const AcGeVector3d& endTangent,
                 bool closed, AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots);

}  // namespace AcGeCubicFit
