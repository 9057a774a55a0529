/*
 * Geometry of a straight segment, held as two end points, with the length worked out afresh
 * whenever it is needed. Parameter and distance from the start are the same number, so converting
 * between them is a range check and a clamp. getPointAtParam is the shared step: getParamAtPoint
 * uses it to test its answer, and getSplitCurves to place the ends of its pieces. Methods that
 * change the line call assertWriteEnabled before they touch a field.
 */
#include "db/dbline.h"

#include "db/curvegeom.h"
#include "ge/geplane.h"

#include <algorithm>
#include <cmath>
#include <vector>

DB_RX_DEFINE_CREATABLE(AcDbLine, AcDbCurve)

AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end) {}

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p)
{
    assertWriteEnabled();
    m_start = p;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p)
{
    assertWriteEnabled();
    m_end = p;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& n)
{
    // Refused before the write check, so a zero vector leaves the line untouched.
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_normal = cadhost::db::SafeNormal(n);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setThickness(double t)
{
    assertWriteEnabled();
    m_thickness = t;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getStartParam(double& param) const
{
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndParam(double& param) const
{
    param = length();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getStartPoint(AcGePoint3d& point) const
{
    point = m_start;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndPoint(AcGePoint3d& point) const
{
    point = m_end;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getPointAtParam(double param, AcGePoint3d& point) const
{
    const double len = length();
    const double slack = 1e-10 * std::max(1.0, len);
    if (param < -slack || param > len + slack)
        return Acad::eInvalidInput;
    if (param == len) {
        point = m_end;  // exactly the end, not the end up to rounding
        return Acad::eOk;
    }
    point = len > 0.0 ? m_start + (m_end - m_start) * (param / len) : m_start;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    const double len = length();
    const AcGeVector3d d = m_end - m_start;
    // The dot product divided by the length is the distance along the line. From (0,0,0) to
    // (10,0,0), the point (3,4,0) gives 30 / 10 = 3.
    double t = len > 0.0 ? (point - m_start).dotProduct(d) / len : 0.0;
    t = std::min(std::max(t, 0.0), len);
    AcGePoint3d foot;
    getPointAtParam(t, foot);
    // The projection drops any sideways offset, and the clamp any overshoot, so the foot is
    // compared with the given point to refuse points off the segment. The parameter is written
    // only after this test.
    if (foot.distanceTo(point) > cadhost::db::PointTolerance(point))
        return Acad::eInvalidInput;
    param = t;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getDistAtParam(double param, double& dist) const
{
    const double len = length();
    if (param < -1e-10 * std::max(1.0, len) || param > len * (1 + 1e-12) + 1e-12)
        return Acad::eInvalidInput;
    dist = std::min(std::max(param, 0.0), len);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getParamAtDist(double dist, double& param) const
{
    const double len = length();
    // A negative distance is refused without slack, unlike in getDistAtParam; only the far end
    // allows for rounding.
    if (dist < 0.0 || dist > len * (1 + 1e-12) + 1e-12)
        return Acad::eInvalidInput;
    param = std::min(dist, len);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getFirstDeriv(double, AcGeVector3d& deriv) const
{
    const double len = length();
    // The parameter is a distance, so the derivative is a unit vector and the same along the whole
    // line.
    deriv = len > 0.0 ? (m_end - m_start) / len : AcGeVector3d();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend) const
{
    const double len = length();
    // A line without length has no direction to divide out; its start is the nearest point even
    // with extend set.
    if (len == 0.0) {
        closest = m_start;
        return Acad::eOk;
    }
    const AcGeVector3d dir = (m_end - m_start) / len;
    double t = (given - m_start).dotProduct(dir);
    // Without extend the foot stays on the segment; with it, t may be negative or exceed the
    // length.
    if (!extend)
        t = std::min(std::max(t, 0.0), len);
    closest = m_start + dir * t;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const
{
    const double len = length();
    std::vector<double> cuts;
    for (double p : params)
        if (p > 0.0 && p < len)
            cuts.push_back(p);
    if (cuts.empty())
        return Acad::eInvalidInput;
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    cuts.insert(cuts.begin(), 0.0);
    cuts.push_back(len);
    for (size_t i = 1; i < cuts.size(); ++i) {
        AcGePoint3d a, b;
        getPointAtParam(cuts[i - 1], a);
        getPointAtParam(cuts[i], b);
        auto* piece = new AcDbLine(a, b);
        piece->setPropertiesFrom(this);
        piece->m_normal = m_normal;
        // Pieces come out in order from start to end as raw pointers; nothing here deletes them,
        // so that falls to the receiver.
        curveSegments.append(piece);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    // Cleared first, so a failed call leaves a null pointer and not an old one.
    projected = nullptr;
    AcGePoint3dArray before, after;
    for (const AcGePoint3d& p : {m_start, m_end}) {
        before.append(p);
        after.append(plane.closestPointTo(p));
    }
    for (const AcGePoint3d& p : after)
        if (!std::isfinite(p.x + p.y + p.z))
            return Acad::eInvalidInput;
    // A line along the plane's normal would become a point.
    if (cadhost::db::ProjectionCollapses(before, after))
        return Acad::eNotApplicable;
    auto* line = new AcDbLine(after[0], after[1]);
    line->setPropertiesFrom(this);
    line->m_normal = cadhost::db::SafeNormal(plane.normal());
    projected = line;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::reverseCurve()
{
    assertWriteEnabled();
    std::swap(m_start, m_end);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    m_start = xform.apply(m_start);
    m_end = xform.apply(m_end);
    m_normal = cadhost::db::SafeNormal(xform.apply(m_normal));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getGeomExtents(AcDbExtents& extents) const
{
    extents = AcDbExtents(m_start, m_end);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    const AcGeVector3d d = m_end - m_start;
    planarity = AcDb::kLinear;
    // When the stored normal is square to the line, or the line has no length, the plane through
    // the start with that normal already holds it.
    if (d.isZeroLength() || d.isPerpendicularTo(m_normal)) {
        plane.set(m_start, m_normal);
        return Acad::eOk;
    }
    // The plane that holds the line and is closest to horizontal.
    AcGeVector3d n = d.crossProduct(AcGeVector3d::kZAxis.crossProduct(d));
    // The double cross product is the part of the z axis square to the line: a direction of
    // (1,0,1) gives (-1,0,1). It vanishes for a vertical line, where any perpendicular will do.
    if (n.isZeroLength())
        n = d.perpVector();
    n.normalize();
    if (n.z < 0)
        n.negate();
    plane.set(m_start, n);
    return Acad::eOk;
}
