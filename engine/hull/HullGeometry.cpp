/*
 * Measures hulls, cuts their outlines against curves and prunes their inner rings. The envelope
 * functions build on each other, from box to area to an ordering by area. The other functions
 * change the hull's polygon in place and leave line groups untouched.
 */
#include <boost/geometry.hpp>
#include <cfloat>
#include <cmath>
#include <limits>
#include <map>

#include "gecint2d.h"
#include "gelnsg2d.h"
#include "engine/hull/HullCentroid.h"
#include "engine/hull/HullOperations.h"
#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"
#include "frame/ResultCodes.h"

Box2d GetHullEnvelope(const CKlvConvexHull& hull)
{
    // The box starts inverted so that the first point replaces all four limits; without points it
    // stays that way.
    Box2d box(AcGePoint2d(DBL_MAX, DBL_MAX), AcGePoint2d(-DBL_MAX, -DBL_MAX));
    if (hull.GetKind() == HULL_AREA_GROUP) {
        if (!boost::geometry::exterior_ring(hull.m_Polygon).empty())
            boost::geometry::envelope(hull.m_Polygon, box);
        return box;
    }
    for (const AcGePoint2d& p : hull.m_Points) {
        box.min_corner().x = std::fmin(box.min_corner().x, p.x);
        box.min_corner().y = std::fmin(box.min_corner().y, p.y);
        box.max_corner().x = std::fmax(box.max_corner().x, p.x);
        box.max_corner().y = std::fmax(box.max_corner().y, p.y);
    }
    return box;
}

double GetHullEnvelopeArea(const CKlvConvexHull& hull)
{
    const Box2d box = GetHullEnvelope(hull);
    const double area = (box.max_corner().y - box.min_corner().y) * (box.max_corner().x - box.min_corner().x);
    // For the inverted box both differences overflow to minus infinity and their product is plus
    // infinity, so empty hulls sort last. NaN is mapped to infinity as well, because it would
    // break the ordering that HullEnvelopeLess gives a sort.
    return std::isnan(area) ? std::numeric_limits<double>::infinity() : area;
}

bool HullEnvelopeLess(const CKlvConvexHull* a, const CKlvConvexHull* b)
{
    return GetHullEnvelopeArea(*a) < GetHullEnvelopeArea(*b);
}

int IntersectHullWithCurve(CKlvConvexHull& hull, const CKlvElement& element, std::list<double>& params)
{
    const AcGeCurve2d* curve = element.GetCurve();
    if (hull.GetKind() != HULL_AREA_GROUP || curve == nullptr)
        return RESULT_OK;
    const double fuzz = g_RunParameters.m_ElementalFuzz;
    HullRing& ring = boost::geometry::exterior_ring(hull.m_Polygon);
    // The ring is closed, so consecutive pairs include the closing edge. Writing i + 1 < size()
    // rather than i < size() - 1 keeps an empty ring from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < ring.size();) {
        // The ends are copied because inserting into the deque invalidates references to its
        // points.
        const AcGePoint2d start = ring[i];
        const AcGePoint2d end = ring[i + 1];
        const AcGeLineSeg2d edge(start, end);
        const AcGeCurveCurveInt2d crossings(edge, *curve, AcGeContext::gTol);
        // Along the edge, one point per edge parameter.
        std::map<double, AcGePoint2d> alongEdge;
        for (int k = 0; k < crossings.numIntPoints(); ++k) {
            double onEdge = 0.0;
            double onCurve = 0.0;
            crossings.getIntParams(k, onEdge, onCurve);
            // Every crossing yields a curve parameter, even one too close to a vertex to be added
            // to the ring below.
            params.push_back(onCurve);
            // The map sorts the crossings from start to end, the order in which they must enter
            // the ring; a second one at the same edge parameter is ignored.
            alongEdge.emplace(onEdge, crossings.intPoint(k));
        }
        AcGePoint2d pieceStart = start;
        size_t at = i + 1;
        for (const auto& crossing : alongEdge) {
            const AcGePoint2d& p = crossing.second;
            // With a fuzz of 1 on an edge of length 10, crossings at 0.5, 4, 4.5 and 9.7 add only
            // the one at 4: 0.5 is near the start, 4.5 near the new vertex and 9.7 near the end.
            if (p.distanceTo(pieceStart) > fuzz && p.distanceTo(end) > fuzz) {
                ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(at), p);
                ++at;
                pieceStart = p;
            }
        }
        // The pieces made here are not crossed again.
        i = at;
    }
    return RESULT_OK;
}

namespace {

AcGePoint2d RingCentre(const HullRing& ring)
{
    AcGePoint2d centre;
    // The ring must not be empty, since its first point stands in when there is no centroid; the
    // caller checks this.
    return TryCentroid(ring, centre) ? centre : ring.front();
}

}  // namespace

int RemoveSmallHoles(CKlvConvexHull& hull, const double& maxRadius)
{
    if (hull.GetKind() != HULL_AREA_GROUP)
        return RESULT_OK;
    auto& holes = boost::geometry::interior_rings(hull.m_Polygon);
    for (auto hole = holes.begin(); hole != holes.end();) {
        double reach = 0.0;
        if (!hole->empty()) {
            const AcGePoint2d centre = RingCentre(*hole);
            for (const AcGePoint2d& p : *hole)
                reach = std::fmax(reach, p.distanceTo(centre));
        }
        // A hole that reaches exactly maxRadius is erased. An empty ring has reach 0 and goes too,
        // unless maxRadius is negative.
        if (reach > maxRadius)
            ++hole;
        else
            hole = holes.erase(hole);
    }
    return RESULT_OK;
}
