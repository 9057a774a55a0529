// Whether two points are one within a tolerance, the tolerance itself excluded.
#pragma once
#include "gepnt2d.h"

inline bool IsPointNear(const AcGePoint2d& a, const AcGePoint2d& b, const double& tolerance)
{
    return a.distanceTo(b) < tolerance;
}
