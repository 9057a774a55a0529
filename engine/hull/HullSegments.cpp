/*
 * Breaks a hull into two-point line elements appended to the caller's list, from its point chain
 * or, for an area group, from the outer ring and each hole.
 */
#include <vector>

#include "engine/hull/HullOperations.h"
#include "engine/element/KlvElement.h"
#include "frame/ResultCodes.h"

namespace {

template <typename Points>
void AppendChain(const Points& points, ElementList& out)
{
    // Comparing i + 1 keeps an empty chain from wrapping below zero; n points give n - 1 elements,
    // a single point none.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        out.push_back(CKlvElement::FromPoints({points[i], points[i + 1]}));
}

}  // namespace

int HullToSegmentElements(const CKlvConvexHull& hull, ElementList& out)
{
    if (hull.GetKind() != HULL_AREA_GROUP) {
        AppendChain(hull.m_Points, out);
        return RESULT_OK;
    }
    // The rings are closed: their consecutive pairs include the closing edge.
    AppendChain(boost::geometry::exterior_ring(hull.m_Polygon), out);
    for (const HullRing& hole : boost::geometry::interior_rings(hull.m_Polygon))
        AppendChain(hole, out);
    return RESULT_OK;
}
