/*
 * Implements a straight segment as a base point and a span vector, which makes evaluation and arc
 * length linear in the parameter. evalLocal() and closestParam() work in coordinates relative to
 * the base point. Both set() overloads put the interval back to [0, 1].
 */
#include "ge/gelnsg2d.h"

#include <algorithm>
#include <cmath>

AcGeLineSeg2d::AcGeLineSeg2d() : AcGeCurve2d(0.0, 1.0), m_span(1.0, 0.0) {}

AcGeLineSeg2d::AcGeLineSeg2d(const AcGePoint2d& start, const AcGePoint2d& end)
    : AcGeCurve2d(0.0, 1.0), m_base(start), m_span(end - start)
{
}

AcGeLineSeg2d::AcGeLineSeg2d(const AcGePoint2d& start, const AcGeVector2d& span)
    : AcGeCurve2d(0.0, 1.0), m_base(start), m_span(span)
{
}

AcGeLineSeg2d& AcGeLineSeg2d::set(const AcGePoint2d& start, const AcGePoint2d& end)
{
    return set(start, end - start);
}

AcGeLineSeg2d& AcGeLineSeg2d::set(const AcGePoint2d& start, const AcGeVector2d& span)
{
    m_base = start;
    m_span = span;
    m_lower = 0.0;
    m_upper = 1.0;
    return *this;
}

Adesk::Boolean AcGeLineSeg2d::isValid() const
{
    return std::isfinite(m_base.x) && std::isfinite(m_base.y) && std::isfinite(m_span.x) &&
           std::isfinite(m_span.y) && std::isfinite(m_lower) && std::isfinite(m_upper);
}

void AcGeLineSeg2d::evalLocal(double t, AcGeVector2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const
{
    p = m_span * t;
    if (d1)
        *d1 = m_span;
    if (d2)
        *d2 = AcGeVector2d();
}

double AcGeLineSeg2d::length(double from, double to, double) const { return std::fabs(to - from) * m_span.length(); }

double AcGeLineSeg2d::paramAtLength(double datum, double len, Adesk::Boolean forward, double) const
{
    double sp = m_span.length();
    // Written as negated comparisons so that NaN also returns datum; a zero span would otherwise
    // divide by zero.
    if (!(len > 0.0) || !(sp > 0.0))
        return datum;
    double t = datum + (forward ? len : -len) / sp;
    // Stops at the interval end ahead, but does not pull back a datum already past it. On [0, 1]
    // with a span of length 10, moving forward 5 from 0.8 gives 1.3, cut to 1, while from 1.2 the
    // result stays 1.2.
    return forward ? std::fmin(t, std::fmax(datum, m_upper)) : std::fmax(t, std::fmin(datum, m_lower));
}

double AcGeLineSeg2d::closestParam(const AcGeVector2d& q) const
{
    double l2 = m_span.lengthSqrd();
    if (!(l2 > 0.0))
        return m_lower;
    // Projects q onto the span: for span (4, 0) and q (3, 5) this is 12 / 16 = 0.75.
    double t = q.dotProduct(m_span) / l2;
    return std::isnan(t) ? m_lower : std::clamp(t, m_lower, m_upper);
}
