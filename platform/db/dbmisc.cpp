/*
 * Points and text-like entities: checked setters, transforms and approximate extents. Text keeps
 * its placement as position, normal and a rotation measured in the frame that PlaneFrame::ocs
 * derives from the normal. AxesOf turns these into world directions, which the transforms and
 * extents work from. AcDbText and AcDbMText share mapFrame, which differs for them in whether
 * width factor and slant take part.
 */
#include "db/dbmisc.h"

#include "db/curvegeom.h"

#include <algorithm>
#include <cmath>

namespace {

// The steepest slant the host takes: 85 degrees.
constexpr double kMaxOblique = 85.0 * 3.14159265358979323846 / 180.0;

}  // namespace

// The second name is the parent class: multiline text and dimensions derive from AcDbText, so code
// that handles AcDbText by kind meets them too.
DB_RX_DEFINE_CREATABLE(AcDbPoint, AcDbEntity)
DB_RX_DEFINE_CREATABLE(AcDbText, AcDbEntity)
DB_RX_DEFINE_CREATABLE(AcDbMText, AcDbText)
DB_RX_DEFINE_CREATABLE(AcDbDimension, AcDbText)

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& n)
{
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_normal = cadhost::db::SafeNormal(n);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    m_position = xform.apply(m_position);
    m_normal = cadhost::db::SafeNormal(xform.apply(m_normal));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const
{
    // A box of zero size, both corners being the position.
    extents = AcDbExtents(m_position, m_position);
    return Acad::eOk;
}

AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, double height)
    : m_position(position), m_text(text ? text : L""), m_height(height)
{
}

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text)
{
    assertWriteEnabled();
    m_text = text ? text : L"";
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setHeight(double height)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative heights.
    if (!(height > 0.0) || !std::isfinite(height))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_height = height;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setRotation(double rotation)
{
    if (!std::isfinite(rotation))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_rotation = rotation;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& n)
{
    AcGeVector3d unit;
    if (!cadhost::db::UnitNormal(n, unit))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // The rotation keeps its number but is now measured in the new normal's frame, so the baseline
    // may turn in world space.
    m_normal = unit;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setWidthFactor(double factor)
{
    if (!(factor > 0.0) || !std::isfinite(factor))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_widthFactor = factor;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setOblique(double angle)
{
    // NaN fails the comparison too and is refused. The limit keeps the tangent used by mapFrame
    // and the extents finite.
    if (!(std::fabs(angle) <= kMaxOblique))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_oblique = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform) { return mapFrame(xform, true); }

// The character box (one height up, one width factor along) is mapped and
// read back as height, rotation, normal and, when shaped, width and slant.
Acad::ErrorStatus AcDbText::mapFrame(const AcGeMatrix3d& xform, bool shaped)
{
    const cadhost::db::TextAxes axes = cadhost::db::AxesOf(*this);
    const double slant = shaped ? std::tan(m_oblique) : 0.0;
    // u is the baseline side of the box and w its slanted upright. Stretching x by 2 on plain
    // unrotated text gives u = (2,0,0) and w = (0,1,0): the height stays and the width factor
    // doubles.
    const AcGeVector3d u = xform.apply(axes.along * (shaped ? m_widthFactor : 1.0));
    const AcGeVector3d w = xform.apply(axes.up + axes.along * slant);
    const AcGeVector3d cross = u.crossProduct(w);
    const double lu = u.length(), area = cross.length();
    // The area shrinks towards zero when the map flattens the box or makes its sides parallel. The
    // relative test works at every scale and also stops a zero lu before the divisions below.
    if (!std::isfinite(area) || !(area > 1e-12 * lu * w.length()))
        return Acad::eCannotScaleNonUniformly;
    const AcGeVector3d along = u / lu, normal = cross / area;
    // The part of w square to the new baseline, which is the height ratio, because the box was one
    // height tall. With u and w not parallel it is positive, even for a mirror, since the normal
    // turns over with them.
    const double up = w.dotProduct(normal.crossProduct(along));
    const AcGePoint3d position = xform.apply(m_position);
    const double oblique = std::atan(w.dotProduct(along) / up);
    // A shear of x by y gives w = (1,1,0) and a slant of 45 degrees, which passes. Both refusals
    // come before the first write, so a refused map leaves the text unchanged.
    if (shaped && !(std::fabs(oblique) <= kMaxOblique))
        return Acad::eCannotScaleNonUniformly;
    assertWriteEnabled();
    m_position = position;
    // Rounding alone neither turns the text nor changes its size or shape
    // (a text only moved keeps every value bit for bit).
    const AcGeTol same(1e-14, 1e-14);
    // Normal and rotation are replaced together, as the angle means nothing without the frame it
    // was measured in.
    if (!along.isEqualTo(axes.along, same) || !normal.isEqualTo(m_normal, same)) {
        m_normal = normal;
        m_rotation = cadhost::db::AngleInFrame(cadhost::db::PlaneFrame::ocs(normal), along);
    }
    if (std::fabs(up - 1.0) > 1e-14)
        m_height *= up;
    // Divided by the height ratio because the width factor is relative to the height: scaling
    // evenly by 3 gives 3 / 3 and leaves it alone.
    if (shaped && std::fabs(lu / up - m_widthFactor) > 1e-12 * m_widthFactor)
        m_widthFactor = lu / up;
    if (shaped && std::fabs(oblique - m_oblique) > 1e-12)
        m_oblique = oblique;
    return Acad::eOk;
}

// A box as tall as the text and, roughly, as wide as its characters.
Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const
{
    const cadhost::db::TextAxes axes = cadhost::db::AxesOf(*this);
    // Counts 0.6 of the height per character: five characters at height 2 and width factor 1 come
    // to 6.
    const AcGeVector3d along = axes.along * (0.6 * m_height * m_widthFactor * static_cast<double>(m_text.size()));
    const AcGeVector3d up = (axes.up + axes.along * std::tan(m_oblique)) * m_height;
    extents = AcDbExtents();
    // Taking four corners of the slanted box lets the extents cover rotated and tilted text as
    // well.
    for (const AcGePoint3d& p : {m_position, m_position + along, m_position + up, m_position + along + up})
        extents.addPoint(p);
    return Acad::eOk;
}

AcGeVector3d AcDbMText::direction() const { return cadhost::db::AxesOf(*this).along; }

Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& direction)
{
    const cadhost::db::PlaneFrame frame = cadhost::db::PlaneFrame::ocs(normal());
    const AcGeVector2d inPlane = frame.toPlane(direction);
    // Measured against the given vector's own length, so short directions work. A zero vector, or
    // one along the normal, leaves nothing in the plane and is refused.
    if (!std::isfinite(inPlane.length()) || !(inPlane.length() > 1e-12 * direction.length()))
        return Acad::eInvalidInput;
    return setRotation(std::atan2(inPlane.y, inPlane.x));
}

Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& xform) { return mapFrame(xform, false); }

// Lines a line and two thirds of the height apart, hanging from the position.
Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& extents) const
{
    const std::wstring text = textString();
    size_t longest = 0, lines = 0;
    // Splits at each \P and keeps the longest stretch. The break skips the increment, so lines
    // ends as the number of separators, one less than the rows.
    for (size_t start = 0;; ++lines) {
        const size_t end = text.find(L"\\P", start);
        longest = std::max(longest, (end == std::wstring::npos ? text.size() : end) - start);
        if (end == std::wstring::npos)
            break;
        start = end + 2;
    }
    const cadhost::db::TextAxes axes = cadhost::db::AxesOf(*this);
    const AcGeVector3d along = axes.along * (0.6 * height() * static_cast<double>(longest));
    // Two rows at height 3 reach 3 * (1 + 5/3) = 8 below the position; empty text still counts as
    // one row.
    const AcGeVector3d down = axes.up * (-height() * (1.0 + static_cast<double>(lines) * 5.0 / 3.0));
    const AcGePoint3d p = position();
    extents = AcDbExtents();
    for (const AcGePoint3d& corner : {p, p + along, p + down, p + along + down})
        extents.addPoint(corner);
    return Acad::eOk;
}

namespace cadhost {
namespace db {

// Both vectors have unit length, so callers scale them by height and width themselves. With a z
// normal and x and y as frame axes, a quarter turn gives along (0,1,0) and up (-1,0,0).
TextAxes AxesOf(const AcDbText& text)
{
    const PlaneFrame frame = PlaneFrame::ocs(text.normal());
    const double r = text.rotation();
    TextAxes axes;
    axes.along = frame.xAxis * std::cos(r) + frame.yAxis * std::sin(r);
    axes.up = frame.normal.crossProduct(axes.along);
    return axes;
}

bool UnitNormal(const AcGeVector3d& n, AcGeVector3d& unit)
{
    const double length = n.length();
    // The output is left alone on failure; lengths up to 1e-12 count as zero.
    if (!std::isfinite(length) || !(length > 1e-12))
        return false;
    unit = n / length;
    return true;
}

}  // namespace db
}  // namespace cadhost
