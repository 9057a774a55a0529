// transformBy of the spatial curves.
#include <cmath>

#include "ge/gecurv3d.h"
#include "ge/genurb3d.h"
#include "ge/getransform.h"

Adesk::Boolean AcGeLinearEnt3d::transformBy(const AcGeMatrix3d& m)
{
    if (!AcGeXform::isFinite(m, 4))
        return false;
    m_base = m.apply(m_base);
    m_dir = m.apply(m_dir);
    return true;
}

Adesk::Boolean AcGeCircArc3d::transformBy(const AcGeMatrix3d& m)
{
    AcGeVector3d u = m.apply(m_ref), v = m.apply(m_normal.crossProduct(m_ref));
    if (!AcGeXform::isFinite(m, 4) || !AcGeXform::isSimilar(u, v))
        return false;
    m_center = m.apply(m_center);
    m_radius *= u.length();
    m_ref = u.normal();
    // The images of ref and its quarter turn fix the sense, so a mirror keeps the parameter.
    m_normal = u.crossProduct(v).normal();
    return true;
}

Adesk::Boolean AcGeEllipArc3d::transformBy(const AcGeMatrix3d& m)
{
    AcGeVector3d u = m.apply(m_major * m_a), v = m.apply(m_minor * m_b);
    if (!AcGeXform::isFinite(m, 4) || !(u.crossProduct(v).length() > 1e-12 * u.length() * v.length()))
        return false;
    m_center = m.apply(m_center);
    AcGeXform::setEllipse(u, v, m_major, m_minor, m_a, m_b, m_lower, m_upper);
    return true;
}

Adesk::Boolean AcGeNurbCurve3d::transformBy(const AcGeMatrix3d& m)
{
    if (!AcGeXform::isFinite(m, 4))
        return false;
    // Homogeneous points are relative to the anchor, so only the linear part acts on them.
    m_anchor = m.apply(m_anchor);
    for (size_t i = 0; i + 3 < m_data.cw.size(); i += 4) {
        double* c = &m_data.cw[i];
        AcGeVector3d v = m.apply(AcGeVector3d(c[0], c[1], c[2]));
        c[0] = v.x;
        c[1] = v.y;
        c[2] = v.z;
    }
    if (m_data.valid)
        AcGeNurbs::validate(m_data);
    return true;
}
