// The centroid of a hull's point set or ring, where boost.geometry can give one.
#pragma once
#include <boost/geometry.hpp>

#include "engine/common/NonFinite.h"
#include "engine/common/Segment2d.h"

// False for an empty geometry and for one whose centroid is not a number.
template <typename Geometry>
bool TryCentroid(const Geometry& geometry, AcGePoint2d& centroid)
{
    try {
        boost::geometry::centroid(geometry, centroid);
    } catch (const boost::geometry::exception&) {
        return false;
    }
    return !IsNonFiniteXY(centroid);
}
