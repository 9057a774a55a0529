#pragma once
// Numerical algorithms shared by the planar and spatial curves. C is a curve
// class offering evalLocal(), getBreakParams(), lowerParam() and upperParam();
// everything works in the curve's local (anchor-relative) coordinates.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace AcGeNum {

constexpr int kMaxLengthDepth = 24;
constexpr int kMaxNewton = 60;
constexpr int kSamplesPerSpan = 6;
// |halves - whole| overstates the error of the halves by about 2^16 for an
// 8-point rule on a smooth span; 100 keeps a wide margin.
constexpr double kGLSafety = 100.0;

// 8-point Gauss-Legendre rule on [-1, 1].
constexpr double kGLx[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
constexpr double kGLw[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};

template <class C>
double speed(const C& c, double t)
{
    typename C::VectorType p, d1;
    c.evalLocal(t, p, &d1, nullptr);
    return d1.length();
}

template <class C>
double gaussLength(const C& c, double a, double b)
{
    double h = 0.5 * (b - a), m = 0.5 * (a + b), s = 0.0;
    for (int i = 0; i < 4; ++i)
        s += kGLw[i] * (speed(c, m - h * kGLx[i]) + speed(c, m + h * kGLx[i]));
    return s * h;
}

// Halvings of one span's integration at most: a smooth span settles after a
// handful; more are rounding noise chasing itself.
constexpr int kMaxLengthHalvings = 1 << 14;

// Halves until the halves agree with the whole. It stops where the parameter
// has no more digits to halve (a span far from parameter 0, such as one of
// chord-length knots on a curve of 1e9), and after `budget` halvings in all.
template <class C>
double adaptiveLength(const C& c, double a, double b, double whole, double tol, int depth, int& budget)
{
    double m = 0.5 * (a + b);
    double l = gaussLength(c, a, m), r = gaussLength(c, m, b);
    if (depth >= kMaxLengthDepth || std::fabs(l + r - whole) <= kGLSafety * tol || !std::isfinite(l + r))
        return l + r;
    const double resolution = 64.0 * std::numeric_limits<double>::epsilon() * std::fmax(std::fabs(a), std::fabs(b));
    if (--budget <= 0 || !(b - a > resolution))
        return l + r;
    double left = adaptiveLength(c, a, m, l, 0.5 * tol, depth + 1, budget);
    return left + adaptiveLength(c, m, b, r, 0.5 * tol, depth + 1, budget);
}

// Unsigned length between two parameters, integrated span by span.
template <class C>
double arcLength(const C& c, double from, double to, double tol)
{
    if (!std::isfinite(from) || !std::isfinite(to))
        return std::nan("");
    if (from > to)
        std::swap(from, to);
    if (from == to)
        return 0.0;
    std::vector<double> br;
    c.getBreakParams(from, to, br);
    double total = 0.0;
    double spanTol = std::fmax(tol, 0.0) / static_cast<double>(br.size());
    for (size_t i = 0; i + 1 < br.size(); ++i) {
        double a = br[i], b = br[i + 1];
        if (!(b > a))
            continue;
        double whole = gaussLength(c, a, b);
        if (!std::isfinite(whole))
            return whole;
        // Below about 1e-14 relative, differences are rounding noise.
        double t = std::fmax(spanTol, 1.0e-14 * whole);
        int budget = kMaxLengthHalvings;
        total += adaptiveLength(c, a, b, whole, t, 0, budget);
    }
    return total;
}

template <class C>
double signedLength(const C& c, double a, double b, double tol)
{
    double l = arcLength(c, a, b, tol);
    return b >= a ? l : -l;
}

// Newton on s(t) - len with a bracket; bisection whenever Newton leaves it.
// `total` is the length from datum to end: a caller asking one stretch of a
// curve many times measures it once.
template <class C>
double searchLength(const C& c, double datum, double end, double len, double total, double tol)
{
    if (!std::isfinite(total) || len >= total)
        return end;
    double dir = end > datum ? 1.0 : -1.0;
    double a = datum, b = end;  // s(a) < len < s(b)
    double t = datum + (end - datum) * (len / total);
    double s = arcLength(c, datum, t, tol);
    double ftol = std::fmax(0.5 * tol, 1.0e-15 * total);
    for (int it = 0; it < kMaxNewton; ++it) {
        double f = s - len;
        if (std::fabs(f) <= ftol)
            break;
        (f < 0.0 ? a : b) = t;
        double sp = speed(c, t);
        double tn = t - dir * f / sp;
        double lo = std::fmin(a, b), hi = std::fmax(a, b);
        if (!(sp > 0.0) || !(tn > lo && tn < hi))
            tn = 0.5 * (a + b);
        if (tn == t)
            break;
        s += dir * signedLength(c, t, tn, tol);
        t = tn;
        if (hi - lo <= 4.0 * std::numeric_limits<double>::epsilon() * (std::fabs(hi) + std::fabs(lo)))
            break;
    }
    return t;
}

template <class C>
double paramAtLength(const C& c, double datum, double len, bool forward, double tol)
{
    if (!std::isfinite(datum) || !std::isfinite(len))
        return datum;
    if (len <= 0.0)
        return datum;
    double end = forward ? c.upperParam() : c.lowerParam();
    double dir = forward ? 1.0 : -1.0;
    if ((end - datum) * dir <= 0.0)
        return datum;
    return searchLength(c, datum, end, len, arcLength(c, datum, end, tol), tol);
}

// Newton on (C - q) . C' = 0 from seed t, clamped to [lo, hi]. Returns the
// parameter and writes the squared distance.
template <class C, class V>
double refineClosest(const C& c, const V& q, double t, double lo, double hi, double& dist2)
{
    V p, d1, d2;
    c.evalLocal(t, p, &d1, &d2);
    double best = t, bestD2 = (p - q).lengthSqrd();
    for (int it = 0; it < kMaxNewton; ++it) {
        V r = p - q;
        double g = r.dotProduct(d1);
        double h = d1.dotProduct(d1) + r.dotProduct(d2);
        if (!(h > 0.0))
            h = d1.dotProduct(d1);  // Gauss-Newton when the curve bends away
        if (!(h > 0.0))
            break;
        double step = -g / h;
        double maxStep = 0.25 * (hi - lo);
        if (std::fabs(step) > maxStep)
            step = step > 0.0 ? maxStep : -maxStep;
        double tn = std::clamp(t + step, lo, hi);
        if (!(tn != t))
            break;
        t = tn;
        c.evalLocal(t, p, &d1, &d2);
        double e = (p - q).lengthSqrd();
        if (e < bestD2) {
            bestD2 = e;
            best = t;
        } else if (e > bestD2 * 4.0 + 1e-300) {
            break;  // diverging: the best point so far stands
        }
        if (std::fabs(step) <= 1.0e-15 * (std::fabs(t) + (hi - lo)))
            break;
    }
    dist2 = bestD2;
    return best;
}

// Global closest point: samples per smooth span pick the seeds of a local Newton.
template <class C, class V>
double closestParam(const C& c, const V& q)
{
    double lo = c.lowerParam(), hi = c.upperParam();
    if (!(hi > lo))
        return lo;
    std::vector<double> br;
    c.getBreakParams(lo, hi, br);
    std::vector<double> ts;
    ts.reserve(br.size() * kSamplesPerSpan + 1);
    for (size_t i = 0; i + 1 < br.size(); ++i)
        for (int k = 0; k < kSamplesPerSpan; ++k)
            ts.push_back(br[i] + (br[i + 1] - br[i]) * k / kSamplesPerSpan);
    ts.push_back(hi);
    std::vector<double> d2(ts.size());
    V p;
    for (size_t i = 0; i < ts.size(); ++i) {
        c.evalLocal(ts[i], p, nullptr, nullptr);
        d2[i] = (p - q).lengthSqrd();
    }
    double bestT = lo, bestD2 = INFINITY;
    for (size_t i = 0; i < ts.size(); ++i) {
        bool localMin = (i == 0 || d2[i] <= d2[i - 1]) && (i + 1 == ts.size() || d2[i] <= d2[i + 1]);
        if (!localMin)
            continue;
        double e;
        double t = refineClosest(c, q, ts[i], lo, hi, e);
        if (e < bestD2) {
            bestD2 = e;
            bestT = t;
        }
    }
    return bestT;
}

}  // namespace AcGeNum
