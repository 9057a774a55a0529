#include "ge/gecurvepair.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "ge/gecint2d.h"
#include "ge/gecurv2d.h"
#include "ge/gecurvenum.h"

namespace AcGeCurvePair {

namespace {

constexpr int kMaxLeafDepth = 12;
constexpr double kFlatness = 0.08;  // second difference over chord: about 0.3 rad of turn
constexpr size_t kMaxLeafPairs = 200000;
// A curve of many spans, or one that cannot be made flat (a curve that stands
// still, noise at the scale of the tolerance), stops subdividing here and
// stops pairing its spans there: the work of one search stays bounded.
constexpr size_t kMaxLeaves = size_t(1) << 18;
constexpr size_t kMaxSpanPairs = size_t(1) << 24;
constexpr double kMinLoop = 1000.0;
constexpr double kParallelSine = 1e-3;

// A piece of curve between parameters a and b. p0 and p1 are its ends with the offset already
// applied, so leaves of two curves can be compared directly.
struct Leaf {
    double a, b;
    AcGeVector2d p0, p1;
    double minX, minY, maxX, maxY;
};

// The leaves between two neighbouring break parameters, with the union of their boxes, so that a
// whole span can be rejected by one test.
struct Span {
    size_t first, last;  // leaves [first, last)
    double minX, minY, maxX, maxY;
};

// Spans index into leaves, which follow the order of the break parameters; selfIntersect needs
// that order to recognise neighbours.
struct Leaves {
    std::vector<Leaf> leaves;
    std::vector<Span> spans;
};

bool boxesOverlap(double ax0, double ay0, double ax1, double ay1, double bx0, double by0, double bx1, double by1)
{
    // Boxes that merely touch count as overlapping.
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

AcGeVector2d at(const AcGeCurve2d& c, double t, const AcGeVector2d& off)
{
    AcGeVector2d p;
    c.evalLocal(t, p, nullptr, nullptr);
    return p + off;
}

void subdivide(const AcGeCurve2d& c, const AcGeVector2d& off, double tol, double a, double b, const AcGeVector2d& pa,
               const AcGeVector2d& pb, int depth, std::vector<Leaf>& out)
{
    double m = 0.5 * (a + b);
    AcGeVector2d pm = at(c, m, off), q1 = at(c, 0.5 * (a + m), off), q3 = at(c, 0.5 * (m + b), off);
    double chord = (pb - pa).length();
    double dFull = (pa - pm * 2.0 + pb).length();
    double dLeft = (pa - q1 * 2.0 + pm).length(), dRight = (pm - q3 * 2.0 + pb).length();
    bool flat = !(dFull > kFlatness * chord) && !(dLeft > kFlatness * chord) && !(dRight > kFlatness * chord);
    if (flat || depth >= kMaxLeafDepth || !(chord > tol) || out.size() >= kMaxLeaves) {
        double inflate = std::fmax(std::fmax(dLeft, dRight), 0.25 * dFull) + tol;
        Leaf l{a, b, pa, pb, 0, 0, 0, 0};
        const AcGeVector2d* pts[5] = {&pa, &q1, &pm, &q3, &pb};
        l.minX = l.maxX = pa.x;
        l.minY = l.maxY = pa.y;
        for (const AcGeVector2d* p : pts) {
            l.minX = std::fmin(l.minX, p->x);
            l.maxX = std::fmax(l.maxX, p->x);
            l.minY = std::fmin(l.minY, p->y);
            l.maxY = std::fmax(l.maxY, p->y);
        }
        l.minX -= inflate;
        l.minY -= inflate;
        l.maxX += inflate;
        l.maxY += inflate;
        out.push_back(l);
        return;
    }
    subdivide(c, off, tol, a, m, pa, pm, depth + 1, out);
    subdivide(c, off, tol, m, b, pm, pb, depth + 1, out);
}

// Flat pieces of the curve with boxes that hold the curve, grouped by span.
Leaves buildLeaves(const AcGeCurve2d& c, const AcGeVector2d& off, double tol)
{
    Leaves r;
    std::vector<double> br;
    c.getBreakParams(c.lowerParam(), c.upperParam(), br);
    for (size_t i = 0; i + 1 < br.size(); ++i) {
        Span s{r.leaves.size(), 0, 0, 0, 0, 0};
        subdivide(c, off, tol, br[i], br[i + 1], at(c, br[i], off), at(c, br[i + 1], off), 0, r.leaves);
        s.last = r.leaves.size();
        if (s.last == s.first)
            continue;
        // An inverted box lets the first leaf set all four sides.
        s.minX = s.minY = INFINITY;
        s.maxX = s.maxY = -INFINITY;
        for (size_t k = s.first; k < s.last; ++k) {
            const Leaf& l = r.leaves[k];
            s.minX = std::fmin(s.minX, l.minX);
            s.minY = std::fmin(s.minY, l.minY);
            s.maxX = std::fmax(s.maxX, l.maxX);
            s.maxY = std::fmax(s.maxY, l.maxY);
        }
        r.spans.push_back(s);
    }
    return r;
}

template <class F>
void forOverlappingLeaves(const Leaves& la, const Leaves& lb, F&& f)
{
    size_t pairs = 0, spanPairs = 0;
    for (const Span& sa : la.spans)
        for (const Span& sb : lb.spans) {
            if (++spanPairs > kMaxSpanPairs)
                return;
            if (!boxesOverlap(sa.minX, sa.minY, sa.maxX, sa.maxY, sb.minX, sb.minY, sb.maxX, sb.maxY))
                continue;
            for (size_t i = sa.first; i < sa.last; ++i)
                for (size_t j = sb.first; j < sb.last; ++j) {
                    const Leaf& a = la.leaves[i];
                    const Leaf& b = lb.leaves[j];
                    if (!boxesOverlap(a.minX, a.minY, a.maxX, a.maxY, b.minX, b.minY, b.maxX, b.maxY))
                        continue;
                    if (++pairs > kMaxLeafPairs)
                        return;
                    f(i, j, a, b);
                }
        }
}

// Parameters in [0, 1]^2 of the closest points of two segments.
void segmentClosest(const AcGeVector2d& p0, const AcGeVector2d& p1, const AcGeVector2d& q0, const AcGeVector2d& q1,
                    double& s, double& u)
{
    AcGeVector2d d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    double a = d1.lengthSqrd(), e = d2.lengthSqrd(), f = d2.dotProduct(r);
    // Segments of zero length would cause a division by zero further down, so they are settled
    // first.
    if (!(a > 0.0) && !(e > 0.0)) {
        s = u = 0.0;
        return;
    }
    if (!(a > 0.0)) {
        s = 0.0;
        u = std::clamp(f / e, 0.0, 1.0);
        return;
    }
    double c = d1.dotProduct(r);
    if (!(e > 0.0)) {
        u = 0.0;
        s = std::clamp(-c / a, 0.0, 1.0);
        return;
    }
    // Solves for the infinite lines, clamps s and derives u; if u must be clamped too, s is
    // projected again from that end. For (0,0)-(4,0) and (5,1)-(5,3), s is 80/64, clamped to 1, u
    // is -0.5, raised to 0, and s is then 20/16, clamped to 1. Parallel segments have den = 0 and
    // start from s = 0.
    double b = d1.dotProduct(d2), den = a * e - b * b;
    s = den > 0.0 ? std::clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
    u = (b * s + f) / e;
    if (u < 0.0) {
        u = 0.0;
        s = std::clamp(-c / a, 0.0, 1.0);
    } else if (u > 1.0) {
        u = 1.0;
        s = std::clamp((b - c) / a, 0.0, 1.0);
    }
    if (std::isnan(s) || std::isnan(u))
        s = u = 0.0;
}

double gap(const AcGeCurve2d& a, const AcGeCurve2d& b, const AcGeVector2d& off, double t1, double t2)
{
    return (at(a, t1, AcGeVector2d()) - at(b, t2, off)).length();
}

// Alternating projections: each parameter becomes the foot of the other point.
void closestLocal(const AcGeCurve2d& a, const AcGeCurve2d& b, const AcGeVector2d& off, double& t1, double& t2)
{
    // refineClosest never returns a point farther away than its seed, so apart from rounding the
    // gap cannot grow between rounds. The projection onto a already uses the new n2.
    double e;
    for (int it = 0; it < 40; ++it) {
        double n2 = AcGeNum::refineClosest(b, at(a, t1, -off), t2, b.lowerParam(), b.upperParam(), e);
        double n1 = AcGeNum::refineClosest(a, at(b, n2, off), t1, a.lowerParam(), a.upperParam(), e);
        bool done = std::fabs(n1 - t1) <= 1e-15 * (1.0 + std::fabs(t1)) &&
                    std::fabs(n2 - t2) <= 1e-15 * (1.0 + std::fabs(t2));
        t1 = n1;
        t2 = n2;
        if (done)
            break;
    }
}

// Newton on A(t1) - B(t2) = 0; near a tangency the system is singular and a
// projection step stands in. Returns whether the curves meet within tol.
bool refineIntersection(const AcGeCurve2d& a, const AcGeCurve2d& b, const AcGeVector2d& off, double tol, double& t1,
                        double& t2)
{
    double lo1 = a.lowerParam(), hi1 = a.upperParam(), lo2 = b.lowerParam(), hi2 = b.upperParam();
    // One step covers at most a quarter of each range, which tames the huge steps of a nearly
    // singular system.
    double max1 = 0.25 * (hi1 - lo1), max2 = 0.25 * (hi2 - lo2);
    // Newton may move away again, so the best pair seen is kept and restored after the loop.
    double bestT1 = t1, bestT2 = t2, best = gap(a, b, off, t1, t2);
    for (int it = 0; it < AcGeNum::kMaxNewton; ++it) {
        AcGeVector2d pa, da, pb, db;
        a.evalLocal(t1, pa, &da, nullptr);
        b.evalLocal(t2, pb, &db, nullptr);
        AcGeVector2d f = pa - (pb + off);
        double fl = f.length();
        if (fl < best) {
            best = fl;
            bestT1 = t1;
            bestT2 = t2;
        }
        // The loop aims for a thousandth of tol, although a gap of tol is enough to accept.
        if (!(fl > 1e-3 * tol) || !std::isfinite(fl))
            break;
        // Cramer's rule for f + da * dt1 - db * dt2 = 0. With f = (-1, 1), da = (1, 0) and db =
        // (0, 1), det is 1 and both steps are 1, which closes the gap exactly for straight lines.
        double det = da.crossProduct(db);
        double dt1, dt2;
        // Scaling by both speeds makes this a test on the angle between the tangents, independent
        // of the parametrisation.
        if (std::fabs(det) > 1e-10 * da.length() * db.length()) {
            dt1 = -f.crossProduct(db) / det;
            dt2 = -f.crossProduct(da) / det;
        } else {
            double la = da.lengthSqrd(), lb = db.lengthSqrd();
            dt1 = la > 0.0 ? -f.dotProduct(da) / la : 0.0;
            dt2 = lb > 0.0 ? f.dotProduct(db) / lb : 0.0;
        }
        dt1 = std::clamp(dt1, -max1, max1);
        dt2 = std::clamp(dt2, -max2, max2);
        double n1 = std::clamp(t1 + dt1, lo1, hi1), n2 = std::clamp(t2 + dt2, lo2, hi2);
        bool stalled = std::fabs(n1 - t1) <= 1e-15 * (hi1 - lo1) && std::fabs(n2 - t2) <= 1e-15 * (hi2 - lo2);
        if (stalled)
            break;
        t1 = n1;
        t2 = n2;
    }
    t1 = bestT1;
    t2 = bestT2;
    if (best <= tol)
        return true;
    // A near touch: the closest pair decides.
    closestLocal(a, b, off, t1, t2);
    // t1 and t2 hold the refined pair even when the answer is false.
    return gap(a, b, off, t1, t2) <= tol;
}

// The curve's length up to each of its break parameters, so that the length
// of a loop costs its two end spans, not every span between.
class SpanLengths {
public:
    SpanLengths(const AcGeCurve2d& c, double tol) : m_c(c), m_tol(tol)
    {
        c.getBreakParams(c.lowerParam(), c.upperParam(), m_breaks);
        m_cumulative.push_back(0.0);
        for (size_t i = 0; i + 1 < m_breaks.size(); ++i)
            m_cumulative.push_back(m_cumulative.back() + c.length(m_breaks[i], m_breaks[i + 1], tol));
    }
    // Whether the curve from t1 to t2 (t1 < t2) is longer than `length`.
    bool longerThan(double t1, double t2, double length) const
    {
        if (m_breaks.size() < 2)
            return m_c.length(t1, t2, m_tol) > length;
        const size_t k1 = span(t1), k2 = span(t2);
        if (k1 == k2)
            return m_c.length(t1, t2, m_tol) > length;
        double between = m_cumulative[k2] - m_cumulative[k1 + 1];
        if (between > length)
            return true;
        between += m_c.length(t1, m_breaks[k1 + 1], m_tol);
        if (between > length)
            return true;
        return between + m_c.length(m_breaks[k2], t2, m_tol) > length;
    }

private:
    // The span that holds t.
    size_t span(double t) const
    {
        const size_t at = static_cast<size_t>(std::upper_bound(m_breaks.begin(), m_breaks.end(), t) - m_breaks.begin());
        return std::min(at == 0 ? 0 : at - 1, m_breaks.size() - 2);
    }

    const AcGeCurve2d& m_c;
    double m_tol;
    std::vector<double> m_breaks, m_cumulative;
};

// Maps the closest points of the two chords linearly to parameters: s = 0.25 on a leaf over [2, 4]
// gives 2.5.
void seedFromLeaves(const Leaf& la, const Leaf& lb, double& t1, double& t2)
{
    double s, u;
    segmentClosest(la.p0, la.p1, lb.p0, lb.p1, s, u);
    t1 = la.a + s * (la.b - la.a);
    t2 = lb.a + u * (lb.b - lb.a);
}

}  // namespace

void mergeHits(const AcGeCurve2d& a, double tol, std::vector<Hit>& hits)
{
    std::vector<AcGePoint2d> points;
    points.reserve(hits.size());
    double extent = 0.0;
    for (const Hit& h : hits) {
        points.push_back(a.evalPoint(h.t1));
        extent = std::fmax(extent, std::fmax(std::fabs(points.back().x), std::fabs(points.back().y)));
    }
    // Kept points by grid cell, so that each hit is held against its
    // neighbours only; cells no finer than the numbers can count.
    const double cell = std::fmax(tol, extent * 0x1p-50);
    std::map<std::pair<double, double>, std::vector<size_t>> grid;
    std::vector<Hit> kept;
    for (size_t i = 0; i < hits.size(); ++i) {
        const AcGePoint2d& p = points[i];
        // A point of no place is compared with every point kept, as before.
        const bool placed = std::isfinite(p.x) && std::isfinite(p.y) && cell > 0.0;
        const double cx = placed ? std::floor(p.x / cell) : 0.0, cy = placed ? std::floor(p.y / cell) : 0.0;
        bool dup = false;
        if (placed) {
            for (double dx = -1.0; dx <= 1.0 && !dup; dx += 1.0)
                for (double dy = -1.0; dy <= 1.0 && !dup; dy += 1.0) {
                    auto found = grid.find({cx + dx, cy + dy});
                    if (found == grid.end())
                        continue;
                    for (size_t k : found->second)
                        if (points[k].distanceTo(p) <= tol) {
                            dup = true;
                            break;
                        }
                }
        }
        if (!dup) {
            kept.push_back(hits[i]);
            if (placed)
                grid[{cx, cy}].push_back(i);
        }
    }
    std::sort(kept.begin(), kept.end(), [](const Hit& x, const Hit& y) { return x.t1 < y.t1; });
    hits.swap(kept);
}

void intersect(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, std::vector<Hit>& hits)
{
    hits.clear();
    AcGeVector2d off = b.anchor() - a.anchor();
    Leaves la = buildLeaves(a, AcGeVector2d(), tol), lb = buildLeaves(b, off, tol);
    forOverlappingLeaves(la, lb, [&](size_t, size_t, const Leaf& x, const Leaf& y) {
        // Several leaf pairs may converge to the same point; mergeHits collapses them afterwards.
        double t1, t2;
        seedFromLeaves(x, y, t1, t2);
        if (refineIntersection(a, b, off, tol, t1, t2))
            hits.push_back({t1, t2});
    });
    // The ends of an overlap must be among the hits for removeOverlaps to find the stretch between
    // them.
    addEndTouches(a, b, tol, hits);
    mergeHits(a, tol, hits);
    removeOverlaps(a, b, tol, hits);
}

namespace {

// Whether q, in the line's own frame, lies so far outside the box of a line
// segment that no point of it comes within tol: twice tol and a margin for
// rounding leave no doubt. Other curves are never ruled out here.
bool farFromLine(const AcGeCurve2d& c, const AcGeVector2d& q, double tol)
{
    if (c.type() != AcGe::kLineSeg2d || !(tol >= 0.0) || !std::isfinite(tol))
        return false;
    AcGeVector2d p0, p1;
    c.evalLocal(c.lowerParam(), p0, nullptr, nullptr);
    c.evalLocal(c.upperParam(), p1, nullptr, nullptr);
    const AcGePoint2d base = c.anchor();
    const double scale = std::fabs(base.x) + std::fabs(base.y) + std::fabs(p0.x) + std::fabs(p0.y) + std::fabs(p1.x) +
                         std::fabs(p1.y) + std::fabs(q.x) + std::fabs(q.y);
    const double reach = 2.0 * tol + 1e-9 * scale;
    return q.x < std::fmin(p0.x, p1.x) - reach || q.x > std::fmax(p0.x, p1.x) + reach ||
           q.y < std::fmin(p0.y, p1.y) - reach || q.y > std::fmax(p0.y, p1.y) + reach;
}

}  // namespace

void addEndTouches(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, std::vector<Hit>& hits)
{
    AcGeVector2d off = b.anchor() - a.anchor();
    for (double s : {a.lowerParam(), a.upperParam()}) {
        const AcGeVector2d q = at(a, s, -off);
        if (farFromLine(b, q, tol))
            continue;
        double t = b.closestParam(q);
        if (gap(a, b, off, s, t) <= tol)
            hits.push_back({s, t});
    }
    for (double s : {b.lowerParam(), b.upperParam()}) {
        const AcGeVector2d q = at(b, s, off);
        if (farFromLine(a, q, tol))
            continue;
        double t = a.closestParam(q);
        if (gap(a, b, off, t, s) <= tol)
            hits.push_back({t, s});
    }
}

void removeOverlaps(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, std::vector<Hit>& hits)
{
    // An overlap lies between two hits.
    if (hits.size() < 2)
        return;
    AcGeVector2d off = b.anchor() - a.anchor();
    // An overlap ends where the curves run parallel; a crossing cannot start one.
    std::vector<bool> parallel(hits.size(), false);
    for (size_t i = 0; i < hits.size(); ++i) {
        AcGeVector2d p, da, db;
        a.evalLocal(hits[i].t1, p, &da, nullptr);
        b.evalLocal(hits[i].t2, p, &db, nullptr);
        double la = da.length(), lb = db.length();
        parallel[i] = !(std::fabs(da.crossProduct(db)) > kParallelSine * la * lb);
    }
    std::vector<bool> overlap(hits.size(), false);
    for (size_t i = 0; i + 1 < hits.size(); ++i) {
        if (!parallel[i] || !parallel[i + 1])
            continue;
        bool on = true;
        for (double f : {0.25, 0.5, 0.75}) {
            double t = hits[i].t1 + f * (hits[i + 1].t1 - hits[i].t1);
            AcGeVector2d q = at(a, t, -off);
            AcGeVector2d p;
            b.evalLocal(b.closestParam(q), p, nullptr, nullptr);
            if (!((p - q).length() <= tol))
                on = false;
        }
        if (on)
            overlap[i] = overlap[i + 1] = true;
    }
    std::vector<Hit> kept;
    for (size_t i = 0; i < hits.size(); ++i)
        if (!overlap[i])
            kept.push_back(hits[i]);
    hits.swap(kept);
}

void selfIntersect(const AcGeCurve2d& c, double tol, std::vector<Hit>& hits)
{
    hits.clear();
    Leaves lv = buildLeaves(c, AcGeVector2d(), tol);
    size_t n = lv.leaves.size();
    // A curve that fits in a box smaller than the shortest loop is a cusp or
    // noise all over (a curve of one point among them): no crossing counts.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Span& s : lv.spans) {
        minX = std::fmin(minX, s.minX);
        minY = std::fmin(minY, s.minY);
        maxX = std::fmax(maxX, s.maxX);
        maxY = std::fmax(maxY, s.maxY);
    }
    if (!(std::hypot(maxX - minX, maxY - minY) > kMinLoop * tol + 2.0 * tol))
        return;
    bool closed = c.isClosed(AcGeTol(tol, tol));
    double lo = c.lowerParam(), hi = c.upperParam();
    double ptol = 1e-9 * (hi - lo);
    const SpanLengths lengths(c, tol);
    // Where a crossing is kept already, mergeHits would drop another: it is
    // dropped before its loop is measured. A stretch of the curve that stays
    // at one point (coincident control points) meets itself in every pair of
    // its pieces.
    std::vector<AcGePoint2d> kept;
    forOverlappingLeaves(lv, lv, [&](size_t i, size_t j, const Leaf& x, const Leaf& y) {
        // Neighbouring flat pieces meet only at their shared end.
        if (j < i + 2 || (closed && i == 0 && j + 1 == n))
            return;
        double t1, t2;
        seedFromLeaves(x, y, t1, t2);
        if (!refineIntersection(c, c, AcGeVector2d(), tol, t1, t2))
            return;
        if (t1 > t2)
            std::swap(t1, t2);
        bool seam = closed && t1 - lo <= ptol && hi - t2 <= ptol;
        if (!(t2 - t1 > ptol) || seam)
            return;
        const AcGePoint2d p = c.evalPoint(t1);
        if (!(p.distanceTo(c.evalPoint(t2)) <= tol))
            return;
        for (const AcGePoint2d& k : kept)
            if (k.distanceTo(p) <= tol)
                return;
        // A loop shorter than kMinLoop tolerances is a cusp or noise, not a crossing.
        if (lengths.longerThan(t1, t2, kMinLoop * tol)) {
            hits.push_back({t1, t2});
            kept.push_back(p);
        }
    });
    mergeHits(c, tol, hits);
}

void closestPair(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, double& t1, double& t2)
{
    AcGeCurveCurveInt2d cross(a, b, AcGeTol(tol, tol));
    if (cross.numIntPoints() > 0) {
        cross.getIntParams(0, t1, t2);
        return;
    }
    AcGeVector2d off = b.anchor() - a.anchor();
    double bestGap = INFINITY;
    auto consider = [&](double s1, double s2) {
        double g = gap(a, b, off, s1, s2);
        if (g < bestGap || std::isnan(bestGap)) {
            bestGap = g;
            t1 = s1;
            t2 = s2;
        }
    };
    t1 = a.lowerParam();
    t2 = b.lowerParam();
    for (double s : {a.lowerParam(), a.upperParam()})
        consider(s, b.closestParam(at(a, s, -off)));
    for (double s : {b.lowerParam(), b.upperParam()})
        consider(a.closestParam(at(b, s, off)), s);
    // Nothing comes nearer than touching: the seeds would only cost, for a
    // curve drawn twice as much as for any pair of its pieces.
    if (bestGap == 0.0)
        return;
    // Seeds: the leaf pairs whose chords come nearest.
    Leaves la = buildLeaves(a, AcGeVector2d(), tol), lb = buildLeaves(b, off, tol);
    struct Seed {
        double d, s1, s2;
    };
    std::vector<Seed> seeds;
    size_t pairs = 0;
    for (const Leaf& x : la.leaves)
        for (const Leaf& y : lb.leaves) {
            if (++pairs > kMaxLeafPairs)
                break;
            double s, u;
            segmentClosest(x.p0, x.p1, y.p0, y.p1, s, u);
            double d = ((x.p0 + (x.p1 - x.p0) * s) - (y.p0 + (y.p1 - y.p0) * u)).length();
            seeds.push_back({d, x.a + s * (x.b - x.a), y.a + u * (y.b - y.a)});
        }
    size_t keep = std::min<size_t>(seeds.size(), 8);
    std::partial_sort(seeds.begin(), seeds.begin() + static_cast<long>(keep), seeds.end(),
                      [](const Seed& p, const Seed& q) { return p.d < q.d; });
    for (size_t k = 0; k < keep; ++k) {
        double s1 = seeds[k].s1, s2 = seeds[k].s2;
        closestLocal(a, b, off, s1, s2);
        consider(s1, s2);
    }
}

}  // namespace AcGeCurvePair
