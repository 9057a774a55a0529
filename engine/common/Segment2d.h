// Plane points and segments as boost.geometry sees them, for the spatial
// indexes of the engine.
#pragma once
#include <boost/geometry/core/cs.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/register/point.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <vector>

#include "gepnt2d.h"

BOOST_GEOMETRY_REGISTER_POINT_2D(AcGePoint2d, double, boost::geometry::cs::cartesian, x, y)

typedef boost::geometry::model::segment<AcGePoint2d> Segment2d;
typedef std::vector<Segment2d> Segment2dList;
typedef boost::geometry::model::box<AcGePoint2d> Box2d;
