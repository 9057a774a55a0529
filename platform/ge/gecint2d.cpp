/*
 * Finds where two planar curves meet by collecting pairs of parameters, one for each curve, and
 * turning them into points at the end. Both set() and the main constructor lead to compute(),
 * which picks a solver from the two curve types. Closed-form solvers work on the unbounded line or
 * full circle or ellipse first, then keep the solutions that fall inside each curve's interval.
 * Their hits then pass through end-touch, merge and, for equal types, overlap steps, while other
 * pairs go to the numeric routine.
 */
#include "ge/gecint2d.h"

#include <algorithm>
#include <cmath>

#include "ge/gecirarc2d.h"
#include "ge/gecurvepair.h"
#include "ge/geelarc2d.h"
#include "ge/gelnsg2d.h"

using AcGeCurvePair::Hit;

namespace {

// A hit found with the curves in swapped roles goes back into (c1, c2) order.
void push(std::vector<Hit>& hits, bool swapped, double tFirst, double tSecond)
{
    hits.push_back(swapped ? Hit{tSecond, tFirst} : Hit{tFirst, tSecond});
}

// Line parameter s accepted up to tol (in length) beyond the ends, then clamped.
bool lineParamOk(const AcGeLineSeg2d& l, double& s, double tol)
{
    // Dividing by the length turns a distance into a parameter step: for a segment of length 10
    // over [0, 1] and tol 0.01, ext is 0.001, so s = 1.0005 is accepted and becomes 1. The span
    // must not have zero length. The negated test also rejects a NaN.
    double ext = tol / l.span().length();
    if (!(s >= l.lowerParam() - ext && s <= l.upperParam() + ext))
        return false;
    s = std::clamp(s, l.lowerParam(), l.upperParam());
    return true;
}

// Angle-like parameter theta mapped into [lower, upper] with angular slack angTol.
template <class Arc>
bool angleParamOk(const Arc& c, double theta, double angTol, double& t)
{
    // wrapParam gives a value at or above the lower end, so an angle just before the start comes
    // out almost a full turn too high. The second test catches this: on [0, 1] with theta slightly
    // below 0, t is near 2 pi, and one turn less brings it back within angTol of 0.
    t = c.wrapParam(theta);
    if (t > c.upperParam() + angTol && t - AcGe::kTwoPi >= c.lowerParam() - angTol)
        t -= AcGe::kTwoPi;
    if (t > c.upperParam() + angTol)
        return false;
    t = std::clamp(t, c.lowerParam(), c.upperParam());
    return true;
}

void lineLine(const AcGeLineSeg2d& a, const AcGeLineSeg2d& b, double tol, std::vector<Hit>& hits)
{
    AcGeVector2d u = a.span(), v = b.span(), w = b.anchor() - a.anchor();
    // den is the product of the lengths and the sine of the angle between the lines, so comparing
    // it with the lengths tests the angle alone, whatever the size of the drawing.
    double den = u.crossProduct(v);
    // Parallel lines meet only where an end touches the other line.
    if (std::fabs(den) > 1e-12 * u.length() * v.length()) {
        // Crossing both sides of s*u - t*v = w with v or with u leaves one unknown. With u =
        // (2,0), v = (0,2) and w = (1,-1), den is 4 and both s and t are 0.5.
        double s = w.crossProduct(v) / den, t = w.crossProduct(u) / den;
        if (lineParamOk(a, s, tol) && lineParamOk(b, t, tol))
            hits.push_back({s, t});
    }
}

void lineCircle(const AcGeLineSeg2d& l, const AcGeCircArc2d& c, bool swapped, double tol, std::vector<Hit>& hits)
{
    AcGeVector2d A = l.anchor() - c.anchor(), u = l.span();
    double uu = u.lengthSqrd(), r = c.radius();
    // sf is the line parameter of the point nearest the centre, and d is that point's distance
    // from the centre.
    double sf = -A.dotProduct(u) / uu;
    double d = (A + u * sf).length();
    if (d > r + tol)
        return;
    // Two crossings closer than tol are one tangent point at the foot.
    double h = d < r ? std::sqrt((r - d) * (r + d) / uu) : 0.0;
    // h is a parameter offset, so multiplying by the span length gives the real half chord. With r
    // = 5, d = 3 and a span of length 2, h is 2 and the chord is 8.
    int n = 2.0 * h * std::sqrt(uu) > tol ? 2 : 1;
    double ss[2] = {n == 2 ? sf - h : sf, sf + h};
    for (int i = 0; i < n; ++i) {
        double s = ss[i], t;
        if (!lineParamOk(l, s, tol))
            continue;
        // tol / r turns a distance along the circle into an angle.
        if (angleParamOk(c, c.angleOfLocal(A + u * s), tol / r, t))
            push(hits, swapped, s, t);
    }
}

void circleCircle(const AcGeCircArc2d& a, const AcGeCircArc2d& b, double tol, std::vector<Hit>& hits)
{
    AcGeVector2d w = b.anchor() - a.anchor();
    double d = w.length(), r1 = a.radius(), r2 = b.radius();
    // Concentric circles share no point or an overlap; ends that touch are
    // found by the end test of the caller.
    if (d <= tol || d > r1 + r2 + tol || d < std::fabs(r1 - r2) - tol)
        return;
    AcGeVector2d e = w / d;
    // x is the signed distance from a's centre, along the line of centres, to the chord through
    // both crossings, and h2 is the squared half chord. Radii 5 and 5 with centres 8 apart give x
    // = 4, h2 = 9 and a half chord of 3.
    double x = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    double h2 = r1 * r1 - x * x;
    AcGeVector2d pts[2];
    int n = 1;
    bool tangent = !(h2 > 0.0) || 2.0 * std::sqrt(h2) <= tol;
    if (tangent) {
        // Circles that miss each other by up to tol can put x beyond the radius; the clamp returns
        // the point to circle a. x is negative when a touches b from inside: radii 1 and 3 at
        // distance 2 give x = -1.
        pts[0] = e * std::clamp(x, -r1, r1);
    } else {
        double h = std::sqrt(h2);
        pts[0] = e * x - e.perpVector() * h;
        pts[1] = e * x + e.perpVector() * h;
        n = 2;
    }
    for (int i = 0; i < n; ++i) {
        double t1, t2;
        // The points are relative to a's centre, so w is subtracted to measure them from b's
        // centre.
        if (angleParamOk(a, a.angleOfLocal(pts[i]), tol / r1, t1) &&
            angleParamOk(b, b.angleOfLocal(pts[i] - w), tol / r2, t2))
            hits.push_back({t1, t2});
    }
}

// The affine map that takes the ellipse onto the unit circle keeps the line a
// line and its parameter unchanged.
void lineEllipse(const AcGeLineSeg2d& l, const AcGeEllipArc2d& e, bool swapped, double tol, std::vector<Hit>& hits)
{
    AcGeVector2d A, u;
    if (!e.toCircleFrame(l.anchor() - e.anchor(), A) || !e.toCircleFrame(l.span(), u))
        return;
    double rMax = std::fmax(e.majorRadius(), e.minorRadius()), rMin = std::fmin(e.majorRadius(), e.minorRadius());
    double uu = u.lengthSqrd();
    double sf = -A.dotProduct(u) / uu;
    double d = (A + u * sf).length();
    // The map onto the unit circle enlarges a distance by at most 1 / rMin, so a foot point
    // farther out than this is more than tol from the ellipse. With radii 10 and 2 and tol 0.01, d
    // above 1.005 is rejected, and d below 0.999 skips the tangency check that follows.
    if (d > 1.0 + tol / rMin)
        return;
    bool tangent = false;
    if (d >= 1.0 - tol / rMax) {
        // Near tangency the foot point decides, measured in real space.
        AcGeVector2d q = (l.anchor() - e.anchor()) + l.span() * sf, p;
        e.evalLocal(e.closestParam(q), p, nullptr, nullptr);
        tangent = (p - q).length() <= tol;
        if (!tangent && d >= 1.0)
            return;
    }
    // A tangent foot may lie slightly outside the circle, where the root would be of a negative
    // number, so h is set to 0 without computing it.
    double h = tangent ? 0.0 : std::sqrt((1.0 - d) * (1.0 + d) / uu);
    if (2.0 * h * l.span().length() <= tol)
        h = 0.0;
    double ss[2] = {sf - h, sf + h};
    int n = h > 0.0 ? 2 : 1;
    for (int i = 0; i < n; ++i) {
        double s = ss[i], t;
        if (!lineParamOk(l, s, tol))
            continue;
        AcGeVector2d uv = A + u * s;
        // The angle in the circle frame is the ellipse's own parameter, not the direction seen
        // from its centre. A parameter step moves the point at least rMin times as far, hence the
        // slack tol / rMin.
        if (angleParamOk(e, std::atan2(uv.y, uv.x), tol / rMin, t))
            push(hits, swapped, s, t);
    }
}

// Same class, interval and points: a copy of the same curve.
bool sameCurve(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol)
{
    if (&a == &b)
        return true;
    if (a.type() != b.type())
        return false;
    double lo = a.lowerParam(), hi = a.upperParam();
    double ptol = 1e-12 * std::fmax(1.0, std::fabs(hi - lo));
    if (std::fabs(lo - b.lowerParam()) > ptol || std::fabs(hi - b.upperParam()) > ptol)
        return false;
    // Nine evenly spaced samples, both ends included, must agree within tol at equal parameters,
    // so the same shape traced in reverse does not count as a copy.
    for (int i = 0; i <= 8; ++i) {
        double t = lo + (hi - lo) * i / 8.0;
        if (a.evalPoint(t).distanceTo(b.evalPoint(t)) > tol)
            return false;
    }
    return true;
}

}  // namespace

AcGeCurveCurveInt2d::AcGeCurveCurveInt2d() = default;

AcGeCurveCurveInt2d::AcGeCurveCurveInt2d(const AcGeCurve2d& c1, const AcGeCurve2d& c2, const AcGeTol& tol)
{
    set(c1, c2, tol);
}

AcGeCurveCurveInt2d& AcGeCurveCurveInt2d::set(const AcGeCurve2d& c1, const AcGeCurve2d& c2, const AcGeTol& tol)
{
    m_c1 = &c1;
    m_c2 = &c2;
    m_tol = tol;
    compute();
    return *this;
}

void AcGeCurveCurveInt2d::compute()
{
    // Cleared before the validity test, so reusing the object with an invalid curve leaves no old
    // points.
    m_points.clear();
    const AcGeCurve2d& a = *m_c1;
    const AcGeCurve2d& b = *m_c2;
    if (!a.isValid() || !b.isValid())
        return;
    double tol = m_tol.equalPoint();
    std::vector<Hit> hits;
    if (sameCurve(a, b, tol)) {
        // Lines, arcs within one turn and ellipses never cross themselves.
        if (a.type() == AcGe::kNurbCurve2d)
            AcGeCurvePair::selfIntersect(a, tol, hits);
    } else {
        AcGe::EntityId ta = a.type(), tb = b.type();
        auto line = [](const AcGeCurve2d& c) -> const AcGeLineSeg2d& { return static_cast<const AcGeLineSeg2d&>(c); };
        bool closedForm = true;
        bool canOverlap = ta == tb;  // a line never overlaps an arc or an ellipse
        // Exact zero tolerances select only true points. These must bypass the line solvers, which
        // divide by the span's length.
        const bool pointA = ta == AcGe::kLineSeg2d && line(a).span().isZeroLength(AcGeTol(0, 0));
        const bool pointB = tb == AcGe::kLineSeg2d && line(b).span().isZeroLength(AcGeTol(0, 0));
        if (pointA || pointB)
            ;  // a zero-length segment meets a curve only at its point: the end test finds it
        else if (ta == AcGe::kLineSeg2d && tb == AcGe::kLineSeg2d)
            lineLine(line(a), line(b), tol, hits);
        else if (ta == AcGe::kLineSeg2d && tb == AcGe::kCircArc2d)
            lineCircle(line(a), static_cast<const AcGeCircArc2d&>(b), false, tol, hits);
        else if (ta == AcGe::kCircArc2d && tb == AcGe::kLineSeg2d)
            lineCircle(line(b), static_cast<const AcGeCircArc2d&>(a), true, tol, hits);
        else if (ta == AcGe::kCircArc2d && tb == AcGe::kCircArc2d)
            circleCircle(static_cast<const AcGeCircArc2d&>(a), static_cast<const AcGeCircArc2d&>(b), tol, hits);
        else if (ta == AcGe::kLineSeg2d && tb == AcGe::kEllipArc2d)
            lineEllipse(line(a), static_cast<const AcGeEllipArc2d&>(b), false, tol, hits);
        else if (ta == AcGe::kEllipArc2d && tb == AcGe::kLineSeg2d)
            lineEllipse(line(b), static_cast<const AcGeEllipArc2d&>(a), true, tol, hits);
        else
            closedForm = false;
        if (closedForm) {
            // End touches go in before the merge because an end lying on the other curve can also
            // have been found as a crossing.
            AcGeCurvePair::addEndTouches(a, b, tol, hits);
            AcGeCurvePair::mergeHits(a, tol, hits);
            if (canOverlap)
                AcGeCurvePair::removeOverlaps(a, b, tol, hits);
        } else {
            AcGeCurvePair::intersect(a, b, tol, hits);
        }
    }
    // Points are evaluated on the first curve; the second may pass up to about the tolerance away.
    for (const Hit& h : hits)
        m_points.push_back({h.t1, h.t2, a.evalPoint(h.t1)});
}

AcGePoint2d AcGeCurveCurveInt2d::intPoint(int i) const
{
    if (i < 0 || i >= numIntPoints())
        return AcGePoint2d::kOrigin;
    return m_points[static_cast<size_t>(i)].p;
}

void AcGeCurveCurveInt2d::getIntParams(int i, double& param1, double& param2) const
{
    if (i < 0 || i >= numIntPoints())
        return;
    param1 = m_points[static_cast<size_t>(i)].t1;
    param2 = m_points[static_cast<size_t>(i)].t2;
}
