/*
 * Holds an ellipse or elliptical arc as centre, normal, major axis, radius ratio and a parameter
 * range, and converts polar angles to parameters as they come in. Transforming and projecting both
 * map the centre and the two axis vectors, then let EllipseFromConjugate find the new principal
 * axes and shift the range to match. The end parameter is kept above the start and may pass 2 pi,
 * so code that reads the range must not assume that both ends lie within one turn from zero.
 */
#include "db/dbellipse.h"

#include "db/curvegeom.h"
#include "ge/geplane.h"

#include <algorithm>
#include <cmath>

using cadhost::db::PlaneFrame;

DB_RX_DEFINE_CREATABLE(AcDbEllipse, AcDbCurve)

namespace {

// Brings an angle into one turn from zero: -pi/2 becomes 3 pi/2, and a full turn becomes 0. Values
// that are not finite come back unchanged.
double Wrap(double a)
{
    if (!std::isfinite(a))
        return a;
    a = std::fmod(a, AcGe::kTwoPi);
    return a < 0.0 ? a + AcGe::kTwoPi : a;
}

double EndAbove(double start, double end) { return cadhost::db::EndAboveStart(start, end); }

}  // namespace

// Writes both parameters exactly as given. The public setters wrap the start and adjust the end
// against it, which would disturb a range already worked out.
struct EllipseAccess {
    static void setParams(AcDbEllipse& e, double s, double t)
    {
        e.m_startParam = s;
        e.m_endParam = t;
    }
};

// When set() refuses the input, the member defaults stay: major axis X, ratio 1 and a full sweep.
AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                         double radiusRatio, double startAngle, double endAngle)
{
    set(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle);
}

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                                   const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                   double endAngle)
{
    // Written as a negated range test so that a ratio that is NaN is refused too.
    if (majorAxis.isZeroLength() || !(radiusRatio > 0.0 && radiusRatio <= 1.0) ||
        !majorAxis.isPerpendicularTo(unitNormal, AcGeTol(1e-10, 1e-8)))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_center = center;
    m_normal = cadhost::db::SafeNormal(unitNormal);
    m_major = majorAxis;
    m_ratio = radiusRatio;
    // Fullness is decided from the raw angles, because 0 and 2 pi name the same direction and the
    // difference is lost once they are converted. The ratio must already be stored at this point,
    // as paramAtAngle reads it.
    const bool full = std::fabs(endAngle - startAngle) >= AcGe::kTwoPi - 1e-12;
    m_startParam = paramAtAngle(startAngle);
    m_endParam = full ? m_startParam + AcGe::kTwoPi : EndAbove(m_startParam, paramAtAngle(endAngle));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& c)
{
    assertWriteEnabled();
    m_center = c;
    return Acad::eOk;
}

AcGeVector3d AcDbEllipse::minorAxis() const { return m_normal.crossProduct(m_major) * m_ratio; }

Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double ratio)
{
    if (!(ratio > 0.0 && ratio <= 1.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // The parameters stay as they are, so the polar angles of an arc's ends change with the ratio.
    m_ratio = ratio;
    return Acad::eOk;
}

double AcDbEllipse::paramAtAngle(double angle) const
{
    // The point at parameter t has the direction (cos t, ratio * sin t); this solves for t. With
    // ratio 0.5, an angle of 45 degrees gives atan2(0.707, 0.354), about 63.4 degrees, and
    // angleAtParam turns that back into 45.
    return Wrap(std::atan2(std::sin(angle), m_ratio * std::cos(angle)));
}

double AcDbEllipse::angleAtParam(double param) const
{
    return Wrap(std::atan2(m_ratio * std::sin(param), std::cos(param)));
}

Acad::ErrorStatus AcDbEllipse::setStartAngle(double angle) { return setStartParam(paramAtAngle(angle)); }

Acad::ErrorStatus AcDbEllipse::setEndAngle(double angle) { return setEndParam(paramAtAngle(angle)); }

Acad::ErrorStatus AcDbEllipse::setStartParam(double param)
{
    assertWriteEnabled();
    m_startParam = Wrap(param);
    m_endParam = EndAbove(m_startParam, m_endParam);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setEndParam(double param)
{
    assertWriteEnabled();
    m_endParam = EndAbove(m_startParam, param);
    return Acad::eOk;
}

AcGeCurve2d* AcDbEllipse::makeGeCurve(PlaneFrame& frame) const
{
    // The frame lies in the ellipse's own plane: its elevation is the centre's distance from the
    // origin along the normal.
    frame = PlaneFrame::ocs(m_normal, m_center.asVector().dotProduct(cadhost::db::SafeNormal(m_normal)));
    const AcGeVector3d minor = minorAxis();
    auto* arc = new AcGeEllipArc2d(frame.toPlane(m_center), frame.toPlane(m_major), frame.toPlane(minor),
                                   m_major.length(), minor.length(), m_startParam, m_endParam);
    // Gives the arc the stored range, including an end beyond 2 pi, so that its parameters are the
    // ellipse's own.
    arc->setInterval(AcGeInterval(m_startParam, m_endParam));
    return arc;
}

Acad::ErrorStatus AcDbEllipse::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const
{
    const std::vector<cadhost::db::ParamSpan> spans = cadhost::db::SplitSpans(params, m_startParam, m_endParam, isClosed());
    if (spans.empty())
        return Acad::eInvalidInput;
    for (const cadhost::db::ParamSpan& span : spans) {
        // The start goes back into [0, 2 pi); the piece runs as far as the span.
        auto* piece = static_cast<AcDbEllipse*>(clone());
        // The end is rebuilt from the span's width, not wrapped by itself. An arc over [5, 8] cut
        // at 7 gives a second piece that starts at about 0.717 and ends at 1.717.
        const double start = Wrap(span.from);
        EllipseAccess::setParams(*piece, start, start + (span.to - span.from));
        curveSegments.append(piece);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    projected = nullptr;
    const AcGeVector3d n = plane.normal().normal();
    // Removes the part of each axis along the plane's normal. The results need no longer be at
    // right angles, but they still trace the projected curve at the same parameters. An ellipse
    // seen edge-on flattens to a line and is answered with eNotApplicable.
    const AcGeVector3d u = m_major - n * m_major.dotProduct(n);
    const AcGeVector3d minor = minorAxis();
    const AcGeVector3d v = minor - n * minor.dotProduct(n);
    AcDbEllipse* e =
        cadhost::db::EllipseFromConjugate(plane.closestPointTo(m_center), u, v, m_startParam, m_endParam);
    if (!e)
        return Acad::eNotApplicable;
    e->setPropertiesFrom(this);
    projected = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& xform)
{
    // The new normal comes from the mapped axes. Mirroring X turns axes (2,0,0) and (0,1,0) into
    // (-2,0,0) and (0,1,0), whose cross product points along -Z, so the points keep their order.
    AcDbEllipse* e = cadhost::db::EllipseFromConjugate(xform.apply(m_center), xform.apply(m_major),
                                                       xform.apply(minorAxis()), m_startParam, m_endParam);
    if (!e)
        return Acad::eCannotScaleNonUniformly;
    assertWriteEnabled();
    m_center = e->m_center;
    m_normal = e->m_normal;
    m_major = e->m_major;
    m_ratio = e->m_ratio;
    m_startParam = e->m_startParam;
    m_endParam = e->m_endParam;
    delete e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getGeomExtents(AcDbExtents& extents) const
{
    extents = cadhost::db::ConjugateExtents(m_center, m_major, minorAxis(), m_startParam, m_endParam);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    plane.set(m_center, m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

namespace cadhost {
namespace db {

AcDbEllipse* EllipseFromConjugate(const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v, double t0,
                                  double t1)
{
    const AcGeVector3d cross = u.crossProduct(v);
    // The bound scales with the squared lengths, so nearly parallel vectors are refused alike for
    // small and large ellipses.
    if (cross.length() <= 1e-12 * std::max(u.lengthSqrd(), v.lengthSqrd()) || cross.isZeroLength())
        return nullptr;
    // Rotate the conjugate pair to the principal axes: M(s) = u cos s0 + v sin s0.
    const double s0 = 0.5 * std::atan2(2.0 * u.dotProduct(v), u.lengthSqrd() - v.lengthSqrd());
    AcGeVector3d major = u * std::cos(s0) + v * std::sin(s0);
    AcGeVector3d minor = v * std::cos(s0) - u * std::sin(s0);
    double shift = s0;
    // Rounding can leave the two nearly equal axes in the wrong order. The swap is a quarter turn:
    // negating the old major axis keeps the direction of travel, and the shift grows to match.
    if (minor.length() > major.length()) {
        const AcGeVector3d m = major;
        major = minor;
        minor = -m;
        shift += AcGe::kHalfPi;
    }
    auto* e = new AcDbEllipse();
    EllipseAccess::setParams(*e, 0.0, AcGe::kTwoPi);
    const double span = t1 - t0;
    e->set(c, cross.normal(), major, std::min(1.0, minor.length() / major.length()));
    // Old parameter t is t - shift on the new axes. With a shift of 1.017, a start of 0 becomes
    // about 5.266, and adding the unchanged span keeps a full ellipse full.
    double start = std::fmod(t0 - shift, AcGe::kTwoPi);
    if (start < 0.0)
        start += AcGe::kTwoPi;
    EllipseAccess::setParams(*e, start, start + span);
    return e;
}

AcDbExtents ConjugateExtents(const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v, double t0, double t1)
{
    AcDbExtents ext;
    auto at = [&](double t) { return c + u * std::cos(t) + v * std::sin(t); };
    ext.addPoint(at(t0));
    ext.addPoint(at(t1));
    for (int k = 0; k < 3; ++k) {
        // Coordinate k peaks or bottoms where tan t = v[k] / u[k], which repeats every pi. The
        // steps of j cover a range that starts in [0, 2 pi) and runs up to one turn. For u =
        // (2,0,0), v = (0,1,0) over [pi/4, 3 pi/4], Y peaks at pi/2, which neither end point
        // shows.
        const double base = std::atan2(v[k], u[k]);
        for (int j = -2; j <= 4; ++j) {
            const double t = base + j * AcGe::kPi;
            if (t > t0 && t < t1)
                ext.addPoint(at(t));
        }
    }
    return ext;
}

}  // namespace db
}  // namespace cadhost
