/*
 * Stores the data shared by all the dimension kinds and carries it through transformations. The
 * setters that take numbers refuse bad values before asserting write access, so a refused call
 * changes nothing. transformBy is the one place where fields depend on each other: the rotation is
 * an angle in the frame derived from the normal, so both have to be updated together.
 */
#include "db/dbdim.h"

#include "db/curvegeom.h"

#include <cmath>

namespace cadhost {
namespace db {

DB_RX_DEFINE(DimensionData, AcDbDimension)

namespace {

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

Acad::ErrorStatus DimensionData::setPoint(Point which, const AcGePoint3d& p)
{
    // Also stops a number cast to Point from indexing outside m_points.
    if (which < 0 || which >= kNumPoints)
        return Acad::eInvalidIndex;
    if (!Finite(p))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_points[which] = p;
    return Acad::eOk;
}

Acad::ErrorStatus DimensionData::setDimBlockId(AcDbObjectId block)
{
    assertWriteEnabled();
    m_block = block;
    return Acad::eOk;
}

Acad::ErrorStatus DimensionData::setDimensionStyleName(const ACHAR* name)
{
    assertWriteEnabled();
    // A null name is stored as an empty string, so dimensionStyleName never returns null.
    m_style = name ? name : L"";
    return Acad::eOk;
}

Acad::ErrorStatus DimensionData::setNormal(const AcGeVector3d& n)
{
    AcGeVector3d unit;
    // Only the unit vector is stored; input that yields none is refused.
    if (!UnitNormal(n, unit))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_normal = unit;
    return Acad::eOk;
}

Acad::ErrorStatus DimensionData::setRotation(double r)
{
    if (!std::isfinite(r))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_rotation = r;
    return Acad::eOk;
}

Acad::ErrorStatus DimensionData::setOblique(double a)
{
    if (!std::isfinite(a))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_oblique = a;
    return Acad::eOk;
}

Acad::ErrorStatus DimensionData::setLeaderLength(double l)
{
    if (!std::isfinite(l))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_leader = l;
    return Acad::eOk;
}

Acad::ErrorStatus DimensionData::useXAxis(bool x)
{
    assertWriteEnabled();
    m_xAxis = x;
    return Acad::eOk;
}

Acad::ErrorStatus DimensionData::transformBy(const AcGeMatrix3d& xform)
{
    Acad::ErrorStatus es = AcDbDimension::transformBy(xform);
    if (es != Acad::eOk)
        return es;
    // A rotated dimension measures along its angle: the angle turns with the drawing.
    const PlaneFrame frame = PlaneFrame::ocs(m_normal);
    // The measuring direction in world space, taken while m_normal is still the old one, because
    // the angle has meaning only in that frame.
    const AcGeVector3d before = frame.xAxis * std::cos(m_rotation) + frame.yAxis * std::sin(m_rotation);
    const AcGeVector3d measured = xform.apply(before);
    const AcGeVector3d normal = m_normal;
    for (AcGePoint3d& p : m_points)
        p = xform.apply(p);
    m_normal = SafeNormal(xform.apply(m_normal));
    // Only moved, it keeps its angle bit for bit.
    const AcGeTol same(1e-14, 1e-14);
    // The normal counts as well: half a turn about X leaves the direction X alone but flips normal
    // Z to -Z, whose frame has its x axis along -X, so rotation 0 must become pi. A direction
    // flattened to zero has no angle, and the old one stays.
    if (!measured.isZeroLength() && (!measured.isEqualTo(before, same) || !m_normal.isEqualTo(normal, same)))
        m_rotation = AngleInFrame(PlaneFrame::ocs(m_normal), measured);
    double scale = 1.0;
    // Under a non-uniform scale no single factor fits a length without a direction, so the leader
    // keeps its value.
    if (IsUniformScale(xform, scale))
        m_leader *= scale;
    return Acad::eOk;
}

}  // namespace db
}  // namespace cadhost

// The kinds add no fields of their own; each holds the full set, whether or not it has a use for
// all of it.
DB_RX_DEFINE_CREATABLE(AcDbRotatedDimension, cadhost::db::DimensionData)
DB_RX_DEFINE_CREATABLE(AcDbAlignedDimension, cadhost::db::DimensionData)
DB_RX_DEFINE_CREATABLE(AcDb2LineAngularDimension, cadhost::db::DimensionData)
DB_RX_DEFINE_CREATABLE(AcDbDiametricDimension, cadhost::db::DimensionData)
DB_RX_DEFINE_CREATABLE(AcDbRadialDimension, cadhost::db::DimensionData)
DB_RX_DEFINE_CREATABLE(AcDb3PointAngularDimension, cadhost::db::DimensionData)
DB_RX_DEFINE_CREATABLE(AcDbOrdinateDimension, cadhost::db::DimensionData)
