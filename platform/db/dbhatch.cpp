/*
 * Stores two planar kinds of entity and maps them to world coordinates. A hatch keeps its loops as
 * 2D vertices and bulges in the plane given by its normal and elevation, and PlaneFrame converts
 * between that plane and the world for transforms and extents. A wipeout keeps an origin, two edge
 * vectors and a 2D clip boundary, which getVertices turns into the closed world outline that its
 * extents are built from. Several wipeout calls consult ShouldFail first, so a test can force them
 * to fail before anything is changed.
 */
#include "db/dbhatch.h"

#include "base/text.h"
#include "db/curvegeom.h"
#include "db/dbfailure.h"
#include "db/dbwipeout.h"
#include "db/dbxformcheck.h"
#include "ge/geplane.h"

#include <cmath>

using cadhost::db::PlaneFrame;

DB_RX_DEFINE_CREATABLE(AcDbHatch, AcDbEntity)
DB_RX_DEFINE_CREATABLE(AcDbWipeout, AcDbEntity)

// ---- hatch

Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& n)
{
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_normal = cadhost::db::SafeNormal(n);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setElevation(double e)
{
    assertWriteEnabled();
    m_elevation = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setAssociative(bool a)
{
    assertWriteEnabled();
    m_associative = a;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const ACHAR* name)
{
    if (!name || !*name)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_patternType = type;
    m_patternName = name;
    // A changed pattern makes the earlier evaluation stale until evaluateHatch runs again.
    m_evaluated = false;
    return Acad::eOk;
}

bool AcDbHatch::isSolidFill() const
{
    return m_patternType == kPreDefined && cadhost::EqualNoCase(m_patternName, L"SOLID");
}

Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style)
{
    assertWriteEnabled();
    m_style = style;
    return Acad::eOk;
}

// Bulges are given either for every vertex or not at all. Two vertices are enough because curved
// sides can enclose an area: two bulges of 1 make a full circle.
Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                        const AcGeDoubleArray& bulges)
{
    if (vertices.length() < 2 || (!bulges.isEmpty() && bulges.length() != vertices.length()))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    Loop loop;
    loop.type = loopType | kPolyline;
    loop.vertices.assign(vertices.begin(), vertices.end());
    loop.bulges.assign(bulges.begin(), bulges.end());
    // Pads an omitted bulge list with zeros, meaning straight sides, so that getGeomExtents can
    // index bulges by vertex number.
    loop.bulges.resize(loop.vertices.size(), 0.0);
    m_loops.push_back(loop);
    m_evaluated = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int index, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                       AcGeDoubleArray& bulges) const
{
    if (index < 0 || index >= numLoops())
        return Acad::eInvalidIndex;
    const Loop& l = m_loops[static_cast<size_t>(index)];
    loopType = l.type;
    vertices.removeAll();
    bulges.removeAll();
    for (const AcGePoint2d& p : l.vertices)
        vertices.append(p);
    for (double b : l.bulges)
        bulges.append(b);
    return Acad::eOk;
}

Adesk::Int32 AcDbHatch::loopTypeAt(int index) const
{
    return index >= 0 && index < numLoops() ? m_loops[static_cast<size_t>(index)].type : kDefault;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int index)
{
    if (index < 0 || index >= numLoops())
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    m_loops.erase(m_loops.begin() + index);
    return Acad::eOk;
}

// No fill lines are computed; having at least one loop is the only condition for marking the hatch
// evaluated.
Acad::ErrorStatus AcDbHatch::evaluateHatch(bool)
{
    if (m_loops.empty())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_evaluated = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& xform)
{
    // Only the hatch's own plane must keep its shape (a block scaled 1.5, 1.5, 1).
    double scale = 0.0;
    if (!cadhost::db::IsSimilarityInPlane(xform, m_normal, scale))
        return Acad::eCannotScaleNonUniformly;
    const PlaneFrame f = PlaneFrame::ocs(m_normal, m_elevation);
    // The normal is rebuilt from the mapped plane axes, so a mirror turns it over: with x negated
    // and normal Z, (-1,0,0) x (0,1,0) gives (0,0,-1). Seen from that side the loops keep their
    // turning sense, which is why the bulges need no change.
    const AcGeVector3d n = xform.apply(f.xAxis).crossProduct(xform.apply(f.yAxis)).normal();
    // Elevation is the plane's distance from the world origin along the normal. A hatch at
    // elevation 5 with normal Z, moved up by 3, gets 8.
    const PlaneFrame nf = PlaneFrame::ocs(n, xform.apply(f.origin).asVector().dotProduct(n));
    assertWriteEnabled();
    for (Loop& l : m_loops)
        for (AcGePoint2d& p : l.vertices)
            p = nf.toPlane(xform.apply(f.toWorld(p)));
    m_normal = n;
    m_elevation = nf.origin.asVector().dotProduct(n);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const
{
    const PlaneFrame f = PlaneFrame::ocs(m_normal, m_elevation);
    extents = AcDbExtents();
    for (const Loop& l : m_loops)
        for (size_t i = 0; i < l.vertices.size(); ++i) {
            // The modulo pairs the last vertex with the first, so the closing side is measured
            // too.
            const AcGePoint2d a = l.vertices[i], b = l.vertices[(i + 1) % l.vertices.size()];
            extents.addPoint(f.toWorld(a));
            const double bulge = l.bulges[i];
            if (bulge != 0.0) {
                // The arc's top point bounds the bulge side well enough for a box.
                const AcGeVector2d chord = b - a;
                // Has the chord's length, so half of it times the bulge is the arc's height. From
                // (0,0) to (2,0) with bulge 1, right is (0,-2) and the added point is (1,-1), the
                // bottom of the half circle.
                const AcGeVector2d right(chord.y, -chord.x);
                extents.addPoint(f.toWorld(a + chord * 0.5 + right * (0.5 * bulge)));
            }
        }
    // Without loops no point was added and the box is still invalid.
    return extents.isValid() ? Acad::eOk : Acad::eInvalidExtents;
}

Acad::ErrorStatus AcDbHatch::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    const PlaneFrame f = PlaneFrame::ocs(m_normal, m_elevation);
    plane.set(f.origin, f.normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

// ---- wipeout

Acad::ErrorStatus AcDbWipeout::createImageDefinition()
{
    return cadhost::db::ShouldFail(cadhost::db::Failure::WipeoutImageDefinition) ? Acad::eNotApplicable : Acad::eOk;
}

Acad::ErrorStatus AcDbWipeout::setDatabaseDefaults()
{
    if (cadhost::db::ShouldFail(cadhost::db::Failure::WipeoutDefaults))
        return Acad::eNoDatabase;
    return AcDbEntity::setDatabaseDefaults();
}

bool AcDbWipeout::setOrientation(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v)
{
    if (cadhost::db::ShouldFail(cadhost::db::Failure::WipeoutOrientation))
        return false;
    // The vectors must span a plane, since getPlane takes its normal from their cross product. A
    // refusal leaves the old orientation in place.
    if (u.isZeroLength() || v.isZeroLength() || u.isParallelTo(v))
        return false;
    assertWriteEnabled();
    m_origin = origin;
    m_u = u;
    m_v = v;
    return true;
}

void AcDbWipeout::getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const
{
    origin = m_origin;
    u = m_u;
    v = m_v;
}

Acad::ErrorStatus AcDbWipeout::setClipBoundary(AcDb::ClipBoundaryType type, const AcGePoint2dArray& points)
{
    if (cadhost::db::ShouldFail(cadhost::db::Failure::WipeoutClipBoundary))
        return Acad::eInvalidInput;
    // A repeated closing point is not counted as a corner: {a, b, c, a} has three and passes,
    // while {a, b, a} has two and is refused as a polygon. A rectangle is given by exactly two
    // opposite corners.
    int distinct = points.length();
    if (distinct > 1 && points.first().isEqualTo(points.last()))
        --distinct;
    if ((type == AcDb::kPoly && distinct < 3) || (type == AcDb::kRect && points.length() != 2) ||
        type == AcDb::kInvalid)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_type = type;
    m_boundary = points;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbWipeout::getVertices(AcGePoint3dArray& vertices) const
{
    vertices.removeAll();
    if (m_type == AcDb::kInvalid)
        return Acad::eInvalidInput;
    // Boundary coordinates are centred on the frame with y running downwards, so -0.5 to 0.5
    // covers it: (-0.5, 0.5) maps to the origin and (0.5, -0.5) to origin + u + v.
    auto toWorld = [this](const AcGePoint2d& p) { return m_origin + m_u * (p.x + 0.5) + m_v * (0.5 - p.y); };
    if (m_type == AcDb::kRect) {
        const AcGePoint2d a = m_boundary[0], b = m_boundary[1];
        // Two corners become a closed outline of five points. For (-0.5, -0.5) and (0.5, 0.5)
        // these are origin + v, origin + u + v, origin + u, origin and origin + v again.
        for (const AcGePoint2d& p : {a, AcGePoint2d(b.x, a.y), b, AcGePoint2d(a.x, b.y), a})
            vertices.append(toWorld(p));
        return Acad::eOk;
    }
    for (const AcGePoint2d& p : m_boundary)
        vertices.append(toWorld(p));
    // Closes the outline only when the boundary does not already do so; three open corners and the
    // same three with the first repeated both give four points.
    if (!m_boundary.first().isEqualTo(m_boundary.last()))
        vertices.append(toWorld(m_boundary.first()));
    return Acad::eOk;
}

// The boundary is relative to u and v, so it follows them unchanged. Uneven scales therefore need
// no refusal here, unlike for a hatch.
Acad::ErrorStatus AcDbWipeout::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    m_origin = xform.apply(m_origin);
    m_u = xform.apply(m_u);
    m_v = xform.apply(m_v);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbWipeout::getGeomExtents(AcDbExtents& extents) const
{
    AcGePoint3dArray pts;
    // Checked before the box is reset, so on failure the caller's extents stay as they were.
    if (getVertices(pts) != Acad::eOk)
        return Acad::eInvalidExtents;
    extents = AcDbExtents();
    for (const AcGePoint3d& p : pts)
        extents.addPoint(p);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbWipeout::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    // The normal follows the order of u and v; swapping them would turn it over.
    plane.set(m_origin, m_u.crossProduct(m_v).normal());
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}
