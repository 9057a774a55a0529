/*
 * Computes everything for a 3D polyline directly from its world vertices, with segment i running
 * straight from vertex i to vertex i + 1 over parameters i to i + 1. The vertex accessor wraps its
 * index, so a closed polyline's last segment ends at vertex 0 without a repeated vertex. The
 * segment count serves both as the loop bound and as the end parameter. Queries locate a segment
 * and interpolate along it; splitting, exploding and projecting create new entities that take this
 * one's properties.
 */
#include "db/dbpoly.h"

#include "db/curvegeom.h"
#include "db/dbline.h"
#include "ge/geplane.h"

#include <algorithm>
#include <cmath>

DB_RX_DEFINE_CREATABLE(AcDb3dPolyline, AcDbCurve)

AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed)
    : m_type(type), m_closed(closed)
{
    for (const AcGePoint3d& p : vertices)
        m_verts.emplace_back(p);
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(const AcDb3dPolylineVertex& vertex)
{
    assertWriteEnabled();
    m_verts.push_back(vertex);
    return Acad::eOk;
}

// Null past the end. The pointer refers into the vector, so appending a vertex can invalidate it.
const AcDb3dPolylineVertex* AcDb3dPolyline::vertexAt(unsigned int index) const
{
    return index < m_verts.size() ? &m_verts[index] : nullptr;
}

Acad::ErrorStatus AcDb3dPolyline::setVertexAt(unsigned int index, const AcDb3dPolylineVertex& vertex)
{
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    // Only the position is taken from the given vertex; the stored one keeps the rest of its
    // state.
    m_verts[index].setPosition(vertex.position());
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::makeClosed()
{
    assertWriteEnabled();
    m_closed = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::makeOpen()
{
    assertWriteEnabled();
    m_closed = false;
    return Acad::eOk;
}

unsigned int AcDb3dPolyline::numSegments() const
{
    const unsigned int n = numVerts();
    if (n < 2)
        return 0;
    // Four vertices make 3 segments when open and 4 when closed. Fewer than two make none, even
    // with the closed flag set.
    return m_closed ? n : n - 1;
}

Acad::ErrorStatus AcDb3dPolyline::getStartParam(double& param) const
{
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getEndParam(double& param) const
{
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    param = numSegments();
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getStartPoint(AcGePoint3d& point) const
{
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    point = at(0);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getEndPoint(AcGePoint3d& point) const
{
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    // Works for both cases through the wrapping index: with 4 vertices, open gives index 3, the
    // last vertex, and closed gives index 4, which wraps to vertex 0.
    point = at(numSegments());
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getPointAtParam(double param, AcGePoint3d& point) const
{
    const double end = numSegments();
    // Written as a negated range test so that NaN fails it too. The small slack admits parameters
    // that rounding has pushed just outside, and the clamp below brings them back.
    if (m_verts.empty() || !(param >= -1e-10 && param <= end + 1e-10))
        return Acad::eInvalidInput;
    param = std::min(std::max(param, 0.0), end);
    unsigned int i = static_cast<unsigned int>(std::floor(param));
    if (i >= numSegments()) {
        // The end itself, exactly.
        point = at(numSegments());
        return Acad::eOk;
    }
    // For parameter 2.25, i is 2 and f is 0.25, a quarter of the way from vertex 2 to vertex 3. At
    // f of 0 the stored vertex is returned without arithmetic.
    const double f = param - i;
    const AcGePoint3d a = at(i), b = at(i + 1);
    point = f == 0.0 ? a : a + (b - a) * f;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    if (m_verts.empty())
        return Acad::eInvalidInput;
    const double tol = cadhost::db::PointTolerance(point);
    // The first segment within tolerance wins, so the start point of a closed polyline gives 0 and
    // not the end parameter, and a self-crossing gives the lower parameter.
    for (unsigned int i = 0; i < numSegments(); ++i) {
        const AcGePoint3d a = at(i), b = at(i + 1);
        const AcGeVector3d d = b - a;
        // Projects the point onto the segment as a fraction of its length; a zero-length segment
        // uses 0 to avoid dividing by zero. Clamping keeps the foot between the two vertices.
        double f = d.lengthSqrd() > 0.0 ? (point - a).dotProduct(d) / d.lengthSqrd() : 0.0;
        f = std::min(std::max(f, 0.0), 1.0);
        if ((a + d * f).distanceTo(point) <= tol) {
            param = i + f;
            return Acad::eOk;
        }
    }
    // A polyline of one vertex has no segment for the loop to test, so the vertex itself is
    // compared.
    if (numSegments() == 0 && at(0).distanceTo(point) <= tol) {
        param = 0.0;
        return Acad::eOk;
    }
    return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDb3dPolyline::getDistAtParam(double param, double& dist) const
{
    const double end = numSegments();
    if (m_verts.empty() || !(param >= -1e-10 && param <= end + 1e-10))
        return Acad::eInvalidInput;
    param = std::min(std::max(param, 0.0), end);
    dist = 0.0;
    // Whole segments count in full and the last one by its fraction. With lengths 3 and 4,
    // parameter 1.5 gives 3 + 4 * 0.5 = 5.
    for (unsigned int i = 0; i < numSegments() && param > i; ++i)
        dist += at(i).distanceTo(at(i + 1)) * std::min(1.0, param - i);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getParamAtDist(double dist, double& param) const
{
    if (m_verts.empty() || !(dist >= 0.0))
        return Acad::eInvalidInput;
    double run = 0.0;
    for (unsigned int i = 0; i < numSegments(); ++i) {
        const double len = at(i).distanceTo(at(i + 1));
        // Inverse of getDistAtParam: with lengths 3 and 4, distance 5 passes the first segment and
        // gives 1 + (5 - 3) / 4 = 1.5. Zero-length segments are skipped because the division needs
        // a length, and the minimum stops rounding from running into the next segment.
        if (dist <= run + len && len > 0.0) {
            param = i + std::min(1.0, (dist - run) / len);
            return Acad::eOk;
        }
        run += len;
    }
    // Accepts a distance that exceeds the total only by rounding, such as a length summed
    // elsewhere, and maps it to the end. It also answers distance 0 when no segment has any
    // length.
    if (dist <= run * (1 + 1e-12) + 1e-12) {
        param = numSegments();
        return Acad::eOk;
    }
    return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDb3dPolyline::getFirstDeriv(double param, AcGeVector3d& deriv) const
{
    const double end = numSegments();
    if (numSegments() == 0 || !(param >= -1e-10 && param <= end + 1e-10))
        return Acad::eInvalidInput;
    unsigned int i = static_cast<unsigned int>(std::floor(std::max(param, 0.0)));
    // At an inner vertex the derivative is that of the segment starting there. The end parameter
    // has no such segment, so it falls back to the last one.
    i = std::min(i, numSegments() - 1);
    // The parameter grows by 1 over a segment, so the derivative is the whole vector between its
    // vertices, not a unit vector.
    deriv = at(i + 1) - at(i);
    return Acad::eOk;
}

// The extend flag is unnamed and has no effect: feet are clamped to their segments, so the answer
// stays on the polyline.
Acad::ErrorStatus AcDb3dPolyline::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool) const
{
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    // Starting from vertex 0 gives a one-vertex polyline its answer. The strict comparison below
    // keeps the earlier segment on a tie.
    closest = at(0);
    double best = given.distanceTo(closest);
    for (unsigned int i = 0; i < numSegments(); ++i) {
        const AcGePoint3d a = at(i);
        const AcGeVector3d d = at(i + 1) - a;
        double f = d.lengthSqrd() > 0.0 ? (given - a).dotProduct(d) / d.lengthSqrd() : 0.0;
        f = std::min(std::max(f, 0.0), 1.0);
        const AcGePoint3d q = a + d * f;
        if (q.distanceTo(given) < best) {
            best = q.distanceTo(given);
            closest = q;
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::explode(AcDbVoidPtrArray& entitySet) const
{
    for (unsigned int i = 0; i < numSegments(); ++i) {
        const AcGePoint3d a = at(i), b = at(i + 1);
        // Zero tolerance drops only segments whose ends coincide exactly; very short ones still
        // become lines.
        if (a.isEqualTo(b, AcGeTol(0.0, 0.0)))
            continue;
        auto* line = new AcDbLine(a, b);
        line->setPropertiesFrom(this);
        entitySet.append(line);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    for (AcDb3dPolylineVertex& v : m_verts)
        v.setPosition(xform.apply(v.position()));
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getGeomExtents(AcDbExtents& extents) const
{
    if (m_verts.empty())
        return Acad::eInvalidExtents;
    extents = AcDbExtents();
    // Straight segments never leave the box of their end points, so the vertices alone are enough.
    for (const AcDb3dPolylineVertex& v : m_verts)
        extents.addPoint(v.position());
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    AcGePoint3dArray points;
    for (const AcDb3dPolylineVertex& v : m_verts)
        points.append(v.position());
    return cadhost::db::PlaneOfPoints(points, plane, planarity);
}

bool AcDb3dPolyline::isPlanar() const
{
    AcGePlane plane;
    // Starts as non-planar because getPlane returns early on an empty polyline without setting it;
    // the ignored status then still leads to false.
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    getPlane(plane, planarity);
    return planarity != AcDb::kNonPlanar;
}

AcGePoint3d AcDb3dPolyline::pointAt(double t) const
{
    // No range check: callers pass t at or above 0. On a closed polyline of 4 vertices, t = 4.5
    // lies halfway from vertex 4, wrapped to 0, to vertex 1.
    const double base = std::floor(t);
    const unsigned int i = static_cast<unsigned int>(base);
    const double f = t - base;
    const AcGePoint3d a = at(i);
    return f == 0.0 ? a : a + (at(i + 1) - a) * f;
}

Acad::ErrorStatus AcDb3dPolyline::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const
{
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    const double end = numSegments();
    // A closed polyline with a single vertex has no length to go round, so it is treated as open
    // here.
    const std::vector<cadhost::db::ParamSpan> spans =
        cadhost::db::SplitSpans(params, 0.0, end, m_closed && numSegments() > 0);
    if (spans.empty())
        return Acad::eInvalidInput;
    for (const cadhost::db::ParamSpan& span : spans) {
        AcGePoint3dArray pts;
        pts.append(pointAt(span.from));
        // Adds the vertices strictly inside the span, so a cut on a vertex is not doubled. A span
        // from 1.5 to 5.5 on 4 closed vertices takes 2, 3, 4 and 5, the last two wrapping to 0 and
        // 1.
        for (double k = std::floor(span.from) + 1.0; k < span.to; k += 1.0)
            pts.append(at(static_cast<unsigned int>(k)));
        pts.append(span.to == end ? at(numSegments()) : pointAt(span.to));
        // The closed argument is left at its default, so every piece is open, even one that runs
        // all the way round.
        auto* piece = new AcDb3dPolyline(m_type, pts);
        piece->setPropertiesFrom(this);
        curveSegments.append(piece);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    projected = nullptr;
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    AcGePoint3dArray before, after;
    for (const AcDb3dPolylineVertex& v : m_verts) {
        const AcGePoint3d p = plane.closestPointTo(v.position());
        // Checked before anything is allocated, so a plane that yields infinities or NaN leaves
        // the result null and nothing to free.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return Acad::eInvalidInput;
        before.append(v.position());
        after.append(p);
    }
    // Needs both point sets, since the test compares the shape before and after projecting.
    if (cadhost::db::ProjectionCollapses(before, after))
        return Acad::eNotApplicable;
    // The closed flag carries over because projecting keeps the number and order of the vertices.
    auto* pl = new AcDb3dPolyline(m_type, after, m_closed);
    pl->setPropertiesFrom(this);
    projected = pl;
    return Acad::eOk;
}
