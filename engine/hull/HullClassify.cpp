/*
 * Decides whether a cluster is a line or an area and supplies the corner test for the outline
 * walk. ClassifyItemGroup takes the longer of two spans between extreme points as the axis and
 * looks for a point too far from it. The reference point it returns is the origin of the sort keys
 * a hull gives its points, so it must suit the kind: an end of the axis for a line, a centroid for
 * an area.
 */
#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <vector>

#include "gevec3d.h"
#include "engine/hull/ConvexHull.h"
#include "engine/hull/HullCentroid.h"
#include "engine/common/NonFinite.h"

namespace {

double SquaredDistance(const AcGePoint2d& a, const AcGePoint2d& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Distance from p to the segment from b to a.
double DistanceToSegment(const AcGePoint2d& p, const AcGePoint2d& b, const AcGePoint2d& a)
{
    const double ux = a.x - b.x;
    const double uy = a.y - b.y;
    const double len2 = ux * ux + uy * uy;
    // t is the position of p's projection along the segment, 0 at b and 1 at a. For b (0, 0) and a
    // (10, 0), the point (4, 3) has t = 0.4 and distance 3, while (12, 0) has t = 1.2 and is
    // measured to a, giving 2. A segment of no length uses t = 0, the distance to b.
    const double t = len2 > 0.0 ? ((p.x - b.x) * ux + (p.y - b.y) * uy) / len2 : 0.0;
    if (t <= 0.0)
        return p.distanceTo(b);
    if (t >= 1.0)
        return p.distanceTo(a);
    return p.distanceTo(AcGePoint2d(b.x + t * ux, b.y + t * uy));
}

AcGePoint2d CentroidOfConvexHull(const std::vector<const ClusterItem*>& items, const AcGePoint2d& fallback)
{
    boost::geometry::model::multi_point<AcGePoint2d> points;
    for (const ClusterItem* item : items)
        points.push_back(ItemPoint(*item));
    HullPolygon hull;
    boost::geometry::convex_hull(points, hull);
    AcGePoint2d centroid;
    // A hull without a usable centroid falls back to its first ring point, and an empty ring to
    // the caller's point.
    if (TryCentroid(hull, centroid))
        return centroid;
    const HullRing& ring = boost::geometry::exterior_ring(hull);
    return ring.empty() ? fallback : ring.front();
}

}  // namespace

int32_t ClassifyItemGroup(const ClusterList& cluster, AcGePoint2d& refPoint)
{
    std::vector<const ClusterItem*> items;
    for (const ClusterItem& item : cluster) {
        if (!IsNonFiniteXY(ItemPoint(item)))
            items.push_back(&item);
    }
    if (items.empty()) {
        refPoint = AcGePoint2d::kOrigin;
        return HULL_LINE_GROUP;
    }
    const auto byX = std::minmax_element(items.begin(), items.end(), [](const ClusterItem* a, const ClusterItem* b) {
        return ItemLessX()(*a, *b);
    });
    const auto byY = std::minmax_element(items.begin(), items.end(), [](const ClusterItem* a, const ClusterItem* b) {
        return ItemLessY()(*a, *b);
    });
    const AcGePoint2d& minX = ItemPoint(**byX.first);
    const AcGePoint2d& maxX = ItemPoint(**byX.second);
    const AcGePoint2d& minY = ItemPoint(**byY.first);
    const AcGePoint2d& maxY = ItemPoint(**byY.second);
    // Both pairs are tried because a steep line has little spread in X. On a tie the Y pair is
    // used.
    const bool alongX = SquaredDistance(minX, maxX) > SquaredDistance(minY, maxY);
    const AcGePoint2d a = alongX ? maxX : maxY;
    const AcGePoint2d b = alongX ? minX : minY;

    // An axis of length 100 allows 5 units either side. When all points coincide both the
    // tolerance and the distances are 0, and the strict comparison makes that a line group.
    const double tol = 0.05 * a.distanceTo(b);
    const bool area = std::any_of(items.begin(), items.end(), [&](const ClusterItem* item) {
        return DistanceToSegment(ItemPoint(*item), b, a) > tol;
    });
    if (!area) {
        refPoint = b;
        return HULL_LINE_GROUP;
    }
    refPoint = CentroidOfConvexHull(items, b);
    return HULL_AREA_GROUP;
}

bool IsConvexCorner(const AcGePoint2d& p0, const AcGePoint2d& p1, const AcGePoint2d& p2)
{
    // Both vectors start at p1. For (0, 0), (1, 0), (1, 1) the cross product is +1 and the corner
    // stays. A point that coincides with a neighbour gives 0 and stays too.
    const AcGeVector3d a(p2.x - p1.x, p2.y - p1.y, 0.0);
    const AcGeVector3d b(p0.x - p1.x, p0.y - p1.y, 0.0);
    if (a.crossProduct(b).z >= 0.0)
        return true;
    // Only right turns get here. A turn of 0.02 radians leaves an angle of about 3.12 and is kept;
    // a right angle leaves 1.57 and is dropped.
    return b.angleTo(a, AcGeVector3d::kZAxis) >= 3.1;
}
