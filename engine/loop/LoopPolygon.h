// The polygon of a finished loop: counter-clockwise closed rings of plane
// points, so a ring's area is positive when it runs counter-clockwise.
#pragma once
#include <boost/geometry/geometries/polygon.hpp>
#include <deque>

#include "engine/common/Segment2d.h"

typedef boost::geometry::model::polygon<AcGePoint2d, false, true, std::deque, std::deque> LoopPolygon;
typedef LoopPolygon::ring_type LoopRing;
