/*
 * Answers the general curve queries by handing them to a plane curve. Each query asks the virtual
 * makeGeCurve() for a temporary 2D curve and its frame, works in that plane and lifts the result
 * back to world coordinates. Nothing is cached between calls, so a query sees the object's current
 * data. Queries by distance or point are chained through the parameter. SplitSpans() and
 * ProjectionCollapses() work on bare parameters and points, without a curve object.
 */
#include "db/dbcurve.h"

#include "db/curvegeom.h"

#include <algorithm>
#include <cmath>
#include <memory>

using cadhost::db::PlaneFrame;
using cadhost::db::PointTolerance;

DB_RX_DEFINE(AcDbCurve, AcDbEntity)

namespace {

// Owns the curve that makeGeCurve() allocates and frees it when the query returns. The frame has
// meaning only if the curve is not null.
struct GeView {
    PlaneFrame frame;
    std::unique_ptr<AcGeCurve2d> curve;
    explicit operator bool() const { return curve != nullptr; }
};

// Parameters a hair outside the range (rounding of a caller's sum) still count.
bool InRange(const AcGeCurve2d& c, double t)
{
    const double lo = c.lowerParam(), hi = c.upperParam();
    // The slack grows with the range but never drops below 1e-10; for a full circle it is about
    // 6.3e-10.
    const double slack = 1e-10 * std::fmax(1.0, std::fabs(hi - lo));
    return t >= lo - slack && t <= hi + slack;
}

}  // namespace

// A class that does not override this gets eNotApplicable from the queries built on DB_GE_VIEW.
AcGeCurve2d* AcDbCurve::makeGeCurve(PlaneFrame&) const { return nullptr; }

// Declares v in the calling function and returns from that function when there is no curve, so it
// fits only methods that return an ErrorStatus.
#define DB_GE_VIEW(v)                       \
    GeView v;                               \
    v.curve.reset(makeGeCurve(v.frame));    \
    if (!v)                                 \
        return Acad::eNotApplicable;

bool AcDbCurve::isClosed() const
{
    GeView v;
    v.curve.reset(makeGeCurve(v.frame));
    return v && v.curve->isClosed();
}

bool AcDbCurve::isPeriodic() const { return false; }

Acad::ErrorStatus AcDbCurve::getStartParam(double& param) const
{
    DB_GE_VIEW(v)
    param = v.curve->lowerParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getEndParam(double& param) const
{
    DB_GE_VIEW(v)
    param = v.curve->upperParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& point) const
{
    DB_GE_VIEW(v)
    point = v.frame.toWorld(v.curve->evalPoint(v.curve->lowerParam()));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& point) const
{
    DB_GE_VIEW(v)
    point = v.frame.toWorld(v.curve->evalPoint(v.curve->upperParam()));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getPointAtParam(double param, AcGePoint3d& point) const
{
    DB_GE_VIEW(v)
    if (!InRange(*v.curve, param))
        return Acad::eInvalidInput;
    point = v.frame.toWorld(v.curve->evalPoint(param));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    DB_GE_VIEW(v)
    const double tol = PointTolerance(point);
    // The height has to be tested first, because it is lost once the point is expressed in the
    // plane.
    if (std::fabs(v.frame.height(point)) > tol)
        return Acad::eInvalidInput;
    const AcGePoint2d p = v.frame.toPlane(point);
    const double t = v.curve->paramOf(p);
    // The parameter is evaluated again to prove that the point lies on the curve. On failure param
    // is left unchanged.
    if (v.curve->evalPoint(t).distanceTo(p) > tol)
        return Acad::eInvalidInput;
    param = t;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getDistAtParam(double param, double& dist) const
{
    DB_GE_VIEW(v)
    if (!InRange(*v.curve, param))
        return Acad::eInvalidInput;
    dist = v.curve->length(v.curve->lowerParam(), param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getParamAtDist(double dist, double& param) const
{
    DB_GE_VIEW(v)
    const double total = v.curve->length(v.curve->lowerParam(), v.curve->upperParam());
    // The upper limit allows for rounding in a caller's sum: a curve of length 10 accepts about
    // 1.1e-11 more. Negative distances get no slack.
    if (dist < 0.0 || dist > total * (1.0 + 1e-12) + 1e-12)
        return Acad::eInvalidInput;
    param = v.curve->paramAtLength(v.curve->lowerParam(), dist);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getDistAtPoint(const AcGePoint3d& point, double& dist) const
{
    double t = 0;
    Acad::ErrorStatus es = getParamAtPoint(point, t);
    return es != Acad::eOk ? es : getDistAtParam(t, dist);
}

Acad::ErrorStatus AcDbCurve::getPointAtDist(double dist, AcGePoint3d& point) const
{
    double t = 0;
    Acad::ErrorStatus es = getParamAtDist(dist, t);
    return es != Acad::eOk ? es : getPointAtParam(t, point);
}

Acad::ErrorStatus AcDbCurve::getFirstDeriv(double param, AcGeVector3d& deriv) const
{
    DB_GE_VIEW(v)
    AcGeVector2dArray d;
    v.curve->evalPoint(param, 1, d);
    if (d.isEmpty())
        return Acad::eInvalidInput;
    deriv = v.frame.toWorld(d[0]);
    return Acad::eOk;
}

// For a curve in a plane, the height of the given point adds the same amount to every squared
// distance, so the nearest point can be sought in 2D.
Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool) const
{
    DB_GE_VIEW(v)
    closest = v.frame.toWorld(v.curve->closestPointTo(v.frame.toPlane(given)));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getSplitCurves(const AcGeDoubleArray&, AcDbVoidPtrArray&) const
{
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getOrthoProjectedCurve(const AcGePlane&, AcDbCurve*& projected) const
{
    // Cleared so that the caller is not left with an old pointer after the refusal.
    projected = nullptr;
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getArea(double& area) const
{
    area = 0.0;
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::reverseCurve() { return Acad::eNotApplicable; }

namespace cadhost {
namespace db {

// Turns split parameters into consecutive spans. An open range 0 to 10 cut at 7 and 3 gives 0-3,
// 3-7 and 7-10. A closed one has no natural ends: 0 to 2 pi cut at 1 and 4 gives 1-4 and 4 to 1 +
// 2 pi. Without a usable cut the result is empty.
std::vector<ParamSpan> SplitSpans(const AcGeDoubleArray& params, double start, double end, bool closed)
{
    // The geometry library's split gives no piece this close to an end.
    const double eps = 1e-12 * std::fmax(1.0, std::fabs(end - start));
    std::vector<double> cuts;
    for (double p : params) {
        // NaN would also break the ordering that std::sort needs.
        if (!std::isfinite(p))
            continue;
        // On a closed curve both ends are the same point, so a cut at either is stored as exactly
        // start. The comparison with start further down relies on this.
        if (closed && p >= start - eps && p <= end + eps)
            cuts.push_back(p <= start + eps || p >= end - eps ? start : p);
        else if (p > start + eps && p < end - eps)
            cuts.push_back(p);
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<double> kept;
    // Drops repeated cuts, which would give empty spans. Comparing with the last kept value is
    // enough because the list is sorted.
    for (double c : cuts)
        if (kept.empty() || c - kept.back() > eps)
            kept.push_back(c);
    std::vector<ParamSpan> spans;
    if (kept.empty())
        return spans;
    if (!closed) {
        kept.insert(kept.begin(), start);
        kept.push_back(end);
    }
    for (size_t i = 1; i < kept.size(); ++i)
        spans.push_back({kept[i - 1], kept[i]});
    if (closed)
        spans.push_back({kept.back(), kept.front() == start ? end : kept.front() + (end - start)});
    return spans;
}

namespace {

// 0 for one point, 1 for points on a line, 2 for more, relative to their spread.
int Spread(const AcGePoint3dArray& pts)
{
    if (pts.isEmpty())
        return 0;
    const AcGePoint3d o = pts[0];
    AcGeVector3d far;
    for (const AcGePoint3d& p : pts)
        if ((p - o).lengthSqrd() > far.lengthSqrd())
            far = p - o;
    const double size = far.length();
    // Points closer together than the point tolerance count as one.
    if (!(size > PointTolerance(o)))
        return 0;
    // With a unit direction, the cross product's length is the distance from the line. For (0,0),
    // (4,0), (4,3) the far point is 5 away and (4,0) lies 2.4 off the line, so the answer is 2.
    const AcGeVector3d dir = far / size;
    for (const AcGePoint3d& p : pts)
        if ((p - o).crossProduct(dir).length() > 1e-9 * size)
            return 2;
    return 1;
}

}  // namespace

// True when the projection loses a dimension: a circle seen edge-on drops from 2 to 1, a line seen
// along itself from 1 to 0.
bool ProjectionCollapses(const AcGePoint3dArray& original, const AcGePoint3dArray& projected)
{
    return Spread(projected) < Spread(original);
}

}  // namespace db
}  // namespace cadhost
