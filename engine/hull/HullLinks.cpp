// GCC takes the scale factor of the relate's rescaling, set on every path
// that reads it, for uninitialised once the overlay is inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/hull/HullOperations.h"
#include "frame/ResultCodes.h"

namespace {

typedef boost::geometry::model::linestring<AcGePoint2d> HullLine;
typedef std::pair<AcGePoint2d, size_t> IndexedPoint;
typedef boost::geometry::index::rtree<IndexedPoint, boost::geometry::index::rstar<16, 4, 4, 32>> IndexedPointTree;

// The outer ring of an area group, the point list of a line group.
template <typename Visit>
void ForEachHullPoint(const CKlvConvexHull& hull, Visit visit)
{
    if (hull.GetKind() == HULL_AREA_GROUP) {
        // The ring is closed, so its first point is visited twice. FindNearestLink relies on that
        // to get the closing edge into its line.
        for (const AcGePoint2d& p : boost::geometry::exterior_ring(hull.m_Polygon))
            visit(p);
    } else {
        for (const AcGePoint2d& p : hull.m_Points)
            visit(p);
    }
}

IndexedPointTree PackHullPoints(const CKlvConvexHull& hull)
{
    std::vector<IndexedPoint> values;
    ForEachHullPoint(hull, [&](const AcGePoint2d& p) { values.emplace_back(p, values.size()); });
    // Building from the whole range lets the R-tree pack its nodes at once instead of inserting
    // the points one by one.
    return IndexedPointTree(values.begin(), values.end());
}

HullLine LineOf(const CKlvConvexHull& hull)
{
    return HullLine(hull.m_Points.begin(), hull.m_Points.end());
}

// Four ring points are the least that enclose an area, a triangle with its first point repeated. A
// line needs two.
bool HasGeometry(const CKlvConvexHull& hull)
{
    if (hull.GetKind() == HULL_AREA_GROUP)
        return boost::geometry::exterior_ring(hull.m_Polygon).size() >= 4;
    return hull.m_Points.size() >= 2;
}

}  // namespace

// The polygon or line string is chosen by kind for each side, giving four combinations. A geometry
// that boost.geometry rejects with an exception counts as not touching, as does a hull too small
// to form one.
bool HullsTouch(const CKlvConvexHull& a, const CKlvConvexHull& b)
{
    if (!HasGeometry(a) || !HasGeometry(b))
        return false;
    const bool areaA = a.GetKind() == HULL_AREA_GROUP;
    const bool areaB = b.GetKind() == HULL_AREA_GROUP;
    try {
        if (areaA && areaB)
            return boost::geometry::touches(a.m_Polygon, b.m_Polygon);
        if (areaA)
            return boost::geometry::touches(a.m_Polygon, LineOf(b));
        if (areaB)
            return boost::geometry::touches(LineOf(a), b.m_Polygon);
        return boost::geometry::touches(LineOf(a), LineOf(b));
    } catch (const boost::geometry::exception&) {
        return false;
    }
}

int FindNearestLink(const CKlvConvexHull& a, const CKlvConvexHull& b, std::deque<AcGePoint2d>& link)
{
    link.clear();
    // Both trees are built before the search so that an empty hull on either side is found before
    // anything is put into the link.
    const IndexedPointTree treeB = PackHullPoints(b);
    const IndexedPointTree treeA = PackHullPoints(a);
    if (treeA.empty() || treeB.empty())
        return RESULT_FAIL;

    HullLine outlineA;
    ForEachHullPoint(a, [&](const AcGePoint2d& p) { outlineA.push_back(p); });
    std::vector<IndexedPoint> nearest;
    // The query measures to the edges of a's outline and not just to its vertices, so a point of b
    // facing the middle of a long edge is found.
    treeB.query(boost::geometry::index::nearest(outlineA, 1), std::back_inserter(nearest));
    if (nearest.empty())
        return RESULT_FAIL;
    const AcGePoint2d pointB = nearest.front().first;
    link.push_back(pointB);

    nearest.clear();
    // The a side of the link is a stored point, never a spot along an edge. If a has the edge (0,
    // 0) to (10, 0) and b offers (4, 1), the link runs to (0, 0) with length about 4.1, although
    // the edge is only 1 away.
    treeA.query(boost::geometry::index::nearest(pointB, 1), std::back_inserter(nearest));
    if (nearest.empty()) {
        link.clear();
        return RESULT_FAIL;
    }
    link.push_back(nearest.front().first);
    return RESULT_OK;
}
