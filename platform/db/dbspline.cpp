/*
 * Answers curve queries on a spline by building a geometry library NURBS curve from the stored
 * control points, knots and weights, which are what the object really keeps. Queries go through
 * curve() or lengths(), both served by m_cache, so a method that changes the stored arrays must
 * reset the cache as well. Fit points are turned into cubic control points when they are set and
 * are then kept beside them, so transforms and projections have to move both sets. Splitting cuts
 * the library curve, takes the parts back to plain arrays and makes a new spline of each.
 */
#include "db/dbspline.h"

#include "db/curvegeom.h"
#include "ge/gecubicfit.h"
#include "ge/genurb3d.h"
#include "ge/geplane.h"

#include <algorithm>
#include <cmath>
#include <memory>

DB_RX_DEFINE_CREATABLE(AcDbSpline, AcDbCurve)

namespace {

// The caller owns the result. Weights are passed on only for a rational curve, so a non-rational
// caller may give an empty array, as setFitData does.
AcGeNurbCurve3d* MakeCurve(int degree, bool rational, bool periodic, const AcGePoint3dArray& ctrl,
                           const AcGeDoubleArray& knots, const AcGeDoubleArray& weights)
{
    const AcGeKnotVector kv(knots);
    if (rational)
        return new AcGeNurbCurve3d(degree, kv, ctrl, weights, periodic);
    return new AcGeNurbCurve3d(degree, kv, ctrl, periodic);
}

// False for a NaN or infinite coordinate. An empty array passes, which getOrthoProjectedCurve
// needs for a spline without fit points.
bool AllFinite(const AcGePoint3dArray& pts)
{
    for (const AcGePoint3d& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    return true;
}

// The definition of a non-periodic NURBS curve, as plain arrays.
struct Definition {
    int degree = 3;
    bool rational = false;
    AcGeDoubleArray knots, weights;
    AcGePoint3dArray ctrl;
};

Definition DefinitionOf(const AcGeNurbCurve3d& c)
{
    Definition d;
    d.degree = c.degree();
    d.rational = c.isRational();
    d.knots = c.knots().asArray();
    c.getControlPoints(d.ctrl);
    c.getWeights(d.weights);
    return d;
}

std::unique_ptr<AcGeNurbCurve3d> CurveOf(const Definition& d)
{
    return std::unique_ptr<AcGeNurbCurve3d>(MakeCurve(d.degree, d.rational, false, d.ctrl, d.knots, d.weights));
}

// The part of c over [a, b] by the geometry library's split, knot values kept.
std::unique_ptr<AcGeNurbCurve3d> Piece(const AcGeNurbCurve3d& c, double a, double b)
{
    // Works on a copy, cut at the start first and then at the end. Since knot values are kept, b
    // still names the same place after the first cut. A bound at or outside the end of the domain
    // needs no cut, so the full range gives a plain copy.
    std::unique_ptr<AcGeCurve3d> cur(c.copy());
    AcGeCurve3d *first = nullptr, *second = nullptr;
    if (a > c.lowerParam()) {
        cur->getSplitCurves(a, first, second);
        delete first;
        // Each split hands back two new curves: the unwanted one is deleted, and reset frees the
        // curve that was cut. A split that gives no second part leaves cur null, hence the test
        // before the next cut.
        cur.reset(second);
    }
    if (cur && b < c.upperParam()) {
        cur->getSplitCurves(b, first, second);
        delete second;
        cur.reset(first);
    }
    return std::unique_ptr<AcGeNurbCurve3d>(static_cast<AcGeNurbCurve3d*>(cur.release()));
}

// The same curve with the start of its domain knotted degree + 1 times, so
// that its first control point is its start point.
Definition ClampStart(const AcGeNurbCurve3d& c)
{
    AcGeNurbCurve3d w(c);
    const int p = w.degree();
    // The domain starts at knot number p; on an unclamped curve the knots before it lie outside
    // the domain. Inserting a knot leaves the shape as it is, and the loop stops as soon as the
    // library refuses another.
    const double lo = w.knotAt(p), tol = w.knots().tolerance();
    for (int i = 0; i < p && w.insertKnot(lo); ++i) {
    }
    Definition d = DefinitionOf(w), out = d;
    int j = 0, mult = 0;
    while (j < d.knots.length() && std::fabs(d.knots[j] - lo) > tol)
        ++j;
    while (j + mult < d.knots.length() && std::fabs(d.knots[j + mult] - lo) <= tol)
        ++mult;
    // For a cubic with knots -3 -2 -1 0 0 0 1 ..., j is 3 and mult is 3, so first is 2: control
    // points 0 and 1 act only before the domain and are dropped.
    const int first = j + mult - (p + 1);  // the control point at lo
    if (first < 0)
        return d;
    out.knots.removeAll();
    out.ctrl.removeAll();
    out.weights.removeAll();
    // Writes exactly degree + 1 copies of lo, however many were found. With the knots after the
    // run and the control points from first on, this keeps the count a NURBS needs: knots =
    // control points + degree + 1.
    for (int i = 0; i <= p; ++i)
        out.knots.append(lo);
    for (int i = j + mult; i < d.knots.length(); ++i)
        out.knots.append(d.knots[i]);
    for (int i = first; i < d.ctrl.length(); ++i) {
        out.ctrl.append(d.ctrl[i]);
        if (d.rational)
            out.weights.append(d.weights[i]);
    }
    return out;
}

// The same curve run backwards, t -> -t.
Definition Reversed(const Definition& d)
{
    Definition r = d;
    r.knots.removeAll();
    r.ctrl.removeAll();
    r.weights.removeAll();
    // Negating as well as reversing keeps the knots in ascending order: 0 0 1 3 becomes -3 -1 0 0.
    // Control points and weights only change order, so each weight stays with its point.
    for (int i = d.knots.length(); i-- > 0;)
        r.knots.append(-d.knots[i]);
    for (int i = d.ctrl.length(); i-- > 0;)
        r.ctrl.append(d.ctrl[i]);
    for (int i = d.weights.length(); i-- > 0;)
        r.weights.append(d.weights[i]);
    return r;
}

// Reverses the curve, clamps what is now its start and reverses it back. The second negation
// restores the knot values, so the parameters are those of c.
Definition ClampEnd(const AcGeNurbCurve3d& c) { return Reversed(ClampStart(*CurveOf(Reversed(DefinitionOf(c))))); }

// The piece of a closed curve from a through its end round to b: the part over
// [a, upper] followed by the part over [lower, b] moved on by one period.
std::unique_ptr<AcGeNurbCurve3d> WrapPiece(const AcGeNurbCurve3d& c, double a, double b)
{
    std::unique_ptr<AcGeNurbCurve3d> tail = Piece(c, a, c.upperParam()), head = Piece(c, c.lowerParam(), b);
    if (!tail || !head)
        return nullptr;
    // Both sides of the joint are clamped so that the tail's last control point and the head's
    // first are the joint itself, and the two arrays can be put end to end.
    const Definition r = ClampEnd(*tail), l = ClampStart(*head);
    const int p = r.degree;
    const double period = c.upperParam() - c.lowerParam();
    Definition out = r;
    // The joint keeps only degree copies of its knot. For a cubic over 0 to 10 with a = 7 and b =
    // 2, the tail 7 7 7 7 10 10 10 10 loses one 10 and the head adds 12 12 12 12: 11 knots for 4 +
    // 3 control points.
    out.knots.removeLast();
    for (int i = p + 1; i < l.knots.length(); ++i)
        out.knots.append(l.knots[i] + period);
    // The shared point is the tail's last; the head's weights are scaled to
    // meet it, which leaves the head's shape as it was.
    const double scale = r.rational ? r.weights.last() / l.weights.first() : 1.0;
    // Starts at 1 because the head's first control point is the tail's last. If the tail ends with
    // weight 2 and the head begins with 0.5, scale is 4 and every head weight is multiplied by it.
    for (int i = 1; i < l.ctrl.length(); ++i) {
        out.ctrl.append(l.ctrl[i]);
        if (r.rational)
            out.weights.append(l.weights[i] * scale);
    }
    return CurveOf(out);
}

}  // namespace

AcDbSpline::AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
                       const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol,
                       double knotTol)
{
    // The constructor has no way to report a status: when the data is refused, the members keep
    // their initial values.
    setNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol, knotTol);
}

AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, int order, double fitTolerance)
{
    // The order is the degree plus one, so order 4 asks for degree 3.
    setFitData(fitPoints, order - 1, fitTolerance);
}

AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                       const AcGeVector3d& endTangent, int order, double fitTolerance)
{
    setFitData(fitPoints, order - 1, fitTolerance, startTangent, endTangent);
}

Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                           const AcGeDoubleArray& weights, double controlPtTol, double knotTol)
{
    // All checks come before the first change, so refused data leaves the spline as it was. The
    // weight count is tested here because a rational curve needs one weight for each control
    // point.
    if (controlPoints.isEmpty() || !AllFinite(controlPoints) || (rational && weights.length() != controlPoints.length()))
        return Acad::eInvalidInput;
    // A trial curve lets the library judge the degree, knots and counts together; it is thrown
    // away and curve() builds its own later.
    std::unique_ptr<AcGeNurbCurve3d> probe(MakeCurve(degree, rational, periodic, controlPoints, knots, weights));
    if (!probe->isValid())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_cache.reset();
    m_degree = degree;
    m_rational = rational;
    // Kept as given, but isClosed() does not read it; setFitData does, to choose a closed
    // interpolation.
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
    // Measured from the end points, so it can differ from the flag given to setNurbsData.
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
    // Zero vectors stand for no tangents; getFitData reads them the same way.
    return setFitData(fitPoints, degree, fitTolerance, AcGeVector3d(), AcGeVector3d());
}

Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                         const AcGeVector3d& startTangent, const AcGeVector3d& endTangent)
{
    // The test written as !(x >= 0) also refuses a NaN tolerance. Two points are the least that
    // can be interpolated.
    if (fitPoints.length() < 2 || degree < 1 || degree > 25 || !(fitTolerance >= 0.0) || !AllFinite(fitPoints))
        return Acad::eInvalidInput;
    AcGePoint3dArray ctrl;
    AcGeDoubleArray knots;
    // The curve passes through the fit points whatever the tolerance; degree and tolerance are
    // stored only to be reported by getFitData. With degree 5 the fit data says 5, while the curve
    // itself is cubic.
    if (!AcGeCubicFit::interpolate(fitPoints, startTangent, endTangent, m_closed || m_periodic, ctrl, knots))
        return Acad::eInvalidInput;
    std::unique_ptr<AcGeNurbCurve3d> probe(MakeCurve(3, false, false, ctrl, knots, AcGeDoubleArray()));
    if (!probe->isValid())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_cache.reset();
    m_fit = fitPoints;
    m_startTangent = startTangent;
    m_endTangent = endTangent;
    m_fitDegree = degree;
    m_fitTol = fitTolerance;
    m_degree = 3;
    m_rational = false;
    m_ctrl = ctrl;
    m_knots = knots;
    m_weights = AcGeDoubleArray();
    m_closed = m_closed || probe->isClosed();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance) const
{
    // A spline made from control points has no fit data; the outputs are then left untouched.
    if (m_fit.isEmpty())
        return Acad::eNotApplicable;
    fitPoints = m_fit;
    degree = m_fitDegree;
    fitTolerance = m_fitTol;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                                         Adesk::Boolean& tangentsExist, AcGeVector3d& startTangent,
                                         AcGeVector3d& endTangent) const
{
    const Acad::ErrorStatus es = getFitData(fitPoints, degree, fitTolerance);
    if (es != Acad::eOk)
        return es;
    // True when either end has a tangent, so a caller may still receive one zero vector.
    tangentsExist = !m_startTangent.isZeroLength() || !m_endTangent.isZeroLength();
    startTangent = m_startTangent;
    endTangent = m_endTangent;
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
    // Makes a new curve at each call, owned by the caller. The methods here use curve() instead,
    // which goes through the cache.
    if (isNull())
        return nullptr;
    return MakeCurve(m_degree, m_rational, m_periodic, m_ctrl, m_knots, m_weights);
}

const AcGeNurbCurve3d* AcDbSpline::curve() const
{
    // The result is for use within a call: do not hold it across anything that resets m_cache.
    return m_cache.curve([this] { return std::unique_ptr<AcGeNurbCurve3d>(geCurve()); });
}

const cadhost::db::SplineLengths* AcDbSpline::lengths() const
{
    return m_cache.lengths([this] { return std::unique_ptr<AcGeNurbCurve3d>(geCurve()); });
}

// Parameters a hair outside the range (rounding of a caller's sum) still count.
bool AcDbSpline::inRange(const AcGeNurbCurve3d& c, double t) const
{
    // The slack grows with the range but not below 1e-10: a domain of 0 to 1000 allows 1e-7 beyond
    // either end. A NaN parameter fails both comparisons and is refused.
    const double lo = c.lowerParam(), hi = c.upperParam();
    const double slack = 1e-10 * std::fmax(1.0, std::fabs(hi - lo));
    return t >= lo - slack && t <= hi + slack;
}

// Declares c and returns from the calling method when there is no curve, so it fits only methods
// that return an ErrorStatus; isClosed makes its own null test.
#define DB_SPLINE_CURVE(c)            \
    const AcGeNurbCurve3d* c = curve(); \
    if (!c)                           \
        return Acad::eDegenerateGeometry;

bool AcDbSpline::isClosed() const
{
    // Decided by whether the end points coincide within the library's tolerance, not by m_closed.
    // A spline without a curve is not closed.
    const AcGeNurbCurve3d* c = curve();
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
    // A parameter accepted within the slack is brought back to the end of the domain, so
    // 10.0000000001 on a range of 0 to 10 is evaluated at 10.
    point = c->evalPoint(std::min(std::max(param, c->lowerParam()), c->upperParam()));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    DB_SPLINE_CURVE(c)
    const double t = c->paramOf(point);
    // The parameter found is checked by evaluating it: a point off the curve by more than the
    // point tolerance is refused, not answered with the nearest place.
    if (!std::isfinite(t) || c->evalPoint(t).distanceTo(point) > cadhost::db::PointTolerance(point))
        return Acad::eInvalidInput;
    param = t;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getDistAtParam(double param, double& dist) const
{
    const cadhost::db::SplineLengths* l = lengths();
    if (!l)
        return Acad::eDegenerateGeometry;
    // The range is that of the curve the lengths were measured on.
    if (!inRange(l->curve(), param))
        return Acad::eInvalidInput;
    dist = l->distAt(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getParamAtDist(double dist, double& param) const
{
    const cadhost::db::SplineLengths* l = lengths();
    if (!l)
        return Acad::eDegenerateGeometry;
    const double total = l->total();
    // Refuses negative and NaN distances. A little over the total is let through for rounding,
    // about 1e-9 at a length of 1000, and then cut back to the total.
    if (!(dist >= 0.0) || dist > total * (1 + 1e-12) + 1e-12)
        return Acad::eInvalidInput;
    param = l->paramAt(std::min(dist, total));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFirstDeriv(double param, AcGeVector3d& deriv) const
{
    DB_SPLINE_CURVE(c)
    if (!inRange(*c, param))
        return Acad::eInvalidInput;
    AcGeVector3dArray d;
    // Only the derivative is wanted; the point returned is dropped. The first derivative is entry
    // 0 of the array.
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

Acad::ErrorStatus AcDbSpline::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const
{
    DB_SPLINE_CURVE(c)
    const std::vector<cadhost::db::ParamSpan> spans =
        cadhost::db::SplitSpans(params, c->lowerParam(), c->upperParam(), isClosed());
    if (spans.empty())
        return Acad::eInvalidInput;
    // Pieces are held here until all have succeeded, so a failure frees them and leaves
    // curveSegments unchanged.
    std::vector<std::unique_ptr<AcDbSpline>> pieces;
    for (const cadhost::db::ParamSpan& span : spans) {
        // A span that ends beyond the upper parameter runs through the joint of a closed curve. On
        // a domain of 0 to 10, the span 7 to 12 becomes WrapPiece from 7 round to 2.
        std::unique_ptr<AcGeNurbCurve3d> g =
            span.to <= c->upperParam() ? Piece(*c, span.from, span.to)
                                       : WrapPiece(*c, span.from, span.to - (c->upperParam() - c->lowerParam()));
        if (!g || !g->isValid())
            return Acad::eGeneralModelingFailure;
        const Definition d = DefinitionOf(*g);
        auto piece = std::make_unique<AcDbSpline>();
        // Each piece is an open, non-periodic spline that keeps the parameters of the original:
        // the part from 3 to 7 starts at 3, not at 0.
        if (piece->setNurbsData(d.degree, d.rational, false, false, d.ctrl, d.knots, d.weights, m_ctrlTol,
                                m_knotTol) != Acad::eOk)
            return Acad::eGeneralModelingFailure;
        piece->setPropertiesFrom(this);
        pieces.push_back(std::move(piece));
    }
    for (std::unique_ptr<AcDbSpline>& piece : pieces)
        curveSegments.append(piece.release());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    projected = nullptr;
    if (isNull())
        return Acad::eDegenerateGeometry;
    AcGePoint3dArray ctrl, fit;
    // Orthogonal projection is an affine map, so projecting the control points projects the curve;
    // knots and weights carry over unchanged through the clone.
    for (const AcGePoint3d& p : m_ctrl)
        ctrl.append(plane.closestPointTo(p));
    for (const AcGePoint3d& p : m_fit)
        fit.append(plane.closestPointTo(p));
    if (!AllFinite(ctrl) || !AllFinite(fit))
        return Acad::eInvalidInput;
    if (cadhost::db::ProjectionCollapses(m_ctrl, ctrl))
        return Acad::eNotApplicable;
    // Must be of unit length, or the subtraction below would take away the wrong amount. For a
    // plane with normal Z, the tangent (1, 2, 3) becomes (1, 2, 0).
    const AcGeVector3d n = plane.normal().normal();
    auto* s = static_cast<AcDbSpline*>(clone());
    s->m_ctrl = ctrl;
    s->m_fit = fit;
    s->m_startTangent = m_startTangent - n * m_startTangent.dotProduct(n);
    s->m_endTangent = m_endTangent - n * m_endTangent.dotProduct(n);
    // The clone must not answer from a curve built on the control points before projection.
    s->m_cache.reset();
    projected = s;
    return Acad::eOk;
}

// A spline is not broken into simpler entities; the array is left as it is.
Acad::ErrorStatus AcDbSpline::explode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& xform)
{
    // NURBS are invariant under affine maps: moving the control and fit
    // points moves the curve.
    assertWriteEnabled();
    // Knots and weights stay, but the cached curve and lengths belong to the old control points.
    m_cache.reset();
    for (AcGePoint3d& p : m_ctrl)
        p = xform.apply(p);
    for (AcGePoint3d& p : m_fit)
        p = xform.apply(p);
    // Moved with the fit points, so that the fit data still describes the moved curve.
    m_startTangent = xform.apply(m_startTangent);
    m_endTangent = xform.apply(m_endTangent);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getGeomExtents(AcDbExtents& extents) const
{
    // The control polygon's box holds the curve (convex hull property).
    if (isNull())
        return Acad::eInvalidExtents;
    // Begins with an empty box, so whatever the caller passed in is not merged. The result may be
    // larger than the curve: a parabola with control heights 0, 2, 0 rises only to 1, but the box
    // reaches 2.
    extents = AcDbExtents();
    for (const AcGePoint3d& p : m_ctrl)
        extents.addPoint(p);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    // Set before the null check so that isPlanar, which ignores the status, has an answer to read.
    planarity = AcDb::kNonPlanar;
    if (isNull())
        return Acad::eDegenerateGeometry;
    // When the control points share a plane, the curve lies in it too, so no points on the curve
    // need testing.
    return cadhost::db::PlaneOfPoints(m_ctrl, plane, planarity);
}

bool AcDbSpline::isPlanar() const
{
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    getPlane(plane, planarity);
    // Any answer other than kNonPlanar counts as planar; a spline without data is not.
    return planarity != AcDb::kNonPlanar;
}
