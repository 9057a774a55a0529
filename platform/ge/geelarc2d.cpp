/*
 * Represents an elliptical arc by a centre, two unit axis directions, two radii and a range of
 * parametric angles. The setters store what they are given without judging it, and isValid checks
 * the result afterwards. Evaluation, the break parameters and the map to the unit circle all rest
 * on the form u cos t + v sin t, with u and v the axes scaled by their radii.
 */
#include "ge/geelarc2d.h"

#include <algorithm>
#include <cmath>

#include "ge/geangles.h"

AcGeEllipArc2d::AcGeEllipArc2d() : AcGeCurve2d(0.0, AcGe::kTwoPi) {}

AcGeEllipArc2d::AcGeEllipArc2d(const AcGePoint2d& c, const AcGeVector2d& major, const AcGeVector2d& minor, double a,
                               double b)
    : AcGeCurve2d(0.0, AcGe::kTwoPi)
{
    set(c, major, minor, a, b);
}

AcGeEllipArc2d::AcGeEllipArc2d(const AcGePoint2d& c, const AcGeVector2d& major, const AcGeVector2d& minor, double a,
                               double b, double s, double e)
    : AcGeCurve2d(0.0, AcGe::kTwoPi)
{
    set(c, major, minor, a, b, s, e);
}

AcGeEllipArc2d& AcGeEllipArc2d::set(const AcGePoint2d& c, const AcGeVector2d& major, const AcGeVector2d& minor,
                                    double a, double b)
{
    return set(c, major, minor, a, b, 0.0, AcGe::kTwoPi);
}

AcGeEllipArc2d& AcGeEllipArc2d::set(const AcGePoint2d& c, const AcGeVector2d& major, const AcGeVector2d& minor,
                                    double a, double b, double s, double e)
{
    m_center = c;
    m_a = a;
    m_b = b;
    setAxes(major, minor);
    return setAngles(s, e);
}

AcGeEllipArc2d& AcGeEllipArc2d::setCenter(const AcGePoint2d& c)
{
    m_center = c;
    return *this;
}

// Only the directions are kept; the lengths of the arguments are discarded, as the radii carry the
// size.
AcGeEllipArc2d& AcGeEllipArc2d::setAxes(const AcGeVector2d& major, const AcGeVector2d& minor)
{
    m_major = major.normal();
    m_minor = minor.normal();
    return *this;
}

AcGeEllipArc2d& AcGeEllipArc2d::setMajorRadius(double a)
{
    m_a = a;
    return *this;
}

AcGeEllipArc2d& AcGeEllipArc2d::setMinorRadius(double b)
{
    m_b = b;
    return *this;
}

AcGeEllipArc2d& AcGeEllipArc2d::setAngles(double s, double e)
{
    m_lower = s;
    m_upper = AcGeAngles::normalisedEnd(s, e);
    return *this;
}

// The axes need not be perpendicular, only not parallel.
Adesk::Boolean AcGeEllipArc2d::isValid() const
{
    bool finite = std::isfinite(m_center.x) && std::isfinite(m_center.y) && std::isfinite(m_a) &&
                  std::isfinite(m_b) && std::isfinite(m_lower) && std::isfinite(m_upper);
    AcGeTol unit(1e-10, 1e-9);
    return finite && m_a > 0.0 && m_b > 0.0 && m_major.isUnitLength(unit) && m_minor.isUnitLength(unit) &&
           !m_major.isParallelTo(m_minor, unit);
}

// Equal radii are not enough: skewed axes of equal length still trace an ellipse.
Adesk::Boolean AcGeEllipArc2d::isCircular(const AcGeTol& tol) const
{
    return std::fabs(m_a - m_b) <= tol.equalPoint() && m_major.isPerpendicularTo(m_minor, tol);
}

Adesk::Boolean AcGeEllipArc2d::isClosed(const AcGeTol& tol) const
{
    // A full turn counts as closed whatever tol is, with 1e-12 left for rounding.
    return m_upper - m_lower >= AcGe::kTwoPi - 1.0e-12 || AcGeCurve2d::isClosed(tol);
}

// p is relative to the centre. t is not the polar angle: with perpendicular axes and radii 2 and
// 1, t = 45 degrees gives (1.414, 0.707), which lies at 26.6 degrees.
void AcGeEllipArc2d::evalLocal(double t, AcGeVector2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const
{
    double c = std::cos(t), s = std::sin(t);
    AcGeVector2d u = m_major * m_a, v = m_minor * m_b;
    p = u * c + v * s;
    if (d1)
        *d1 = v * c - u * s;
    // Differentiating cosine and sine twice only flips their sign.
    if (d2)
        *d2 = -p;
}

void AcGeEllipArc2d::getBreakParams(double from, double to, std::vector<double>& breaks) const
{
    // Breaks on the axes (multiples of a quarter turn), where the speed peaks.
    breaks.clear();
    breaks.push_back(from);
    if (std::isfinite(from) && std::isfinite(to)) {
        // First quarter turn above from. For 0.5 to 3.5 the breaks are 0.5, 1.571, 3.142 and 3.5;
        // the 1e-12 margins avoid sliver spans at the ends.
        double k = std::floor(from / AcGe::kHalfPi) + 1.0;
        for (int i = 0; i < 64; ++i, k += 1.0) {
            double b = k * AcGe::kHalfPi;
            if (b >= to - 1e-12)
                break;
            if (b > from + 1e-12)
                breaks.push_back(b);
        }
    }
    breaks.push_back(to);
}

// Solves q = u * x + v * y, so points of the ellipse land on the unit circle. With radii 2 and 1
// on the x and y axes, (2, 1) becomes (1, 1). On failure uv is left untouched.
Adesk::Boolean AcGeEllipArc2d::toCircleFrame(const AcGeVector2d& q, AcGeVector2d& uv) const
{
    AcGeVector2d u = m_major * m_a, v = m_minor * m_b;
    double d = u.crossProduct(v);
    if (!(std::fabs(d) > 0.0) || !std::isfinite(d))
        return false;
    uv.set(q.crossProduct(v) / d, u.crossProduct(q) / d);
    return true;
}

double AcGeEllipArc2d::wrapParam(double theta) const { return AcGeAngles::wrap(theta, m_lower); }
