/*
 * Models a flat polyline as vertices with bulges and widths, placed in space by a normal and an
 * elevation. segment() turns a vertex and its successor into a line or arc, and the point, length,
 * area, split, explode and extents methods build on that. In a parameter the whole part picks the
 * segment and the fraction the place along it, so 1.25 is a quarter of the way along the second.
 * Frame supplies the mapping between plane and world coordinates. Segments are worked out on each
 * call, so edits to vertices leave nothing stale.
 */
#include "db/dbpl.h"

#include "db/curvegeom.h"
#include "db/dbarc.h"
#include "db/dbellipse.h"
#include "db/dbline.h"
#include "db/dbpoly.h"
#include "db/dbxformcheck.h"
#include "ge/geplane.h"

#include <algorithm>
#include <cmath>

using cadhost::db::PlaneFrame;

DB_RX_DEFINE_CREATABLE(AcDbPolyline, AcDbCurve)

namespace {

PlaneFrame Frame(const AcGeVector3d& n, double elevation) { return PlaneFrame::ocs(n, elevation); }

}  // namespace

AcGePoint2d AcDbPolyline::Seg::at(double f) const
{
    if (sweep == 0.0)
        return f >= 1.0 ? b : AcGePoint2d(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
    // Gives the stored end point rather than a computed one, so neighbouring segments meet without
    // a rounding gap.
    if (f >= 1.0)
        return b;
    const double t = angle0 + sweep * f;
    return AcGePoint2d(center.x + radius * std::cos(t), center.y + radius * std::sin(t));
}

// Derivative by the fraction along the segment, not a unit vector: its length equals the segment's
// length. A quarter circle of radius 2 gives about 3.14. A negative sweep turns the tangent to the
// clockwise direction.
AcGeVector2d AcDbPolyline::Seg::deriv(double f) const
{
    if (sweep == 0.0)
        return b - a;
    const double t = angle0 + sweep * f;
    return AcGeVector2d(-std::sin(t), std::cos(t)) * (radius * sweep);
}

// Only reserves memory; the polyline starts without vertices whatever the number given.
AcDbPolyline::AcDbPolyline(unsigned int num) { m_verts.reserve(num); }

AcDbPolyline::Seg AcDbPolyline::segment(unsigned int i) const
{
    Seg s;
    const size_t n = m_verts.size();
    s.a = m_verts[i % n].pt;
    // The modulo joins the last vertex to the first for the closing segment. At least one vertex
    // must exist, or the division is by zero.
    s.b = m_verts[(i + 1) % n].pt;
    const double bulge = m_verts[i % n].bulge;
    const AcGeVector2d chord = s.b - s.a;
    const double c = chord.length();
    // Without a bulge there is no arc, and without a chord no circle can be worked out. Such a
    // segment counts as a line, of length 0 in the second case.
    if (bulge == 0.0 || c == 0.0) {
        s.length = c;
        return s;
    }
    // The bulge is the tangent of a quarter of the sweep, positive for counter-clockwise. From
    // (0,0) to (2,0) with bulge 1, the sweep is pi, the radius 1, the centre (1,0) and the start
    // angle pi; halfway along, the arc is at (1,-1), to the right of the chord.
    s.sweep = 4.0 * std::atan(bulge);
    s.radius = c * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    const AcGeVector2d left(-chord.y, chord.x);
    // Offset of the centre from the chord's middle, in chord lengths to the left. Bulge 0.5 gives
    // 0.375; bulge 2 gives -0.375, because an arc over half a circle has its centre on the other
    // side.
    const double k = (1.0 - bulge * bulge) / (4.0 * bulge);
    s.center = AcGePoint2d(s.a.x + chord.x * 0.5 + left.x * k, s.a.y + chord.y * 0.5 + left.y * k);
    s.angle0 = std::atan2(s.a.y - s.center.y, s.a.x - s.center.x);
    s.length = s.radius * std::fabs(s.sweep);
    return s;
}

unsigned int AcDbPolyline::numSegments() const
{
    const unsigned int n = numVerts();
    if (n < 2)
        return 0;
    // Three vertices make two segments when open and three when closed. Two closed vertices also
    // make two, there and back.
    return m_closed ? n : n - 1;
}

double AcDbPolyline::paramEnd() const { return static_cast<double>(numSegments()); }

AcGePoint3d AcDbPolyline::toWorld(const AcGePoint2d& p) const { return Frame(m_normal, m_elevation).toWorld(p); }

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge, double startWidth,
                                            double endWidth, Adesk::Int32)
{
    // An index equal to the vertex count is allowed and appends.
    if (index > m_verts.size())
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    Vertex v;
    v.pt = pt;
    v.bulge = bulge;
    // A negative width is stored as 0.
    v.startWidth = startWidth < 0.0 ? 0.0 : startWidth;
    v.endWidth = endWidth < 0.0 ? 0.0 : endWidth;
    m_verts.insert(m_verts.begin() + index, v);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index)
{
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    // The segment before the removed vertex now runs to the next one and keeps its own bulge,
    // since a bulge belongs to the vertex where its segment starts.
    m_verts.erase(m_verts.begin() + index);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& pt) const
{
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    pt = m_verts[index].pt;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& pt) const
{
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    pt = toWorld(m_verts[index].pt);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& pt)
{
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    m_verts[index].pt = pt;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const
{
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    bulge = m_verts[index].bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge)
{
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    m_verts[index].bulge = bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const
{
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    startWidth = m_verts[index].startWidth;
    endWidth = m_verts[index].endWidth;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth)
{
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    m_verts[index].startWidth = startWidth;
    m_verts[index].endWidth = endWidth;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const
{
    if (m_verts.empty())
        return Acad::eInvalidInput;
    const double w = m_verts[0].startWidth;
    // Widths are compared exactly, and those of the last vertex count even when the polyline is
    // open and no segment starts there. On failure the caller's width is not touched.
    for (const Vertex& v : m_verts)
        if (v.startWidth != w || v.endWidth != w)
            return Acad::eInvalidInput;
    width = w;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width)
{
    if (width < 0.0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    for (Vertex& v : m_verts)
        v.startWidth = v.endWidth = width;
    return Acad::eOk;
}

void AcDbPolyline::setElevation(double elevation)
{
    assertWriteEnabled();
    // Vertices are held in plane coordinates, so this shifts the whole polyline along its normal
    // without changing any of them.
    m_elevation = elevation;
}

void AcDbPolyline::setNormal(const AcGeVector3d& normal)
{
    assertWriteEnabled();
    // The stored 2D points are kept and read in the new plane, so their world positions change.
    m_normal = cadhost::db::SafeNormal(normal);
}

void AcDbPolyline::setClosed(bool closed)
{
    assertWriteEnabled();
    m_closed = closed;
}

bool AcDbPolyline::isOnlyLines() const
{
    // Goes by segments, so a bulge on the last vertex of an open polyline is ignored.
    for (unsigned int i = 0; i < numSegments(); ++i)
        if (m_verts[i].bulge != 0.0)
            return false;
    return true;
}

AcDbPolyline::SegType AcDbPolyline::segType(unsigned int index) const
{
    if (m_verts.empty())
        return kEmpty;
    if (m_verts.size() == 1)
        return kPoint;
    if (index >= numSegments())
        return kEmpty;
    const Seg s = segment(index);
    // Asked before line or arc, because a segment of zero length also has sweep 0 and would pass
    // for a line.
    if (s.length == 0.0)
        return kCoincident;
    return s.sweep == 0.0 ? kLine : kArc;
}

Acad::ErrorStatus AcDbPolyline::getStartParam(double& param) const
{
    param = 0.0;
    return m_verts.empty() ? Acad::eDegenerateGeometry : Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getEndParam(double& param) const
{
    param = paramEnd();
    return m_verts.empty() ? Acad::eDegenerateGeometry : Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getStartPoint(AcGePoint3d& point) const { return getPointAt(0, point); }

Acad::ErrorStatus AcDbPolyline::getEndPoint(AcGePoint3d& point) const
{
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    // A closed polyline ends where it starts. The check for no vertices has to come first, or the
    // count minus one would wrap around.
    return getPointAt(m_closed ? 0 : numVerts() - 1, point);
}

Acad::ErrorStatus AcDbPolyline::getPointAtParam(double param, AcGePoint3d& point) const
{
    const double end = paramEnd();
    if (m_verts.empty() || param < -1e-10 || param > end + 1e-10)
        return Acad::eInvalidInput;
    if (numSegments() == 0) {
        point = toWorld(m_verts[0].pt);
        return Acad::eOk;
    }
    // Parameters up to 1e-10 outside the range were let through as rounding and are pulled back to
    // it here.
    param = std::min(std::max(param, 0.0), end);
    unsigned int i = static_cast<unsigned int>(std::floor(param));
    // At the end parameter the floor names a segment that does not exist. With three segments, 3.0
    // becomes segment 2 at fraction 1, its end point.
    if (i >= numSegments())
        i = numSegments() - 1;
    point = toWorld(segment(i).at(param - i));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    const PlaneFrame f = Frame(m_normal, m_elevation);
    const double tol = cadhost::db::PointTolerance(point);
    // A point off the polyline's plane is refused before any segment is tried.
    if (m_verts.empty() || std::fabs(f.height(point)) > tol)
        return Acad::eInvalidInput;
    const AcGePoint2d p = f.toPlane(point);
    for (unsigned int i = 0; i < numSegments(); ++i) {
        const Seg s = segment(i);
        double frac;
        if (s.sweep == 0.0) {
            const AcGeVector2d d = s.b - s.a;
            // Fraction of the point's foot on the line; a segment of zero length is tried at its
            // start.
            frac = d.lengthSqrd() > 0.0 ? (p - s.a).dotProduct(d) / d.lengthSqrd() : 0.0;
        } else {
            double a = std::atan2(p.y - s.center.y, p.x - s.center.x) - s.angle0;
            // Turns the angle from the arc's start into a value from 0 to a full turn in the
            // direction of the sweep; the added turns make the operand of fmod positive. With the
            // start at 170 degrees and the point at -170, the difference of -340 becomes 20, which
            // is fraction 0.5 of a 40 degree sweep.
            if (s.sweep > 0)
                a = std::fmod(a + 4 * AcGe::kTwoPi, AcGe::kTwoPi);
            else
                a = -std::fmod(-a + 4 * AcGe::kTwoPi, AcGe::kTwoPi);
            frac = a / s.sweep;
        }
        if (frac < -1e-12 || frac > 1.0 + 1e-12)
            continue;
        frac = std::min(std::max(frac, 0.0), 1.0);
        // A fraction in range only says the point is beside the segment; the distance decides
        // whether it is on it. The first match wins, so the start point of a closed polyline gives
        // 0, not the end parameter.
        if (s.at(frac).distanceTo(p) <= tol) {
            param = i + frac;
            return Acad::eOk;
        }
    }
    if (numSegments() == 0 && m_verts[0].pt.distanceTo(p) <= tol) {
        param = 0.0;
        return Acad::eOk;
    }
    return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbPolyline::getDistAtParam(double param, double& dist) const
{
    if (m_verts.empty() || param < -1e-10 || param > paramEnd() + 1e-10)
        return Acad::eInvalidInput;
    dist = 0.0;
    for (unsigned int i = 0; i < numSegments() && param > i; ++i) {
        const double f = std::min(1.0, param - i);
        // Within a segment, length grows evenly with the parameter. With lengths 4 and 2,
        // parameter 1.5 gives 4 + 1 = 5.
        dist += segment(i).length * f;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getParamAtDist(double dist, double& param) const
{
    if (m_verts.empty() || dist < 0.0)
        return Acad::eInvalidInput;
    double run = 0.0;
    for (unsigned int i = 0; i < numSegments(); ++i) {
        const double len = segment(i).length;
        if (dist <= run + len) {
            // Reverses getDistAtParam: with lengths 4 and 2, distance 5 leaves 1 of the second
            // segment's 2 and gives 1.5. The test on len avoids dividing by zero.
            param = i + (len > 0.0 ? (dist - run) / len : 0.0);
            return Acad::eOk;
        }
        run += len;
    }
    // A distance equal to the total length can exceed the running sum by rounding; within this
    // margin it counts as the end.
    if (dist <= run * (1 + 1e-12) + 1e-12) {
        param = paramEnd();
        return Acad::eOk;
    }
    return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbPolyline::getFirstDeriv(double param, AcGeVector3d& deriv) const
{
    if (numSegments() == 0 || param < -1e-10 || param > paramEnd() + 1e-10)
        return Acad::eInvalidInput;
    // At an inner vertex the segment that starts there gives the derivative, so parameter 1.0 uses
    // segment 1; the end parameter uses the last segment.
    unsigned int i = static_cast<unsigned int>(std::floor(std::max(param, 0.0)));
    if (i >= numSegments())
        i = numSegments() - 1;
    deriv = Frame(m_normal, m_elevation).toWorld(segment(i).deriv(param - i));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool) const
{
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    AcDbVoidPtrArray pieces;
    explode(pieces);
    double best = -1.0;
    // Remains the answer when explode gives no curves, as with a single vertex or only coincident
    // ones.
    closest = toWorld(m_verts[0].pt);
    for (void* p : pieces) {
        auto* c = static_cast<AcDbCurve*>(p);
        AcGePoint3d q;
        // A negative best means that no curve has answered yet.
        if (c->getClosestPointTo(given, q) == Acad::eOk && (best < 0 || q.distanceTo(given) < best)) {
            best = q.distanceTo(given);
            closest = q;
        }
        // explode hands over ownership, so each temporary curve is deleted once it has been asked.
        delete c;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getArea(double& area) const
{
    area = 0.0;
    for (unsigned int i = 0; i < numSegments(); ++i) {
        const Seg s = segment(i);
        area += 0.5 * (s.a.x * s.b.y - s.b.x * s.a.y);
        // Adds the area between arc and chord, with the sign of the sweep. Two closed vertices
        // (0,0) and (2,0), both with bulge 1, have no area between chords, and each arc adds pi/2:
        // together pi, the unit circle.
        if (s.sweep != 0.0)
            area += 0.5 * s.radius * s.radius * (s.sweep - std::sin(s.sweep));
    }
    // The sum is negative for a clockwise outline.
    area = std::fabs(area);
    return Acad::eOk;
}

AcDbPolyline* AcDbPolyline::piece(double from, double to) const
{
    auto* pl = new AcDbPolyline();
    pl->setPropertiesFrom(this);
    pl->m_elevation = m_elevation;
    pl->m_normal = m_normal;
    // Cut at every vertex between the ends: each part lies in one segment.
    std::vector<double> marks{from};
    // From 0.5 to 2.25 the marks are 0.5, 1, 2 and 2.25, which makes three segments and four
    // vertices.
    for (double k = std::floor(from) + 1.0; k < to; k += 1.0)
        marks.push_back(k);
    marks.push_back(to);
    const unsigned int n = numSegments();
    Vertex last;
    for (size_t j = 0; j + 1 < marks.size(); ++j) {
        const double base = std::floor(marks[j]);
        // The modulo lets a span run past the end of a closed polyline: with four segments, mark
        // 4.5 lies in segment 0.
        const unsigned int i = static_cast<unsigned int>(base) % n;
        const Vertex& v = m_verts[i];
        const Seg s = segment(i);
        // Both fractions count from the same segment start, so a part that reaches the next vertex
        // ends at 1, not 0.
        const double f0 = marks[j] - base, f1 = marks[j + 1] - base;
        auto width = [&v](double f) { return v.startWidth + (v.endWidth - v.startWidth) * f; };
        Vertex out;
        out.pt = f0 == 0.0 ? s.a : s.at(f0);
        // A whole segment keeps its stored bulge free of rounding. A part gets the bulge of its
        // share of the sweep: half of a semicircle gives tan(pi/8), about 0.414.
        out.bulge = f0 == 0.0 && f1 == 1.0 ? v.bulge : std::tan(s.sweep * (f1 - f0) / 4.0);
        out.startWidth = width(f0);
        out.endWidth = width(f1);
        pl->m_verts.push_back(out);
        // Overwritten on each pass, so after the loop it holds the end of the final part, which
        // becomes the closing vertex.
        last.pt = s.at(f1);
        last.startWidth = last.endWidth = out.endWidth;
    }
    pl->m_verts.push_back(last);
    return pl;
}

Acad::ErrorStatus AcDbPolyline::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const
{
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    const std::vector<cadhost::db::ParamSpan> spans =
        cadhost::db::SplitSpans(params, 0.0, paramEnd(), m_closed && numSegments() > 0);
    if (spans.empty())
        return Acad::eInvalidInput;
    // Each piece is a new object that the caller owns through the array.
    for (const cadhost::db::ParamSpan& span : spans)
        curveSegments.append(piece(span.from, span.to));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    projected = nullptr;
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    if (plane.normal().isParallelTo(m_normal)) {
        // Offset of the plane along the polyline's own normal, since the plane may face the other
        // way. A plane at z = 5 facing down gives 5 for a polyline facing up.
        const double elevation = plane.closestPointTo(AcGePoint3d::kOrigin).asVector().dotProduct(m_normal);
        if (!std::isfinite(elevation))
            return Acad::eInvalidInput;
        // Projection to a parallel plane keeps the shape, so a clone with a new elevation is
        // enough and its arcs survive.
        auto* pl = static_cast<AcDbPolyline*>(clone());
        pl->m_elevation = elevation;
        projected = pl;
        return Acad::eOk;
    }
    // Seen from a tilted plane a circular arc becomes elliptical, which a bulge cannot express.
    if (!isOnlyLines())
        return Acad::eNotApplicable;
    AcDb3dPolyline flat;
    for (unsigned int i = 0; i < numVerts(); ++i)
        flat.appendVertex(AcDb3dPolylineVertex(toWorld(m_verts[i].pt)));
    if (m_closed)
        flat.makeClosed();
    flat.setPropertiesFrom(this);
    return flat.getOrthoProjectedCurve(plane, projected);
}

Acad::ErrorStatus AcDbPolyline::explode(AcDbVoidPtrArray& entitySet) const
{
    const PlaneFrame f = Frame(m_normal, m_elevation);
    for (unsigned int i = 0; i < numSegments(); ++i) {
        const Seg s = segment(i);
        // Coincident vertices yield no curve, so the array may gain fewer entries than there are
        // segments.
        if (s.length == 0.0)
            continue;
        AcDbCurve* piece = nullptr;
        if (s.sweep == 0.0) {
            auto* line = new AcDbLine(f.toWorld(s.a), f.toWorld(s.b));
            line->setNormal(m_normal);
            piece = line;
        } else {
            // Arcs run counter-clockwise about the normal: a clockwise segment
            // becomes the arc from its end to its start.
            double start = s.angle0, end = s.angle0 + s.sweep;
            if (s.sweep < 0)
                std::swap(start, end);
            // Brings angles into the range from 0 to below a full turn, since atan2 can be
            // negative and adding the sweep can pass a full turn. An arc from 270 to 450 degrees
            // is stored as 270 to 90, across zero.
            auto wrap = [](double a) {
                a = std::fmod(a, AcGe::kTwoPi);
                return a < 0 ? a + AcGe::kTwoPi : a;
            };
            piece = new AcDbArc(f.toWorld(s.center), m_normal, s.radius, wrap(start), wrap(end));
        }
        piece->setPropertiesFrom(this);
        entitySet.append(piece);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& xform)
{
    double scale = 0.0;
    // Arcs stay circular only under equal scaling within the plane, and then the bulges hold
    // without change.
    if (!cadhost::db::IsSimilarityInPlane(xform, m_normal, scale))
        return Acad::eCannotScaleNonUniformly;
    const PlaneFrame f = Frame(m_normal, m_elevation);
    const AcGeVector3d x = xform.apply(f.xAxis), y = xform.apply(f.yAxis);
    // Taken from the moved axes rather than the moved normal: a mirror then flips the normal, and
    // each arc keeps its direction about it, so no bulge needs a new sign.
    const AcGeVector3d n = x.crossProduct(y).normal();
    const AcGePoint3d anchor = xform.apply(f.origin);
    const PlaneFrame nf = Frame(n, anchor.asVector().dotProduct(n));
    assertWriteEnabled();
    for (Vertex& v : m_verts) {
        // The new frame's axes follow from its normal and need not match the moved ones, so each
        // point goes out to world coordinates and back into the new plane.
        v.pt = nf.toPlane(xform.apply(f.toWorld(v.pt)));
        v.startWidth *= scale;
        v.endWidth *= scale;
    }
    m_normal = n;
    m_elevation = nf.origin.asVector().dotProduct(n);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getGeomExtents(AcDbExtents& extents) const
{
    if (m_verts.empty())
        return Acad::eInvalidExtents;
    const PlaneFrame f = Frame(m_normal, m_elevation);
    extents = AcDbExtents();
    extents.addPoint(f.toWorld(m_verts[0].pt));
    for (unsigned int i = 0; i < numSegments(); ++i) {
        const Seg s = segment(i);
        // Adding each segment's end is enough, as its start is the first vertex or the end of the
        // segment before.
        extents.addPoint(f.toWorld(s.b));
        if (s.sweep != 0.0) {
            // An arc can reach beyond its ends: the semicircle from (0,0) to (2,0) with bulge 1
            // goes down to y = -1. The angles are put in rising order because a clockwise sweep is
            // negative.
            const double a = std::min(s.angle0, s.angle0 + s.sweep), b = std::max(s.angle0, s.angle0 + s.sweep);
            extents.addExt(cadhost::db::ConjugateExtents(f.toWorld(s.center), f.xAxis * s.radius,
                                                         f.yAxis * s.radius, a, b));
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    const PlaneFrame f = Frame(m_normal, m_elevation);
    // The plane comes from normal and elevation alone, so this works without vertices too.
    plane.set(f.origin, f.normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}
