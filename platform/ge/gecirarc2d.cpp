/*
 * Represents a circle or arc by its centre, radius, unit reference direction, sense and angle
 * interval. The constructors that take geometry delegate to set(), and the three-point form
 * computes a centre and angles before passing them to the angle form. Evaluation and closest-point
 * work use vectors relative to the centre. A point is turned into a parameter in two steps,
 * angleOfLocal() and then wrapParam(), because the raw angle may lie outside the interval.
 */
#include "ge/gecirarc2d.h"

#include <algorithm>
#include <cmath>

#include "ge/geangles.h"

namespace {
// Angle of v from the x axis, counted from 0 up to one turn. Negating y makes clockwise angles
// increase in the direction of travel.
double angleInSense(const AcGeVector2d& v, bool clockwise)
{
    double a = std::atan2(clockwise ? -v.y : v.y, v.x);
    return a < 0.0 ? a + AcGe::kTwoPi : a;
}
}  // namespace

AcGeCircArc2d::AcGeCircArc2d() : AcGeCurve2d(0.0, AcGe::kTwoPi) {}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius) : AcGeCurve2d(0.0, AcGe::kTwoPi)
{
    set(center, radius);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                             const AcGeVector2d& refVec, Adesk::Boolean isClockWise)
    : AcGeCurve2d(0.0, AcGe::kTwoPi)
{
    set(center, radius, startAngle, endAngle, refVec, isClockWise);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& s, const AcGePoint2d& p, const AcGePoint2d& e)
    : AcGeCurve2d(0.0, AcGe::kTwoPi)
{
    set(s, p, e);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius)
{
    return set(center, radius, 0.0, AcGe::kTwoPi);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                                  const AcGeVector2d& refVec, Adesk::Boolean isClockWise)
{
    m_center = center;
    m_radius = radius;
    m_ref = refVec.normal();
    m_clockwise = isClockWise;
    m_degenerate = false;
    m_lower = startAngle;
    // An end below the start is raised by whole turns: start 3 and end 1 become 3 and about 7.283.
    // Equal angles stay equal and give an empty sweep, not a full circle.
    m_upper = AcGeAngles::normalisedEnd(startAngle, endAngle);
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& s, const AcGePoint2d& p, const AcGePoint2d& e)
{
    // Circumcentre relative to the start point keeps the arithmetic small.
    AcGeVector2d b = p - s, c = e - s;
    double d = 2.0 * b.crossProduct(c);
    double bb = b.lengthSqrd(), cc = c.lengthSqrd();
    // Catches collinear or coincident points, where d vanishes and the centre cannot be computed.
    // Comparing with the chord lengths makes the test independent of scale.
    if (!(std::fabs(d) > 1.0e-14 * std::sqrt(bb * cc)) || !std::isfinite(d) || (e - p).isZeroLength()) {
        set(s, 0.0, 0.0, 0.0);
        // Must follow the call to set(), which clears the flag.
        m_degenerate = true;
        return *this;
    }
    // For (0,0), (1,1), (2,0), d is -4 and u is (1,0). The negative d means a clockwise arc, here
    // over the top from angle pi to 2 pi.
    AcGeVector2d u((c.y * bb - b.y * cc) / d, (b.x * cc - c.x * bb) / d);
    bool clockwise = d < 0.0;
    AcGePoint2d center = s + u;
    double a0 = angleInSense(s - center, clockwise);
    double a1 = angleInSense(e - center, clockwise);
    if (a1 <= a0)
        a1 += AcGe::kTwoPi;
    return set(center, u.length(), a0, a1, AcGeVector2d::kXAxis, clockwise);
}

// Like the other single-value setters, this leaves m_degenerate alone; only the full set() clears
// it.
AcGeCircArc2d& AcGeCircArc2d::setCenter(const AcGePoint2d& c)
{
    m_center = c;
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRadius(double r)
{
    m_radius = r;
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setAngles(double startAngle, double endAngle)
{
    m_lower = startAngle;
    m_upper = AcGeAngles::normalisedEnd(startAngle, endAngle);
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRefVec(const AcGeVector2d& v)
{
    m_ref = v.normal();
    return *this;
}

Adesk::Boolean AcGeCircArc2d::isValid() const
{
    return !m_degenerate && m_radius > 0.0 && std::isfinite(m_radius) && std::isfinite(m_center.x) &&
           std::isfinite(m_center.y) && std::isfinite(m_lower) && std::isfinite(m_upper) &&
           m_ref.isUnitLength(AcGeTol(1e-10, 1e-9));
}

Adesk::Boolean AcGeCircArc2d::isClosed(const AcGeTol& tol) const
{
    return m_upper - m_lower >= AcGe::kTwoPi - 1.0e-12 || AcGeCurve2d::isClosed(tol);
}

void AcGeCircArc2d::evalLocal(double t, AcGeVector2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const
{
    double c = std::cos(t), s = std::sin(t);
    AcGeVector2d u = m_ref * m_radius, v = perp() * m_radius;
    // Because p is relative to the centre, the second derivative is simply -p.
    p = u * c + v * s;
    if (d1)
        *d1 = v * c - u * s;
    if (d2)
        *d2 = -p;
}

double AcGeCircArc2d::length(double from, double to, double) const { return std::fabs(to - from) * m_radius; }

double AcGeCircArc2d::paramAtLength(double datum, double len, Adesk::Boolean forward, double) const
{
    if (!(len > 0.0) || !(m_radius > 0.0))
        return datum;
    double t = datum + (forward ? len : -len) / m_radius;
    // The result stops at the arc's end, but a datum already beyond that end stays where it is:
    // with upper 3 and datum 4, going forward gives 4.
    return forward ? std::fmin(t, std::fmax(datum, m_upper)) : std::fmax(t, std::fmin(datum, m_lower));
}

void AcGeCircArc2d::getBreakParams(double from, double to, std::vector<double>& breaks) const
{
    AcGeAngles::quarterBreaks(from, to, breaks);
}

double AcGeCircArc2d::angleOfLocal(const AcGeVector2d& q) const
{
    // Yields an angle between -pi and pi, so callers wrap it before comparing it with the
    // interval.
    return std::atan2(q.dotProduct(perp()), q.dotProduct(m_ref));
}

double AcGeCircArc2d::wrapParam(double theta) const { return AcGeAngles::wrap(theta, m_lower); }

double AcGeCircArc2d::closestParam(const AcGeVector2d& q) const
{
    // All points of the arc are equally far from the centre, so the start is returned by
    // convention.
    if (q.isZeroLength(AcGeTol(0.0, 0.0)) || !std::isfinite(q.x + q.y))
        return m_lower;
    double t = wrapParam(angleOfLocal(q));
    if (t <= m_upper)
        return t;
    // Outside the arc: the nearer end, compared by angular gap to each end.
    double gapEnd = t - m_upper, gapStart = m_lower + AcGe::kTwoPi - t;
    // On an arc from 0 to pi/2, a point at angle 5.5 lies 3.93 past the end but only 0.78 before
    // the start, so the start is chosen. A tie goes to the end.
    return gapEnd <= gapStart ? m_upper : m_lower;
}
