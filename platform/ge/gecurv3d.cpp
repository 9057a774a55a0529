#include "ge/gecurv3d.h"

#include <algorithm>
#include <cmath>

#include "ge/geangles.h"
#include "ge/gecurvenum.h"

Adesk::Boolean AcGeCurve3d::setInterval(const AcGeInterval& range)
{
    if (!range.isBounded() || !(range.lowerBound() <= range.upperBound()))
        return false;
    m_lower = range.lowerBound();
    m_upper = range.upperBound();
    return true;
}

AcGePoint3d AcGeCurve3d::evalPoint(double t) const
{
    AcGeVector3d p;
    evalLocal(t, p, nullptr, nullptr);
    return anchor() + p;
}

AcGePoint3d AcGeCurve3d::evalPoint(double t, int numDeriv, AcGeVector3dArray& derivs) const
{
    AcGeVector3d p, d1, d2;
    evalLocal(t, p, &d1, &d2);
    derivs.removeAll();
    for (int i = 1; i <= numDeriv; ++i)
        derivs.append(i == 1 ? d1 : (i == 2 ? d2 : AcGeVector3d()));
    return anchor() + p;
}

double AcGeCurve3d::length(double from, double to, double tol) const { return AcGeNum::arcLength(*this, from, to, tol); }

double AcGeCurve3d::paramAtLength(double datum, double len, Adesk::Boolean forward, double tol) const
{
    return AcGeNum::paramAtLength(*this, datum, len, forward, tol);
}

void AcGeCurve3d::getBreakParams(double from, double to, std::vector<double>& breaks) const
{
    breaks.assign({from, to});
}

double AcGeCurve3d::closestParam(const AcGeVector3d& q) const { return AcGeNum::closestParam(*this, q); }

double AcGeCurve3d::paramOf(const AcGePoint3d& p, const AcGeTol&) const { return closestParam(p - anchor()); }

Adesk::Boolean AcGeCurve3d::isOn(const AcGePoint3d& p, const AcGeTol& tol) const
{
    AcGeVector3d q = p - anchor(), c;
    evalLocal(closestParam(q), c, nullptr, nullptr);
    return (c - q).length() <= tol.equalPoint();
}

AcGePoint3d AcGeCurve3d::closestPointTo(const AcGePoint3d& p, const AcGeTol&) const
{
    return evalPoint(closestParam(p - anchor()));
}

AcGeCurve3d* AcGeCurve3d::makePiece(double a, double b) const
{
    AcGeCurve3d* c = copy();
    c->m_lower = a;
    c->m_upper = b;
    return c;
}

void AcGeCurve3d::getSplitCurves(double t, AcGeCurve3d*& piece1, AcGeCurve3d*& piece2) const
{
    piece1 = piece2 = nullptr;
    if (!std::isfinite(t))
        return;
    double ptol = 1.0e-12 * std::fmax(1.0, std::fabs(m_upper - m_lower));
    if (t < m_lower - ptol || t > m_upper + ptol)
        return;
    if (t <= m_lower + ptol) {
        piece2 = copy();
        return;
    }
    if (t >= m_upper - ptol) {
        piece1 = copy();
        return;
    }
    piece1 = makePiece(m_lower, t);
    piece2 = makePiece(t, m_upper);
}

Adesk::Boolean AcGeCurve3d::isClosed(const AcGeTol& tol) const
{
    AcGeVector3d a, b;
    evalLocal(m_lower, a, nullptr, nullptr);
    evalLocal(m_upper, b, nullptr, nullptr);
    return (a - b).length() <= tol.equalPoint();
}

Adesk::Boolean AcGeLinearEnt3d::isValid() const
{
    return std::isfinite(m_base.x + m_base.y + m_base.z) && std::isfinite(m_dir.x + m_dir.y + m_dir.z);
}

void AcGeLinearEnt3d::evalLocal(double t, AcGeVector3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const
{
    p = m_dir * t;
    if (d1)
        *d1 = m_dir;
    if (d2)
        *d2 = AcGeVector3d();
}

double AcGeLinearEnt3d::closestParam(const AcGeVector3d& q) const
{
    double l2 = m_dir.lengthSqrd();
    if (!(l2 > 0.0))
        return m_lower;
    double t = q.dotProduct(m_dir) / l2;
    return std::isnan(t) ? m_lower : std::clamp(t, m_lower, m_upper);
}

Adesk::Boolean AcGeLinearEnt3d::isOn(const AcGePoint3d& p, const AcGeTol& tol) const
{
    AcGeVector3d u = m_dir.normal(), q = p - m_base;
    if (u.isZeroLength())
        return q.length() <= tol.equalPoint();
    return (q - u * q.dotProduct(u)).length() <= tol.equalPoint();
}

Adesk::Boolean AcGeLinearEnt3d::isParallelTo(const AcGeLinearEnt3d& o, const AcGeTol& tol) const
{
    return m_dir.isParallelTo(o.m_dir, tol);
}

Adesk::Boolean AcGeLinearEnt3d::isColinearTo(const AcGeLinearEnt3d& o, const AcGeTol& tol) const
{
    return isParallelTo(o, tol) && isOn(o.m_base, tol);
}

AcGeLine3d::AcGeLine3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, -1e100, 1e100) {}

AcGeLine3d::AcGeLine3d(const AcGePoint3d& p, const AcGeVector3d& dir) : AcGeLinearEnt3d(p, dir, -1e100, 1e100) {}

AcGeLine3d::AcGeLine3d(const AcGePoint3d& p1, const AcGePoint3d& p2) : AcGeLinearEnt3d(p1, p2 - p1, -1e100, 1e100)
{
}

AcGeLineSeg3d::AcGeLineSeg3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, 0.0, 1.0) {}

AcGeLineSeg3d::AcGeLineSeg3d(const AcGePoint3d& s, const AcGePoint3d& e) : AcGeLinearEnt3d(s, e - s, 0.0, 1.0) {}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& s, const AcGePoint3d& e)
{
    m_base = s;
    m_dir = e - s;
    m_lower = 0.0;
    m_upper = 1.0;
    return *this;
}

AcGeCircArc3d::AcGeCircArc3d() : AcGeCurve3d(0.0, AcGe::kTwoPi) {}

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
    AcGeTol unit(1e-10, 1e-9);
    return m_radius > 0.0 && std::isfinite(m_radius) && std::isfinite(m_center.x + m_center.y + m_center.z) &&
           m_normal.isUnitLength(unit) && m_ref.isUnitLength(unit);
}

double AcGeCircArc3d::length(double from, double to, double) const { return std::fabs(to - from) * m_radius; }

void AcGeCircArc3d::evalLocal(double t, AcGeVector3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const
{
    AcGeVector3d u = m_ref * m_radius, v = m_normal.crossProduct(m_ref) * m_radius;
    double c = std::cos(t), s = std::sin(t);
    p = u * c + v * s;
    if (d1)
        *d1 = v * c - u * s;
    if (d2)
        *d2 = -p;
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
    AcGeTol unit(1e-10, 1e-9);
    return m_a > 0.0 && m_b > 0.0 && std::isfinite(m_a + m_b) && std::isfinite(m_center.x + m_center.y + m_center.z) &&
           m_major.isUnitLength(unit) && m_minor.isUnitLength(unit) && !m_major.isParallelTo(m_minor, unit);
}

void AcGeEllipArc3d::evalLocal(double t, AcGeVector3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const
{
    AcGeVector3d u = m_major * m_a, v = m_minor * m_b;
    double c = std::cos(t), s = std::sin(t);
    p = u * c + v * s;
    if (d1)
        *d1 = v * c - u * s;
    if (d2)
        *d2 = -p;
}

void AcGeEllipArc3d::getBreakParams(double from, double to, std::vector<double>& breaks) const
{
    AcGeAngles::quarterBreaks(from, to, breaks);
}
