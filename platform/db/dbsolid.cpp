/*
 * Holds the four-cornered fill shared by AcDbSolid and AcDbTrace, which are registered at the end
 * as creatable classes over it. The setters and transformBy test their input before they call
 * assertWriteEnabled, so a refused value leaves the corners, thickness and normal as they were.
 * The corners are stored in world coordinates, and the normal is kept at unit length because the
 * extents and the thickness are measured along it.
 */
#include "db/dbsolid.h"

#include "db/curvegeom.h"
#include "db/dbmisc.h"

#include <cmath>

namespace cadhost {
namespace db {

DB_RX_DEFINE(FilledQuad, AcDbEntity)

namespace {

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

FilledQuad::FilledQuad(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
    : m_points{p0, p1, p2, p3}
{
}

Acad::ErrorStatus FilledQuad::getPointAt(Adesk::UInt16 index, AcGePoint3d& point) const
{
    if (index > 3)
        return Acad::eInvalidIndex;
    point = m_points[index];
    return Acad::eOk;
}

Acad::ErrorStatus FilledQuad::setPointAt(Adesk::UInt16 index, const AcGePoint3d& point)
{
    if (index > 3)
        return Acad::eInvalidIndex;
    if (!Finite(point))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_points[index] = point;
    return Acad::eOk;
}

Acad::ErrorStatus FilledQuad::setThickness(double thickness)
{
    if (!std::isfinite(thickness))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_thickness = thickness;
    return Acad::eOk;
}

Acad::ErrorStatus FilledQuad::setNormal(const AcGeVector3d& n)
{
    AcGeVector3d unit;
    if (!UnitNormal(n, unit))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_normal = unit;
    return Acad::eOk;
}

Acad::ErrorStatus FilledQuad::transformBy(const AcGeMatrix3d& xform)
{
    const PlaneFrame frame = PlaneFrame::ocs(m_normal);
    const AcGeVector3d x = xform.apply(frame.xAxis), y = xform.apply(frame.yAxis), cross = x.crossProduct(y);
    const double area = cross.length();
    AcGePoint3d points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = xform.apply(m_points[i]);
    // The mapped axes must still span a plane. Their area is compared with the product of their
    // lengths, so the test depends on the angle between them and not on the scale. The negated
    // comparison also refuses NaN and an axis shrunk to nothing.
    if (!std::isfinite(area) || !(area > 1e-12 * x.length() * y.length()) || !Finite(points[0]) || !Finite(points[1]) || !Finite(points[2]) ||
        !Finite(points[3]))
        return Acad::eCannotScaleNonUniformly;
    const AcGeVector3d normal = cross / area;
    assertWriteEnabled();
    for (int i = 0; i < 4; ++i)
        m_points[i] = points[i];
    // Rounding alone changes neither (a solid only moved keeps them bit for bit).
    const double stretch = xform.apply(m_normal).dotProduct(normal);
    // The old normal must still be in place when stretch is taken. Scaling by 2 gives a stretch of
    // 2, so a thickness of 3 becomes 6; a mirror in the quad's own plane gives -1 and turns the
    // extrusion over.
    if (std::fabs(stretch - 1.0) > 1e-14)
        m_thickness *= stretch;
    if (!normal.isEqualTo(m_normal, AcGeTol(1e-14, 1e-14)))
        m_normal = normal;
    return Acad::eOk;
}

Acad::ErrorStatus FilledQuad::getGeomExtents(AcDbExtents& extents) const
{
    extents = AcDbExtents();
    for (const AcGePoint3d& p : m_points) {
        extents.addPoint(p);
        extents.addPoint(p + m_normal * m_thickness);
    }
    return Acad::eOk;
}

}  // namespace db
}  // namespace cadhost

DB_RX_DEFINE_CREATABLE(AcDbSolid, cadhost::db::FilledQuad)
DB_RX_DEFINE_CREATABLE(AcDbTrace, cadhost::db::FilledQuad)
