/*
 * Finds a point for a loop by cutting its polygon with one horizontal line and taking the middle
 * between two crossings; LoopCentroid serves when the cut yields too few. The polygon is only
 * read, and both functions hand back the fallback for an empty outer ring.
 */
#include "engine/loop/LoopInnerPoint.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <cmath>

#include "engine/common/PointLessXY.h"
#include "engine/run/RunParameters.h"

namespace bg = boost::geometry;

namespace {

bool IsFinite(const Box2d& box)
{
    return std::isfinite(box.min_corner().x) && std::isfinite(box.min_corner().y) &&
           std::isfinite(box.max_corner().x) && std::isfinite(box.max_corner().y);
}

}  // namespace

AcGePoint2d LoopCentroid(const LoopPolygon& polygon, const AcGePoint2d& fallback)
{
    const AcGePoint2d first = polygon.outer().empty() ? fallback : polygon.outer().front();
    // A NaN area passes the test against zero, since NaN differs from every number, so the finite
    // test is needed as well.
    const double area = bg::area(polygon);
    // No area, or points that are not numbers: the centroid has nothing to divide by.
    if (!(area != 0.0) || !std::isfinite(area))
        return first;
    try {
        AcGePoint2d centroid;
        bg::centroid(polygon, centroid);
        return centroid;
    } catch (const bg::centroid_exception&) {
        return first;
    }
}

AcGePoint2d LoopInnerPoint(const LoopPolygon& polygon, const Box2d& envelope, const AcGePoint2d& fallback)
{
    if (polygon.outer().empty())
        return fallback;
    if (IsFinite(envelope)) {
        const double y = (envelope.min_corner().y + envelope.max_corner().y) / 2.0;
        const double fuzz = g_RunParameters.m_MainFuzz;
        bg::model::linestring<AcGePoint2d> across;
        // Running past the envelope on both sides lets the line cross the outermost edges instead
        // of ending on them.
        across.push_back(AcGePoint2d(envelope.min_corner().x - fuzz, y));
        across.push_back(AcGePoint2d(envelope.max_corner().x + fuzz, y));
        bg::model::multi_point<AcGePoint2d> crossings;
        bg::intersection(across, polygon, crossings);
        if (crossings.size() >= 2) {
            // The crossings need not come in order along the line. With x at 0, 2, 5 and 7 the
            // result lies at 1.
            std::sort(crossings.begin(), crossings.end(), PointLessXY);
            return AcGePoint2d((crossings[0].x + crossings[1].x) / 2.0, (crossings[0].y + crossings[1].y) / 2.0);
        }
    }
    return LoopCentroid(polygon, fallback);
}
