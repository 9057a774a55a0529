/*
 * Sets the bounds of a parameter range and tests values against them. Each bound is a number with
 * a flag, and the tests read the number only while its flag is set, so an open side may keep an
 * old value without effect. The setters leave the tolerance alone.
 */
#include "ge/geintrvl.h"

#include <cmath>

AcGeInterval::AcGeInterval(Adesk::Boolean boundedBelow, double bound, double tol) : m_tol(tol)
{
    set(boundedBelow, bound);
}

AcGeInterval& AcGeInterval::set(double lower, double upper)
{
    m_lower = lower;
    m_upper = upper;
    m_boundedBelow = m_boundedAbove = true;
    return *this;
}

AcGeInterval& AcGeInterval::setLower(double lower)
{
    m_lower = lower;
    m_boundedBelow = true;
    return *this;
}

AcGeInterval& AcGeInterval::setUpper(double upper)
{
    m_upper = upper;
    m_boundedAbove = true;
    return *this;
}

AcGeInterval& AcGeInterval::set(Adesk::Boolean boundedBelow, double bound)
{
    m_boundedBelow = boundedBelow;
    m_boundedAbove = !boundedBelow;
    m_lower = m_upper = bound;
    return *this;
}

AcGeInterval& AcGeInterval::set()
{
    m_boundedBelow = m_boundedAbove = false;
    return *this;
}

Adesk::Boolean AcGeInterval::contains(double v) const
{
    // The two comparisons below are both false for NaN, so without this test NaN would count as
    // inside.
    if (std::isnan(v))
        return false;
    if (m_boundedBelow && v < m_lower - m_tol)
        return false;
    if (m_boundedAbove && v > m_upper + m_tol)
        return false;
    return true;
}

Adesk::Boolean AcGeInterval::isEqualAtLower(double v) const
{
    return m_boundedBelow && std::fabs(v - m_lower) <= m_tol;
}

Adesk::Boolean AcGeInterval::isEqualAtUpper(double v) const
{
    return m_boundedAbove && std::fabs(v - m_upper) <= m_tol;
}

Adesk::Boolean AcGeInterval::isEqualTo(const AcGeInterval& o) const
{
    // The open sides must match first. The bounds are then compared with this interval's
    // tolerance, not the other's.
    if (m_boundedBelow != o.m_boundedBelow || m_boundedAbove != o.m_boundedAbove)
        return false;
    if (m_boundedBelow && std::fabs(m_lower - o.m_lower) > m_tol)
        return false;
    return !(m_boundedAbove && std::fabs(m_upper - o.m_upper) > m_tol);
}
