/*
 * Answers curve queries on an old-style 2D polyline by building a temporary lightweight polyline
 * from the stored vertices, elevation, normal and closed flag, and asking that. Edits go straight
 * to the members, so the next query sees them without any cache to refresh. Operations that yield
 * geometry run on the temporary and then carry the result back: a transform is copied into the
 * vertices, and split pieces are rebuilt as 2D polylines. Vertex x and y lie in the coordinate
 * system of the normal; the height comes from the elevation member, not from a vertex's z.
 */
#include "db/dbpoly.h"

#include "db/curvegeom.h"
#include "ge/geplane.h"

#include <cmath>
#include <memory>

DB_RX_DEFINE_CREATABLE(AcDb2dPolyline, AcDbCurve)

AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation, bool closed,
                               double defStartWidth, double defEndWidth, const AcGeDoubleArray* bulges)
    : m_type(type), m_elevation(elevation), m_defStart(defStartWidth), m_defEnd(defEndWidth), m_closed(closed)
{
    for (int i = 0; i < vertices.length(); ++i) {
        // A null or short bulge array leaves the remaining vertices with bulge 0, that is straight
        // segments: with 4 vertices and 2 bulges, vertices 2 and 3 get 0.
        const double bulge = bulges && i < bulges->length() ? (*bulges)[i] : 0.0;
        m_verts.emplace_back(vertices[i], bulge, defStartWidth, defEndWidth);
    }
}

// Built afresh for each query: the vertices are few and the copy keeps one
// source of truth for the segment geometry.
AcDbPolyline AcDb2dPolyline::lightweight() const
{
    AcDbPolyline pl(numVerts());
    for (unsigned int i = 0; i < numVerts(); ++i) {
        const AcDb2dVertex& v = m_verts[i];
        // Only x and y are passed on, so a vertex whose z differs from the elevation still lands
        // in the common plane.
        pl.addVertexAt(i, AcGePoint2d(v.position().x, v.position().y), v.bulge(), v.startWidth(), v.endWidth());
    }
    pl.setElevation(m_elevation);
    pl.setNormal(m_normal);
    pl.setClosed(m_closed);
    return pl;
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(const AcDb2dVertex& vertex)
{
    assertWriteEnabled();
    m_verts.push_back(vertex);
    return Acad::eOk;
}

// The pointer goes straight into the vertex vector, so a later appendVertex can leave it dangling.
const AcDb2dVertex* AcDb2dPolyline::vertexAt(unsigned int index) const
{
    return index < m_verts.size() ? &m_verts[index] : nullptr;
}

// Copies position, bulge and both widths into the stored vertex and leaves anything else it holds
// as it was. A bad index returns before the write check.
Acad::ErrorStatus AcDb2dPolyline::setVertexAt(unsigned int index, const AcDb2dVertex& vertex)
{
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    AcDb2dVertex& v = m_verts[index];
    v.setPosition(vertex.position());
    v.setBulge(vertex.bulge());
    v.setStartWidth(vertex.startWidth());
    v.setEndWidth(vertex.endWidth());
    return Acad::eOk;
}

AcGePoint3d AcDb2dPolyline::vertexPosition(const AcDb2dVertex& vertex) const
{
    // Uses the same normal and elevation as the curve queries and ignores the vertex's z. The
    // vertex passed in need not belong to this polyline.
    return cadhost::db::PlaneFrame::ocs(m_normal, m_elevation)
        .toWorld(AcGePoint2d(vertex.position().x, vertex.position().y));
}

Acad::ErrorStatus AcDb2dPolyline::getPointAt(unsigned int index, AcGePoint3d& pt) const
{
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    pt = vertexPosition(m_verts[index]);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setElevation(double elevation)
{
    // Infinities and NaN are refused, since this one value places every vertex in world space. The
    // z stored in the vertices is left alone.
    if (!std::isfinite(elevation))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_elevation = elevation;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setNormal(const AcGeVector3d& normal)
{
    // A zero vector defines no plane, so it is refused before the member changes.
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_normal = cadhost::db::SafeNormal(normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::makeClosed()
{
    assertWriteEnabled();
    // Adds no vertex: the flag alone makes the last vertex's bulge and widths describe a segment
    // back to the first.
    m_closed = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::makeOpen()
{
    assertWriteEnabled();
    m_closed = false;
    return Acad::eOk;
}

// Each of these forwards to a temporary that dies at the end of the statement. That works because
// results come back through the caller's reference arguments and not as pointers into the
// temporary. Status codes, including those for an empty polyline, pass through unchanged.
Acad::ErrorStatus AcDb2dPolyline::getStartParam(double& param) const { return lightweight().getStartParam(param); }
Acad::ErrorStatus AcDb2dPolyline::getEndParam(double& param) const { return lightweight().getEndParam(param); }
Acad::ErrorStatus AcDb2dPolyline::getStartPoint(AcGePoint3d& point) const { return lightweight().getStartPoint(point); }
Acad::ErrorStatus AcDb2dPolyline::getEndPoint(AcGePoint3d& point) const { return lightweight().getEndPoint(point); }
Acad::ErrorStatus AcDb2dPolyline::getPointAtParam(double param, AcGePoint3d& point) const { return lightweight().getPointAtParam(param, point); }
Acad::ErrorStatus AcDb2dPolyline::getParamAtPoint(const AcGePoint3d& point, double& param) const { return lightweight().getParamAtPoint(point, param); }
Acad::ErrorStatus AcDb2dPolyline::getDistAtParam(double param, double& dist) const { return lightweight().getDistAtParam(param, dist); }
Acad::ErrorStatus AcDb2dPolyline::getParamAtDist(double dist, double& param) const { return lightweight().getParamAtDist(dist, param); }
Acad::ErrorStatus AcDb2dPolyline::getFirstDeriv(double param, AcGeVector3d& deriv) const { return lightweight().getFirstDeriv(param, deriv); }
Acad::ErrorStatus AcDb2dPolyline::getArea(double& area) const { return lightweight().getArea(area); }
Acad::ErrorStatus AcDb2dPolyline::getGeomExtents(AcDbExtents& extents) const { return lightweight().getGeomExtents(extents); }
Acad::ErrorStatus AcDb2dPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const { return lightweight().getPlane(plane, planarity); }

Acad::ErrorStatus AcDb2dPolyline::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend) const
{
    return lightweight().getClosestPointTo(given, closest, extend);
}

Acad::ErrorStatus AcDb2dPolyline::explode(AcDbVoidPtrArray& entitySet) const
{
    // Collected apart from the caller's array, so that only the new entities take this polyline's
    // properties and entries already in the array stay untouched.
    AcDbVoidPtrArray pieces;
    Acad::ErrorStatus es = lightweight().explode(pieces);
    for (void* p : pieces) {
        static_cast<AcDbEntity*>(p)->setPropertiesFrom(this);
        entitySet.append(p);
    }
    return es;
}

Acad::ErrorStatus AcDb2dPolyline::transformBy(const AcGeMatrix3d& xform)
{
    // The transform is tried on the copy first, so if it is refused this polyline keeps its old
    // vertices, elevation and normal.
    AcDbPolyline pl = lightweight();
    Acad::ErrorStatus es = pl.transformBy(xform);
    if (es != Acad::eOk)
        return es;
    assertWriteEnabled();
    for (unsigned int i = 0; i < numVerts(); ++i) {
        AcGePoint2d p;
        double sw = 0, ew = 0;
        pl.getPointAt(i, p);
        pl.getWidthsAt(i, sw, ew);
        AcDb2dVertex& v = m_verts[i];
        // Vertices, elevation and normal must change together: the new x and y are measured in the
        // system of the new normal. The z is kept equal to the new elevation.
        v.setPosition(AcGePoint3d(p.x, p.y, pl.elevation()));
        v.setStartWidth(sw);
        v.setEndWidth(ew);
    }
    m_elevation = pl.elevation();
    m_normal = pl.normal();
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const
{
    AcDbVoidPtrArray flat;
    const Acad::ErrorStatus es = lightweight().getSplitCurves(params, flat);
    for (void* p : flat) {
        // Takes ownership of the lightweight piece, so it is freed on every pass, including the
        // ones skipped after an error.
        std::unique_ptr<AcDbPolyline> pl(static_cast<AcDbPolyline*>(p));
        if (es != Acad::eOk)
            continue;
        // Pieces are created open even when this polyline is closed, and with no vertices, because
        // the constructor would give every vertex the default widths. The loop below adds them
        // with the cut bulges and interpolated widths.
        auto* piece = new AcDb2dPolyline(m_type, AcGePoint3dArray(), m_elevation, false, m_defStart, m_defEnd);
        piece->m_normal = m_normal;
        piece->setPropertiesFrom(this);
        for (unsigned int i = 0; i < pl->numVerts(); ++i) {
            AcGePoint2d pt;
            double bulge = 0, sw = 0, ew = 0;
            pl->getPointAt(i, pt);
            pl->getBulgeAt(i, bulge);
            pl->getWidthsAt(i, sw, ew);
            piece->m_verts.emplace_back(AcGePoint3d(pt.x, pt.y, m_elevation), bulge, sw, ew);
        }
        curveSegments.append(piece);
    }
    return es;
}

Acad::ErrorStatus AcDb2dPolyline::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    projected = nullptr;
    // Only a parallel plane keeps the result a 2D polyline. A tilted plane, or an empty polyline,
    // takes its result and status from the lightweight one.
    if (!plane.normal().isParallelTo(m_normal) || m_verts.empty()) {
        const Acad::ErrorStatus es = lightweight().getOrthoProjectedCurve(plane, projected);
        if (projected)
            static_cast<AcDbEntity*>(projected)->setPropertiesFrom(this);
        return es;
    }
    // The plane's point nearest the origin, measured along this polyline's normal, is the new
    // elevation. For normal (0,0,1) and a plane through (0,0,5) it is 5, whichever way the plane's
    // own normal points.
    const double elevation = plane.closestPointTo(AcGePoint3d::kOrigin).asVector().dotProduct(m_normal);
    if (!std::isfinite(elevation))
        return Acad::eInvalidInput;
    auto* pl = static_cast<AcDb2dPolyline*>(clone());
    pl->m_elevation = elevation;
    // The clone's vertices still carry the old z, so each is brought to the new elevation while x
    // and y stay.
    for (AcDb2dVertex& v : pl->m_verts)
        v.setPosition(AcGePoint3d(v.position().x, v.position().y, elevation));
    projected = pl;
    return Acad::eOk;
}
