/*
 * Evaluates and queries bounded space curves: first the defaults shared by all kinds, then
 * straight lines, circular arcs and elliptical arcs. Each kind gives its points as offsets from
 * anchor() in evalLocal(), and point queries convert their input to the same local form. Circles
 * and ellipses share one formula and differ only in the two axis vectors they pass to it. The
 * setters tidy directions and end angles but report no error, so isValid() is the check to make
 * after them.
 */
#include "ge/gecurv3d.h"

#include <algorithm>
#include <cmath>

#include "ge/geangles.h"
#include "ge/gecurvenum.h"
#include "ge/gecurveops.h"

namespace {

// u cos t + v sin t and its derivatives: circles and ellipses about the origin.
void evalEllipse(const AcGeVector3d& u, const AcGeVector3d& v, double t, AcGeVector3d& p, AcGeVector3d* d1,
                 AcGeVector3d* d2)
{
    // For a circle of radius 2 with u = (2,0,0) and v = (0,2,0), t = pi/2 gives p = (0,2,0), d1 =
    // (-2,0,0) and d2 = (0,-2,0), up to rounding.
    double c = std::cos(t), s = std::sin(t);
    p = u * c + v * s;
    if (d1)
        *d1 = v * c - u * s;
    // The second derivative is the negated position only because p is measured from the centre.
    if (d2)
        *d2 = -p;
}

}  // namespace

Adesk::Boolean AcGeCurve3d::setInterval(const AcGeInterval& range)
{
    return AcGeCurveOps::takeInterval(range, m_lower, m_upper);
}

AcGePoint3d AcGeCurve3d::evalPoint(double t) const { return AcGeCurveOps::evalPoint(*this, t); }

AcGePoint3d AcGeCurve3d::evalPoint(double t, int numDeriv, AcGeVector3dArray& derivs) const
{
    return AcGeCurveOps::evalPoint(*this, t, numDeriv, derivs);
}

double AcGeCurve3d::length(double from, double to, double tol) const { return AcGeNum::arcLength(*this, from, to, tol); }

double AcGeCurve3d::paramAtLength(double datum, double len, Adesk::Boolean forward, double tol) const
{
    return AcGeNum::paramAtLength(*this, datum, len, forward, tol);
}

void AcGeCurve3d::getBreakParams(double from, double to, std::vector<double>& breaks) const
{
    // Enough for straight lines; the arc kinds override it with quarter breaks.
    breaks.assign({from, to});
}

double AcGeCurve3d::closestParam(const AcGeVector3d& q) const { return AcGeNum::closestParam(*this, q); }

double AcGeCurve3d::paramOf(const AcGePoint3d& p, const AcGeTol&) const { return closestParam(p - anchor()); }

Adesk::Boolean AcGeCurve3d::isOn(const AcGePoint3d& p, const AcGeTol& tol) const
{
    double t;
    return AcGeCurveOps::isOn(*this, p, tol.equalPoint(), t);
}

AcGePoint3d AcGeCurve3d::closestPointTo(const AcGePoint3d& p, const AcGeTol&) const
{
    return evalPoint(closestParam(p - anchor()));
}

AcGeCurve3d* AcGeCurve3d::makePiece(double a, double b) const
{
    AcGeCurve3d* c = copy();
    // Set directly on the copy, so the piece keeps the parameters its points had on the whole
    // curve.
    c->m_lower = a;
    c->m_upper = b;
    return c;
}

void AcGeCurve3d::getSplitCurves(double t, AcGeCurve3d*& piece1, AcGeCurve3d*& piece2) const
{
    AcGeCurveOps::split(*this, t, [this](double a, double b) { return makePiece(a, b); }, piece1, piece2);
}

Adesk::Boolean AcGeCurve3d::isClosed(const AcGeTol& tol) const
{
    return AcGeCurveOps::isClosed(*this, tol.equalPoint());
}

Adesk::Boolean AcGeLinearEnt3d::isValid() const
{
    // One NaN or infinite component makes its sum non-finite, so a single test covers three. A
    // zero direction still passes.
    return std::isfinite(m_base.x + m_base.y + m_base.z) && std::isfinite(m_dir.x + m_dir.y + m_dir.z);
}

void AcGeLinearEnt3d::evalLocal(double t, AcGeVector3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const
{
    // The direction is not normalised, so t counts multiples of m_dir: on a segment 0.5 is the
    // midpoint.
    p = m_dir * t;
    if (d1)
        *d1 = m_dir;
    if (d2)
        *d2 = AcGeVector3d();
}

double AcGeLinearEnt3d::closestParam(const AcGeVector3d& q) const
{
    double l2 = m_dir.lengthSqrd();
    // Written as a negation so that a NaN length also ends here, as does a zero direction, before
    // the division.
    if (!(l2 > 0.0))
        return m_lower;
    // With m_dir = (4,0,0) and q = (6,1,0), t = 24/16 = 1.5, which a segment clamps to 1. NaN is
    // tested separately because clamp would let it through.
    double t = q.dotProduct(m_dir) / l2;
    return std::isnan(t) ? m_lower : std::clamp(t, m_lower, m_upper);
}

Adesk::Boolean AcGeLinearEnt3d::isOn(const AcGePoint3d& p, const AcGeTol& tol) const
{
    AcGeVector3d u = m_dir.normal(), q = p - m_base;
    // Without a direction the line shrinks to its base point, so only the distance to that counts.
    if (u.isZeroLength())
        return q.length() <= tol.equalPoint();
    // Removing the part of q along u leaves the perpendicular offset, whose length is the distance
    // to the carrier line. The interval plays no part.
    return (q - u * q.dotProduct(u)).length() <= tol.equalPoint();
}

Adesk::Boolean AcGeLinearEnt3d::isParallelTo(const AcGeLinearEnt3d& o, const AcGeTol& tol) const
{
    return m_dir.isParallelTo(o.m_dir, tol);
}

Adesk::Boolean AcGeLinearEnt3d::isColinearTo(const AcGeLinearEnt3d& o, const AcGeTol& tol) const
{
    // Parallel lines coincide once they share a point, so testing the other's base is enough.
    return isParallelTo(o, tol) && isOn(o.m_base, tol);
}

// The bounds are huge but finite: an infinite parameter times a zero direction component would
// give NaN.
AcGeLine3d::AcGeLine3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, -1e100, 1e100) {}

AcGeLine3d::AcGeLine3d(const AcGePoint3d& p, const AcGeVector3d& dir) : AcGeLinearEnt3d(p, dir, -1e100, 1e100) {}

// p2 - p1 keeps its length, so parameter 0 is p1 and parameter 1 is p2.
AcGeLine3d::AcGeLine3d(const AcGePoint3d& p1, const AcGePoint3d& p2) : AcGeLinearEnt3d(p1, p2 - p1, -1e100, 1e100)
{
}

AcGeLineSeg3d::AcGeLineSeg3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, 0.0, 1.0) {}

AcGeLineSeg3d::AcGeLineSeg3d(const AcGePoint3d& s, const AcGePoint3d& e) : AcGeLinearEnt3d(s, e - s, 0.0, 1.0) {}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& s, const AcGePoint3d& e)
{
    m_base = s;
    m_dir = e - s;
    // Resets the interval too, dropping any earlier trim.
    m_lower = 0.0;
    m_upper = 1.0;
    return *this;
}

AcGeCircArc3d::AcGeCircArc3d() : AcGeCurve3d(0.0, AcGe::kTwoPi) {}

// perpVector() chooses where angle 0 lies; use the overload with a reference vector when the start
// point matters.
AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& c, const AcGeVector3d& n, double r) : AcGeCurve3d(0.0, AcGe::kTwoPi)
{
    set(c, n, n.perpVector(), r, 0.0, AcGe::kTwoPi);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& ref, double r,
                             double s, double e)
    : AcGeCurve3d(0.0, AcGe::kTwoPi)
{
    set(c, n, ref, r, s, e);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& ref, double r,
                                  double s, double e)
{
    m_center = c;
    // Must come before the reference, whose projection needs a unit normal. For n = (0,0,2) and
    // ref = (3,0,4) the normal becomes (0,0,1), the dot product is 4, and the (3,0,0) left over
    // becomes (1,0,0).
    m_normal = n.normal();
    // The reference is made perpendicular to the normal.
    m_ref = (ref - m_normal * ref.dotProduct(m_normal)).normal();
    m_radius = r;
    m_lower = s;
    m_upper = AcGeAngles::normalisedEnd(s, e);
    return *this;
}

Adesk::Boolean AcGeCircArc3d::isValid() const
{
    // A fixed tolerance, so validity does not change with the global one.
    AcGeTol unit(1e-10, 1e-9);
    return m_radius > 0.0 && std::isfinite(m_radius) && std::isfinite(m_center.x + m_center.y + m_center.z) &&
           m_normal.isUnitLength(unit) && m_ref.isUnitLength(unit);
}

// The speed is constantly the radius, so no numeric integration is needed and the tolerance is
// ignored. fabs allows either order of the parameters.
double AcGeCircArc3d::length(double from, double to, double) const { return std::fabs(to - from) * m_radius; }

void AcGeCircArc3d::evalLocal(double t, AcGeVector3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const
{
    // Normal and reference are perpendicular unit vectors, so their cross product is the unit
    // direction at angle pi/2: Z cross X gives Y.
    evalEllipse(m_ref * m_radius, m_normal.crossProduct(m_ref) * m_radius, t, p, d1, d2);
}

void AcGeCircArc3d::getBreakParams(double from, double to, std::vector<double>& breaks) const
{
    AcGeAngles::quarterBreaks(from, to, breaks);
}

AcGeEllipArc3d::AcGeEllipArc3d() : AcGeCurve3d(0.0, AcGe::kTwoPi) {}

AcGeEllipArc3d::AcGeEllipArc3d(const AcGePoint3d& c, const AcGeVector3d& major, const AcGeVector3d& minor, double a,
                               double b, double s, double e)
    : AcGeCurve3d(0.0, AcGe::kTwoPi)
{
    set(c, major, minor, a, b, s, e);
}

AcGeEllipArc3d& AcGeEllipArc3d::set(const AcGePoint3d& c, const AcGeVector3d& major, const AcGeVector3d& minor,
                                    double a, double b, double s, double e)
{
    m_center = c;
    // Unlike the circle's reference, the axes are only normalised. The caller must pass
    // perpendicular ones for a and b to be the true semi-axes.
    m_major = major.normal();
    m_minor = minor.normal();
    m_a = a;
    m_b = b;
    m_lower = s;
    m_upper = AcGeAngles::normalisedEnd(s, e);
    return *this;
}

Adesk::Boolean AcGeEllipArc3d::isValid() const
{
    // Parallel axes are refused because they span no plane. The major radius need not be the
    // larger one.
    AcGeTol unit(1e-10, 1e-9);
    return m_a > 0.0 && m_b > 0.0 && std::isfinite(m_a + m_b) && std::isfinite(m_center.x + m_center.y + m_center.z) &&
           m_major.isUnitLength(unit) && m_minor.isUnitLength(unit) && !m_major.isParallelTo(m_minor, unit);
}

void AcGeEllipArc3d::evalLocal(double t, AcGeVector3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const
{
    // t is not the angle seen from the centre: with perpendicular axes and radii 4 and 2, t = 45
    // degrees gives about (2.83, 1.41), seen at about 26.6 degrees.
    evalEllipse(m_major * m_a, m_minor * m_b, t, p, d1, d2);
}

void AcGeEllipArc3d::getBreakParams(double from, double to, std::vector<double>& breaks) const
{
    AcGeAngles::quarterBreaks(from, to, breaks);
}
