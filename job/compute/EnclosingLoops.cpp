/*
 * Tests a point in two steps: the R-tree finds the boxes holding it, then IsPointInsideLoop checks
 * those polygons.
 */
#include "job/compute/EnclosingLoops.h"

#include <cmath>

#include <boost/geometry.hpp>

#include "job/compute/DisjointLoops.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

CEnclosingLoops::CEnclosingLoops(const std::list<CKlvClosedLoop>& loops)
{
    for (const CKlvClosedLoop& loop : loops)
        Add(loop);
}

void CEnclosingLoops::Add(const CKlvClosedLoop& loop)
{
    if (loop.m_Polygon.outer().empty())
        return;
    // Only the address is stored; std::list keeps it valid while the tracer appends loops.
    m_Tree.insert(Entry(bg::return_envelope<Box2d>(loop.m_Polygon), &loop));
}

bool CEnclosingLoops::Encloses(const AcGePoint2d& point) const
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    // The query advances hit by hit, so the first enclosing loop ends it.
    for (auto hit = m_Tree.qbegin(bgi::intersects(point)); hit != m_Tree.qend(); ++hit)
        if (IsPointInsideLoop(*hit->second, point))
            return true;
    return false;
}
