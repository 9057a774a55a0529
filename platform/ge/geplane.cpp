/*
 * Keeps an unbounded plane as an origin and a unit normal and answers distance, projection and
 * coplanarity queries from them. Both set overloads end in the one that normalises, and the
 * constructors with arguments and transformBy go through them, so the queries can use a plain dot
 * product as a distance. Input that yields no direction is stored all the same, and isValid
 * reports it.
 */
#include "ge/geplane.h"

#include <cmath>

const AcGePlane AcGePlane::kXYPlane;
const AcGePlane AcGePlane::kYZPlane(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis);
const AcGePlane AcGePlane::kZXPlane(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis);

AcGePlane::AcGePlane() = default;

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) { set(origin, normal); }

AcGePlane::AcGePlane(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) { set(p1, p2, p3); }

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v)
{
    set(origin, u.crossProduct(v));
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal)
{
    m_origin = origin;
    m_normal = normal.normal();
    return *this;
}

// Seen from the side the normal points to, the three points run counterclockwise: (0,0,0),
// (1,0,0), (0,1,0) give +Z.
AcGePlane& AcGePlane::set(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
{
    return set(p1, (p2 - p1).crossProduct(p3 - p1));
}

Adesk::Boolean AcGePlane::isValid() const
{
    // A normal too short to normalise was stored unchanged, so its length betrays it here. The
    // 1e-9 is the vector tolerance, looser than the default to allow for rounding.
    return m_normal.isUnitLength(AcGeTol(1e-10, 1e-9)) && std::isfinite(m_origin.x) && std::isfinite(m_origin.y) &&
           std::isfinite(m_origin.z);
}

AcGeVector3d AcGePlane::arbitraryXAxis(const AcGeVector3d& n)
{
    const double limit = 1.0 / 64.0;
    // Near world Z the product Wz x N almost vanishes, so Wy takes over: N = (0,0,1) gives
    // (1,0,0), while N = (1,0,0) gives (0,1,0).
    AcGeVector3d x = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? AcGeVector3d::kYAxis.crossProduct(n)
                                                                         : AcGeVector3d::kZAxis.crossProduct(n);
    return x.normal();
}

void AcGePlane::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const
{
    origin = m_origin;
    axis1 = arbitraryXAxis(m_normal);
    axis2 = m_normal.crossProduct(axis1).normal();
}

// Positive on the side the normal points to: on the XY plane (1,2,5) gives 5, and closestPointTo
// then steps back to (1,2,0).
double AcGePlane::signedDistanceTo(const AcGePoint3d& p) const { return m_normal.dotProduct(p - m_origin); }

double AcGePlane::distanceTo(const AcGePoint3d& p) const { return std::fabs(signedDistanceTo(p)); }

Adesk::Boolean AcGePlane::isOn(const AcGePoint3d& p, const AcGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d AcGePlane::closestPointTo(const AcGePoint3d& p) const { return p - m_normal * signedDistanceTo(p); }

Adesk::Boolean AcGePlane::isCoplanarTo(const AcGePlane& o, const AcGeTol& tol) const
{
    // Opposite normals also pass, since the parallel test ignores sense.
    return m_normal.isParallelTo(o.m_normal, tol) && isOn(o.m_origin, tol);
}

AcGePlane& AcGePlane::transformBy(const AcGeMatrix3d& m)
{
    // Normals transform with the inverse transpose.
    AcGeVector3d n = m.inverse().transpose().apply(m_normal);
    return set(m.apply(m_origin), n);
}
