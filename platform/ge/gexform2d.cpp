// transformBy of the planar curves.
#include <cmath>

#include "ge/gecirarc2d.h"
#include "ge/geelarc2d.h"
#include "ge/gelnsg2d.h"
#include "ge/genurb2d.h"
#include "ge/getransform.h"

Adesk::Boolean AcGeLineSeg2d::transformBy(const AcGeMatrix2d& m)
{
    // The matrix is checked before any member is written, so a refused transform leaves the
    // segment as it was.
    if (!AcGeXform::isFinite(m, 3))
        return false;
    m_base = m.apply(m_base);
    m_span = m.apply(m_span);
    return true;
}

Adesk::Boolean AcGeCircArc2d::transformBy(const AcGeMatrix2d& m)
{
    AcGeVector2d u = m.apply(m_ref), v = m.apply(m_ref.perpVector());
    if (!AcGeXform::isFinite(m, 3) || !AcGeXform::isSimilar(u, v))
        return false;
    m_center = m.apply(m_center);
    // Multiplying by the length of u is right only while m_ref has unit length: a scale of 2 then
    // turns radius 5 into 10. That is why u is normalised before it is stored.
    m_radius *= u.length();
    m_ref = u.normal();
    // A negative determinant means the map mirrors the plane, which reverses the sense of travel.
    if (m.det() < 0.0)
        m_clockwise = !m_clockwise;
    return true;
}

Adesk::Boolean AcGeEllipArc2d::transformBy(const AcGeMatrix2d& m)
{
    AcGeVector2d u = m.apply(m_major * m_a), v = m.apply(m_minor * m_b);
    double cross = u.x * v.y - u.y * v.x;
    // Relative to both lengths, cross is the sine of the angle between the axes. The negated
    // comparison also refuses a zero axis and NaN.
    if (!AcGeXform::isFinite(m, 3) || !(std::fabs(cross) > 1e-12 * u.length() * v.length()))
        return false;
    m_center = m.apply(m_center);
    AcGeXform::setEllipse(u, v, m_major, m_minor, m_a, m_b, m_lower, m_upper);
    return true;
}

Adesk::Boolean AcGeNurbCurve2d::transformBy(const AcGeMatrix2d& m)
{
    if (!AcGeXform::isFinite(m, 3))
        return false;
    // Homogeneous points are relative to the anchor, so only the linear part acts on them.
    m_anchor = m.apply(m_anchor);
    for (size_t i = 0; i + 2 < m_data.cw.size(); i += 3) {
        double* c = &m_data.cw[i];
        AcGeVector2d v = m.apply(AcGeVector2d(c[0], c[1]));
        c[0] = v.x;
        c[1] = v.y;
    }
    if (m_data.valid)
        AcGeNurbs::validate(m_data);
    return true;
}
