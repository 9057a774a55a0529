// Plane points by x, then y: the order of the node ids of the boundary graph
// and of the crossings of a loop's mid-height line.
#pragma once
#include "gepnt2d.h"

// Exact comparisons: points that differ in the last bit are still ordered.
inline bool PointLessXY(const AcGePoint2d& a, const AcGePoint2d& b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}
