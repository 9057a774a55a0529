#include "db/dbarc.h"

#include "db/curvegeom.h"
#include "db/dbellipse.h"
#include "db/dbxformcheck.h"
#include "ge/geplane.h"

#include <algorithm>
#include <cmath>

using cadhost::db::PlaneFrame;

DB_RX_DEFINE_CREATABLE(AcDbCircle, AcDbCurve)
DB_RX_DEFINE_CREATABLE(AcDbArc, AcDbCurve)

namespace {

// The elevation is the centre's distance along the normal, so the frame's plane contains the
// centre, but its origin is in general not the centre. With centre (3, 4, 5) and normal +Z the
// origin is (0, 0, 5) and the centre's plane coordinates are (3, 4).
PlaneFrame FrameOf(const AcGePoint3d& center, const AcGeVector3d& normal)
{
    const AcGeVector3d n = cadhost::db::SafeNormal(normal);
    return PlaneFrame::ocs(n, center.asVector().dotProduct(n));
}

// The image of a circle (centre, radius, normal) under a map that is a
// similarity in the circle's plane: its new centre, normal and radius, and
// the images of the plane's axes to measure new angles against. The plane may
// move and tilt; the new normal follows the images of the axes, so a mirror
// turns it over and the arc keeps its sense about it.
struct MappedCircle {
    AcGePoint3d center;
    AcGeVector3d normal, x, y;
    double radius;
};

bool MapCircle(const AcGeMatrix3d& m, const AcGePoint3d& c, const AcGeVector3d& n, double r, MappedCircle& out)
{
    // The test concerns the circle's own plane, so a map that stretches differently along the
    // normal need not be refused. On false, out is left unfilled.
    double scale = 0.0;
    if (!cadhost::db::IsSimilarityInPlane(m, n, scale))
        return false;
    const PlaneFrame f = FrameOf(c, n);
    out.center = m.apply(c);
    out.x = m.apply(f.xAxis);
    out.y = m.apply(f.yAxis);
    // Mirroring x on a +Z circle maps the axes to (-1, 0, 0) and (0, 1, 0), whose product is (0,
    // 0, -1).
    out.normal = out.x.crossProduct(out.y).normal();
    out.radius = r * scale;
    return true;
}

double WrapAngle(double a)
{
    if (!std::isfinite(a))
        return a;
    a = std::fmod(a, AcGe::kTwoPi);
    return a < 0.0 ? a + AcGe::kTwoPi : a;
}

}  // namespace

namespace cadhost {
namespace db {

double ArcEndParam(double startAngle, double endAngle)
{
    return EndAboveStart(startAngle, endAngle);
}


// The points are centre + u cos t + v sin t, with u and v the axes scaled by the radius. The
// callers pass an end that does not lie before the start.
AcDbExtents ArcExtents(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double start, double end)
{
    const PlaneFrame f = FrameOf(center, normal);
    return ConjugateExtents(center, f.xAxis * radius, f.yAxis * radius, start, end);
}

}  // namespace db
}  // namespace cadhost

// ---- circle

AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : m_center(center), m_normal(cadhost::db::SafeNormal(normal)), m_radius(radius)
{
}

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& c)
{
    assertWriteEnabled();
    m_center = c;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setRadius(double r)
{
    // Written as a negation so that NaN is refused along with zero and negative values. The check
    // comes before the write assertion, so a refused call changes nothing.
    if (!(r > 0.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_radius = r;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& n)
{
    // Rejected here because SafeNormal would quietly turn a zero vector into +Z.
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_normal = cadhost::db::SafeNormal(n);
    return Acad::eOk;
}

double AcDbCircle::circumference() const { return AcGe::kTwoPi * m_radius; }

AcGeCurve2d* AcDbCircle::makeGeCurve(PlaneFrame& frame) const
{
    // The caller needs this frame to bring the 2D curve back to world space, and it receives the
    // new curve to own.
    frame = FrameOf(m_center, m_normal);
    return new AcGeCircArc2d(frame.toPlane(m_center), m_radius);
}

Acad::ErrorStatus AcDbCircle::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const
{
    const std::vector<cadhost::db::ParamSpan> spans = cadhost::db::SplitSpans(params, 0.0, AcGe::kTwoPi, true);
    if (spans.empty())
        return Acad::eInvalidInput;
    // Arcs keep their angles in [0, 2 pi); one cut gives the whole turn from it.
    for (const cadhost::db::ParamSpan& span : spans) {
        auto* arc = new AcDbArc(m_center, m_normal, m_radius, WrapAngle(span.from), WrapAngle(span.to));
        arc->setPropertiesFrom(this);
        // Handed over as an untyped pointer; the new arcs are not added to a database here.
        curveSegments.append(arc);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    projected = nullptr;
    // Must have unit length, since the projections below subtract n times a dot product.
    const AcGeVector3d n = plane.normal().normal();
    if (m_normal.isParallelTo(n)) {
        // Keeps the circle's own normal, even if the plane's points the opposite way.
        auto* c = new AcDbCircle(plane.closestPointTo(m_center), m_normal, m_radius);
        c->setPropertiesFrom(this);
        projected = c;
        return Acad::eOk;
    }
    const PlaneFrame f = FrameOf(m_center, m_normal);
    // Removing the part along n flattens both radius vectors into the plane. A circle of radius 2
    // tilted by 60 degrees keeps one half-axis of 2, and the other shrinks to 2 cos 60 = 1.
    const AcGeVector3d u = f.xAxis * m_radius, v = f.yAxis * m_radius;
    AcDbEllipse* e = cadhost::db::EllipseFromConjugate(plane.closestPointTo(m_center), u - n * u.dotProduct(n),
                                                       v - n * v.dotProduct(n), 0.0, AcGe::kTwoPi);
    if (!e)
        return Acad::eNotApplicable;
    e->setPropertiesFrom(this);
    projected = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getArea(double& area) const
{
    area = AcGe::kPi * m_radius * m_radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform)
{
    MappedCircle m;
    // A circle cannot turn itself into another kind of object, so a distorting map is refused
    // before anything is written; getTransformedCopy handles that case with a new object.
    if (!MapCircle(xform, m_center, m_normal, m_radius, m))
        return Acad::eCannotScaleNonUniformly;
    assertWriteEnabled();
    m_center = m.center;
    m_normal = m.normal;
    m_radius = m.radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const
{
    if (AcDbEntity::getTransformedCopy(xform, copy) == Acad::eOk)
        return Acad::eOk;
    const PlaneFrame f = FrameOf(m_center, m_normal);
    // An affine map carries centre + u cos t + v sin t to the same form with mapped vectors, so
    // the parameter range stays valid. Scaling x by 2 on a +Z circle of radius 3 gives half-axes 6
    // and 3.
    AcDbEllipse* e = cadhost::db::EllipseFromConjugate(xform.apply(m_center), xform.apply(f.xAxis * m_radius),
                                                       xform.apply(f.yAxis * m_radius), 0.0, AcGe::kTwoPi);
    if (!e)
        return Acad::eCannotScaleNonUniformly;
    e->setPropertiesFrom(this);
    copy = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const
{
    extents = cadhost::db::ArcExtents(m_center, m_normal, m_radius, 0.0, AcGe::kTwoPi);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    plane.set(m_center, m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

// ---- arc

AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : AcDbArc(center, AcGeVector3d::kZAxis, radius, startAngle, endAngle)
{
}

AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : m_center(center), m_normal(cadhost::db::SafeNormal(normal)), m_radius(radius), m_start(WrapAngle(startAngle)),
      m_end(WrapAngle(endAngle))
{
}

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& c)
{
    assertWriteEnabled();
    m_center = c;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setRadius(double r)
{
    if (!(r > 0.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_radius = r;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setStartAngle(double a)
{
    assertWriteEnabled();
    m_start = WrapAngle(a);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setEndAngle(double a)
{
    assertWriteEnabled();
    m_end = WrapAngle(a);
    return Acad::eOk;
}

// The stored angles stay as they are, but the x axis they are measured from may change. Going from
// +Z to -Z moves the point at angle 0 from the +X side of the centre to the -X side.
Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& n)
{
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_normal = cadhost::db::SafeNormal(n);
    return Acad::eOk;
}

// Lies in (0, 2 pi], so an arc with equal angles reports a full turn.
double AcDbArc::totalAngle() const { return cadhost::db::ArcEndParam(m_start, m_end) - m_start; }

AcGeCurve2d* AcDbArc::makeGeCurve(PlaneFrame& frame) const
{
    frame = FrameOf(m_center, m_normal);
    const double end = cadhost::db::ArcEndParam(m_start, m_end);
    // The 2D reference direction is the frame's x axis, so curve parameters equal the stored
    // angles. The unfolded end keeps the interval increasing for an arc that crosses angle 0.
    auto* arc = new AcGeCircArc2d(frame.toPlane(m_center), m_radius, m_start, end, AcGeVector2d::kXAxis, false);
    arc->setInterval(AcGeInterval(m_start, end));
    return arc;
}

Acad::ErrorStatus AcDbArc::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const
{
    const std::vector<cadhost::db::ParamSpan> spans =
        cadhost::db::SplitSpans(params, m_start, cadhost::db::ArcEndParam(m_start, m_end), false);
    if (spans.empty())
        return Acad::eInvalidInput;
    for (const cadhost::db::ParamSpan& span : spans) {
        // A piece past the zero angle keeps its angles in [0, 2 pi), as arcs do.
        auto* arc = static_cast<AcDbArc*>(clone());
        // A span from 270 to 450 degrees is stored as 270 and 90; ArcEndParam restores 450 when
        // the piece is used.
        arc->m_start = WrapAngle(span.from);
        arc->m_end = WrapAngle(span.to);
        curveSegments.append(arc);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    projected = nullptr;
    const AcGeVector3d n = plane.normal().normal();
    const double end = cadhost::db::ArcEndParam(m_start, m_end);
    if (m_normal.isParallelTo(n)) {
        // A clone carries over the properties, normal and angles, so just the centre has to move.
        // Keeping the arc's own normal also keeps its direction of travel.
        auto* a = static_cast<AcDbArc*>(clone());
        a->m_center = plane.closestPointTo(m_center);
        projected = a;
        return Acad::eOk;
    }
    const PlaneFrame f = FrameOf(m_center, m_normal);
    // The flattened vectors still belong to the same parameter, which is why the arc's angles can
    // be passed on as the ellipse's range.
    const AcGeVector3d u = f.xAxis * m_radius, v = f.yAxis * m_radius;
    AcDbEllipse* e = cadhost::db::EllipseFromConjugate(plane.closestPointTo(m_center), u - n * u.dotProduct(n),
                                                       v - n * v.dotProduct(n), m_start, end);
    if (!e)
        return Acad::eNotApplicable;
    e->setPropertiesFrom(this);
    projected = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& xform)
{
    MappedCircle m;
    if (!MapCircle(xform, m_center, m_normal, m_radius, m))
        return Acad::eCannotScaleNonUniformly;
    // Sweep and start direction are taken from the old angles, so both must be computed before the
    // members are overwritten.
    const double sweep = totalAngle();
    // The new normal's x axis need not be the image of the old one, so the start has to be
    // measured again in this frame.
    const PlaneFrame nf = FrameOf(m.center, m.normal);
    const AcGeVector3d startDir = m.x * std::cos(m_start) + m.y * std::sin(m_start);
    assertWriteEnabled();
    m_center = m.center;
    m_normal = m.normal;
    m_radius = m.radius;
    m_start = cadhost::db::AngleInFrame(nf, startDir);
    // A similarity keeps the sweep, so the end follows from the start. Rotating an arc from 350 to
    // 10 degrees by 30 about its normal +Z gives start 20 and, with sweep 20, end 40.
    m_end = WrapAngle(m_start + sweep);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const
{
    // The base class is tried first so that the copy remains an arc where possible; the ellipse is
    // the fallback.
    if (AcDbEntity::getTransformedCopy(xform, copy) == Acad::eOk)
        return Acad::eOk;
    const PlaneFrame f = FrameOf(m_center, m_normal);
    AcDbEllipse* e =
        cadhost::db::EllipseFromConjugate(xform.apply(m_center), xform.apply(f.xAxis * m_radius),
                                          xform.apply(f.yAxis * m_radius), m_start, cadhost::db::ArcEndParam(m_start, m_end));
    if (!e)
        return Acad::eCannotScaleNonUniformly;
    e->setPropertiesFrom(this);
    copy = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& extents) const
{
    // The unfolded end matters: an arc from 270 to 90 degrees is examined as 270 to 450, a range
    // that contains its farthest point along the x axis, at 360.
    extents = cadhost::db::ArcExtents(m_center, m_normal, m_radius, m_start, cadhost::db::ArcEndParam(m_start, m_end));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    plane.set(m_center, m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}
