#include "db/dbspline.h"

#include "db/curvegeom.h"
#include "ge/genurb3d.h"
#include "ge/geplane.h"

#include <algorithm>
#include <cmath>
#include <memory>

DB_RX_DEFINE_CREATABLE(AcDbSpline, AcDbCurve)

namespace {

AcGeNurbCurve3d* MakeCurve(int degree, bool rational, bool periodic, const AcGePoint3dArray& ctrl,
                           const AcGeDoubleArray& knots, const AcGeDoubleArray& weights)
{
    const AcGeKnotVector kv(knots);
    if (rational)
        return new AcGeNurbCurve3d(degree, kv, ctrl, weights, periodic);
    return new AcGeNurbCurve3d(degree, kv, ctrl, periodic);
}

bool AllFinite(const AcGePoint3dArray& pts)
{
    for (const AcGePoint3d& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    return true;
}

}  // namespace

AcDbSpline::AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
                       const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol,
                       double knotTol)
{
    setNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol, knotTol);
}

Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                           const AcGeDoubleArray& weights, double controlPtTol, double knotTol)
{
    if (controlPoints.isEmpty() || !AllFinite(controlPoints) || (rational && weights.length() != controlPoints.length()))
        return Acad::eInvalidInput;
    std::unique_ptr<AcGeNurbCurve3d> probe(MakeCurve(degree, rational, periodic, controlPoints, knots, weights));
    if (!probe->isValid())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_degree = degree;
    m_rational = rational;
    m_closed = closed;
    m_periodic = periodic;
    m_ctrl = controlPoints;
    m_knots = knots;
    m_weights = rational ? weights : AcGeDoubleArray();
    m_ctrlTol = controlPtTol;
    m_knotTol = knotTol;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getNurbsData(int& degree, Adesk::Boolean& rational, Adesk::Boolean& closed,
                                           Adesk::Boolean& periodic, AcGePoint3dArray& controlPoints,
                                           AcGeDoubleArray& knots, AcGeDoubleArray& weights, double& controlPtTol,
                                           double& knotTol) const
{
    degree = m_degree;
    rational = m_rational;
    closed = isClosed();
    periodic = m_periodic;
    controlPoints = m_ctrl;
    knots = m_knots;
    weights = m_weights;
    controlPtTol = m_ctrlTol;
    knotTol = m_knotTol;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance)
{
    if (fitPoints.length() < 2 || degree < 1 || degree > 25 || !(fitTolerance >= 0.0) || !AllFinite(fitPoints))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_fit = fitPoints;
    m_fitDegree = degree;
    m_fitTol = fitTolerance;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance) const
{
    if (m_fit.isEmpty())
        return Acad::eNotApplicable;
    fitPoints = m_fit;
    degree = m_fitDegree;
    fitTolerance = m_fitTol;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitPointAt(int index, AcGePoint3d& point) const
{
    if (index < 0 || index >= m_fit.length())
        return Acad::eInvalidIndex;
    point = m_fit[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getControlPointAt(int index, AcGePoint3d& point) const
{
    if (index < 0 || index >= m_ctrl.length())
        return Acad::eInvalidIndex;
    point = m_ctrl[index];
    return Acad::eOk;
}

AcGeNurbCurve3d* AcDbSpline::geCurve() const
{
    if (isNull())
        return nullptr;
    return MakeCurve(m_degree, m_rational, m_periodic, m_ctrl, m_knots, m_weights);
}

// Parameters a hair outside the range (rounding of a caller's sum) still count.
bool AcDbSpline::inRange(const AcGeNurbCurve3d& c, double t) const
{
    const double lo = c.lowerParam(), hi = c.upperParam();
    const double slack = 1e-10 * std::fmax(1.0, std::fabs(hi - lo));
    return t >= lo - slack && t <= hi + slack;
}

#define DB_SPLINE_CURVE(c)                                   \
    std::unique_ptr<AcGeNurbCurve3d> c(geCurve());            \
    if (!c)                                                  \
        return Acad::eDegenerateGeometry;

bool AcDbSpline::isClosed() const
{
    std::unique_ptr<AcGeNurbCurve3d> c(geCurve());
    return c && c->startPoint().isEqualTo(c->endPoint());
}

Acad::ErrorStatus AcDbSpline::getStartParam(double& param) const
{
    DB_SPLINE_CURVE(c)
    param = c->lowerParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getEndParam(double& param) const
{
    DB_SPLINE_CURVE(c)
    param = c->upperParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getStartPoint(AcGePoint3d& point) const
{
    DB_SPLINE_CURVE(c)
    point = c->startPoint();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getEndPoint(AcGePoint3d& point) const
{
    DB_SPLINE_CURVE(c)
    point = c->endPoint();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getPointAtParam(double param, AcGePoint3d& point) const
{
    DB_SPLINE_CURVE(c)
    if (!inRange(*c, param))
        return Acad::eInvalidInput;
    point = c->evalPoint(std::min(std::max(param, c->lowerParam()), c->upperParam()));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    DB_SPLINE_CURVE(c)
    const double t = c->paramOf(point);
    if (!std::isfinite(t) || c->evalPoint(t).distanceTo(point) > cadhost::db::PointTolerance(point))
        return Acad::eInvalidInput;
    param = t;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getDistAtParam(double param, double& dist) const
{
    DB_SPLINE_CURVE(c)
    if (!inRange(*c, param))
        return Acad::eInvalidInput;
    dist = c->length(c->lowerParam(), std::min(std::max(param, c->lowerParam()), c->upperParam()));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getParamAtDist(double dist, double& param) const
{
    DB_SPLINE_CURVE(c)
    const double total = c->length(c->lowerParam(), c->upperParam());
    if (!(dist >= 0.0) || dist > total * (1 + 1e-12) + 1e-12)
        return Acad::eInvalidInput;
    param = c->paramAtLength(c->lowerParam(), std::min(dist, total));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFirstDeriv(double param, AcGeVector3d& deriv) const
{
    DB_SPLINE_CURVE(c)
    if (!inRange(*c, param))
        return Acad::eInvalidInput;
    AcGeVector3dArray d;
    c->evalPoint(std::min(std::max(param, c->lowerParam()), c->upperParam()), 1, d);
    if (d.isEmpty())
        return Acad::eDegenerateGeometry;
    deriv = d[0];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool) const
{
    DB_SPLINE_CURVE(c)
    closest = c->closestPointTo(given);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::explode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& xform)
{
    // NURBS are invariant under affine maps: moving the control and fit
    // points moves the curve.
    assertWriteEnabled();
    for (AcGePoint3d& p : m_ctrl)
        p = xform.apply(p);
    for (AcGePoint3d& p : m_fit)
        p = xform.apply(p);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getGeomExtents(AcDbExtents& extents) const
{
    // The control polygon's box holds the curve (convex hull property).
    if (isNull())
        return Acad::eInvalidExtents;
    extents = AcDbExtents();
    for (const AcGePoint3d& p : m_ctrl)
        extents.addPoint(p);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    planarity = AcDb::kNonPlanar;
    if (isNull())
        return Acad::eDegenerateGeometry;
    // The normal of the widest triangle from the first control point.
    const AcGePoint3d o = m_ctrl[0];
    AcGeVector3d dir, n;
    for (const AcGePoint3d& p : m_ctrl) {
        const AcGeVector3d d = p - o;
        if (dir.isZeroLength())
            dir = d;
        const AcGeVector3d c = dir.crossProduct(d);
        if (c.length() > n.length())
            n = c;
    }
    if (n.isZeroLength()) {
        planarity = AcDb::kLinear;
        plane.set(o, dir.isZeroLength() ? AcGeVector3d::kZAxis : dir.perpVector().normal());
        return Acad::eOk;
    }
    n.normalize();
    if (n.z < 0)
        n.negate();
    for (const AcGePoint3d& p : m_ctrl)
        if (std::fabs((p - o).dotProduct(n)) > cadhost::db::PointTolerance(p))
            return Acad::eNotApplicable;
    planarity = AcDb::kPlanar;
    plane.set(o, n);
    return Acad::eOk;
}

bool AcDbSpline::isPlanar() const
{
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    getPlane(plane, planarity);
    return planarity != AcDb::kNonPlanar;
}
