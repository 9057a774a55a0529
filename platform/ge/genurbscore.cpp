/*
 * Evaluates, cuts and extends rational B-spline curves held as a knot vector and homogeneous
 * control points. A compact periodic curve goes through unwrapPeriodic first and then validate,
 * whose flag eval, insertKnot, split and the domain limits depend on. Evaluation finds the knot
 * span of the parameter, blends the degree + 1 control points acting there and divides by the
 * blended weight. Cutting rests on insertKnot: split raises a knot to multiplicity degree and
 * deals the points out to two curves, and restrict calls split for each end that lies inside the
 * domain.
 */
#include "ge/genurbscore.h"

#include <algorithm>
#include <cmath>

namespace AcGeNurbs {

namespace {
// Degree p has p + 1 basis functions on a span, so this sizes the stack arrays below. They hold
// only because validate rejects degrees above kMaxDegree.
constexpr int kN = kMaxDegree + 1;

// Basis functions of span k and their first nd derivatives (de Boor / Cox).
// A degree P above 0, and a count ND of derivatives from 0, are fixed when
// compiled, for the loops to unroll; the arithmetic is the same for all.
template <int P, int ND>
void dersBasis(int k, double u, int degree, int derivs, const double* U, double ders[3][kN])
{
    const int p = P > 0 ? P : degree, nd = ND >= 0 ? ND : derivs;
    // ndu gets basis values on and above its diagonal (row r, column j: function r of degree j)
    // and knot differences below it, which the derivative part divides by again. Every difference
    // covers span k, so a non-empty span keeps the divisors above zero.
    double ndu[kN][kN], left[kN], right[kN], a[2][kN];
    ndu[0][0] = 1.0;
    #pragma GCC unroll 4
    for (int j = 1; j <= p; ++j) {
        left[j] = u - U[k + 1 - j];
        right[j] = U[k + j] - u;
        double saved = 0.0;
        #pragma GCC unroll 4
        for (int r = 0; r < j; ++r) {
            ndu[j][r] = right[r + 1] + left[j - r];
            double temp = ndu[r][j - 1] / ndu[j][r];
            ndu[r][j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j][j] = saved;
    }
    #pragma GCC unroll 4
    for (int j = 0; j <= p; ++j)
        ders[0][j] = ndu[j][p];
    #pragma GCC unroll 4
    for (int r = 0; r <= p; ++r) {
        // The coefficients for derivative kk need only those for kk - 1, so two rows of a swap
        // roles after each pass.
        int s1 = 0, s2 = 1;
        a[0][0] = 1.0;
        #pragma GCC unroll 4
        for (int kk = 1; kk <= nd; ++kk) {
            double d = 0.0;
            // For degree 1 and kk = 2, pk is -1: all three parts below are skipped for r = 0 and r
            // = 1, so d stays 0 and no negative index is read.
            int rk = r - kk, pk = p - kk;
            if (r >= kk) {
                a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
                d = a[s2][0] * ndu[rk][pk];
            }
            int j1 = rk >= -1 ? 1 : -rk;
            int j2 = (r - 1 <= pk) ? kk - 1 : p - r;
            #pragma GCC unroll 4
            for (int j = j1; j <= j2; ++j) {
                a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
                d += a[s2][j] * ndu[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][kk] = -a[s1][kk - 1] / ndu[pk + 1][r];
                d += a[s2][kk] * ndu[r][pk];
            }
            ders[kk][r] = d;
            std::swap(s1, s2);
        }
    }
    // The factors left out above are p, then p (p - 1): a cubic scales first derivatives by 3 and
    // second derivatives by 6.
    double f = p;
    #pragma GCC unroll 4
    for (int kk = 1; kk <= nd; ++kk) {
        #pragma GCC unroll 4
        for (int j = 0; j <= p; ++j)
            ders[kk][j] *= f;
        f *= (p - kk);
    }
}

int multiplicity(const std::vector<double>& U, double t, double tol)
{
    int m = 0;
    for (double u : U)
        if (std::fabs(u - t) <= tol)
            ++m;
    return m;
}
}  // namespace

bool validate(Data& d)
{
    d.valid = false;
    int p = d.degree, n = d.numCtrl();
    if (p < 1 || p > kMaxDegree || d.dim < 2 || d.dim > 3 || n < p + 1)
        return false;
    // numCtrl() rounds down, so the first test also rejects an array ending in part of a control
    // point.
    if (d.cw.size() != static_cast<size_t>(n * d.stride()) || d.knots.size() != static_cast<size_t>(n + p + 1))
        return false;
    for (size_t i = 0; i < d.knots.size(); ++i) {
        if (!std::isfinite(d.knots[i]) || (i > 0 && d.knots[i] < d.knots[i - 1]))
            return false;
    }
    // A non-empty domain guarantees findSpan a span of positive length. The negated comparisons
    // here and for the weights also reject NaN.
    if (!(d.knots[static_cast<size_t>(n)] > d.knots[static_cast<size_t>(p)]))
        return false;
    for (int i = 0; i < n; ++i) {
        const double* c = &d.cw[static_cast<size_t>(i * d.stride())];
        if (!(c[d.dim] > 0.0) || !std::isfinite(c[d.dim]))
            return false;
        for (int k = 0; k < d.dim; ++k)
            if (!std::isfinite(c[k]))
                return false;
    }
    d.valid = true;
    return true;
}

void unwrapPeriodic(Data& d)
{
    // Must run before validate, which demands n + p + 1 knots. A second call changes nothing,
    // because the unwrapped knot count no longer equals numCtrl + 1.
    int p = d.degree, n = d.numCtrl();
    if (!d.periodic || p < 1 || n < p || d.knots.size() != static_cast<size_t>(n + 1))
        return;
    double period = d.knots.back() - d.knots.front();
    std::vector<double> U(static_cast<size_t>(n + 2 * p + 1));
    for (int i = 0; i <= n; ++i)
        U[static_cast<size_t>(i + p)] = d.knots[static_cast<size_t>(i)];
    // With p = 3 and knots 0 1 2 3 4 the period is 4: -3 -2 -1 go in front and 5 6 7 behind. The 4
    // control points become 7, matching 11 knots, and the domain stays [0, 4].
    for (int i = 0; i < p; ++i)
        U[static_cast<size_t>(i)] = d.knots[static_cast<size_t>(n - p + i)] - period;
    for (int j = 1; j <= p; ++j)
        U[static_cast<size_t>(n + p + j)] = d.knots[static_cast<size_t>(j)] + period;
    d.knots.swap(U);
    size_t s = static_cast<size_t>(d.stride());
    for (int i = 0; i < p; ++i)
        for (size_t k = 0; k < s; ++k)
            d.cw.push_back(d.cw[static_cast<size_t>(i) * s + k]);
}

int findSpan(const Data& d, double t)
{
    int p = d.degree, n = d.numCtrl();
    const std::vector<double>& U = d.knots;
    // Both ends move inwards past empty spans. With p = 2 and knots 0 0 0 1 1 2 2 2, lo is 2 and
    // hi is 4; t = 1 gives 4, never the empty span 3.
    int lo = p, hi = n - 1;
    while (hi > lo && !(U[static_cast<size_t>(hi)] < U[static_cast<size_t>(hi + 1)]))
        --hi;
    while (lo < hi && !(U[static_cast<size_t>(lo)] < U[static_cast<size_t>(lo + 1)]))
        ++lo;
    // The upper end of the domain belongs to the last span, and parameters beyond either end use
    // the nearest end span.
    if (!(t < U[static_cast<size_t>(hi)]))
        return hi;
    if (!(t >= U[static_cast<size_t>(lo + 1)]))
        return lo;
    int a = lo, b = hi;  // invariant U[a] <= t < U[b + 1]
    while (a < b) {
        // Rounding up makes a = m advance when b is a + 1; rounding down would loop forever.
        int m = (a + b + 1) / 2;
        if (U[static_cast<size_t>(m)] <= t)
            a = m;
        else
            b = m - 1;
    }
    return a;
}

namespace {

// The point and derivatives at t of a valid curve, t in its domain. A
// degree P and dimension D above 0, and a count ND from 0, are fixed when
// compiled: lengths ask the first derivative of cubic curves millions of times.
template <int P, int D, int ND>
void evalSpan(const Data& d, double t, int derivs, double out[3][3])
{
    const int p = P > 0 ? P : d.degree, dim = D > 0 ? D : d.dim, s = dim + 1, k = findSpan(d, t);
    const int nd = ND >= 0 ? ND : derivs;
    double N[3][kN];
    dersBasis<P, ND>(k, t, p, nd, d.knots.data(), N);
    double A[3][4] = {};
    // Only control points k - p to k act on span k. The weight is summed like a coordinate, so A
    // holds the homogeneous curve and its derivatives.
    for (int j = 0; j <= p; ++j) {
        const double* c = &d.cw[static_cast<size_t>((k - p + j) * s)];
        for (int r = 0; r <= nd; ++r)
            for (int i = 0; i < s; ++i)
                A[r][i] += N[r][j] * c[i];
    }
    // Solves the derivatives of w C for those of C: (w C)'' = w'' C + 2 w' C' + w C''. Each order
    // uses the Cartesian results of the lower ones, hence the sequence c0, c1, then out[2].
    // Positive weights keep w0 above zero inside the domain.
    double w0 = A[0][dim], w1 = A[1][dim], w2 = A[2][dim];
    for (int i = 0; i < dim; ++i) {
        double c0 = A[0][i] / w0;
        out[0][i] = c0;
        if (nd >= 1) {
            double c1 = (A[1][i] - w1 * c0) / w0;
            out[1][i] = c1;
            if (nd >= 2)
                out[2][i] = (A[2][i] - 2.0 * w1 * c1 - w2 * c0) / w0;
        }
    }
}

}  // namespace

void eval(const Data& d, double t, int nd, double out[3][3])
{
    // Clears the whole array, so z of a 2D curve and derivatives not asked for read as zero.
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i)
            out[k][i] = 0.0;
    if (!d.valid || !std::isfinite(t))
        return;
    nd = std::clamp(nd, 0, 2);
    // fmod keeps the sign of its first argument, hence the correction: on [0, 4], t = -1 gives -1
    // and then 3. The upper limit itself is not wrapped. A non-periodic curve is not clamped but
    // continues the polynomials of its end span.
    if (d.periodic && (t < d.lower() || t > d.upper())) {
        double lo = d.lower(), per = d.upper() - lo;
        t = lo + std::fmod(t - lo, per);
        if (t < lo)
            t += per;
    }
    if (d.degree == 3 && d.dim == 3 && nd == 1)
        evalSpan<3, 3, 1>(d, t, nd, out);
    else if (d.degree == 3 && d.dim == 3)
        evalSpan<3, 3, -1>(d, t, nd, out);
    else if (d.degree == 3 && d.dim == 2)
        evalSpan<3, 2, -1>(d, t, nd, out);
    else
        evalSpan<0, 0, -1>(d, t, nd, out);
}

bool insertKnot(Data& d, double u, int r, double knotTol)
{
    if (!d.valid || r <= 0)
        return r == 0;
    int p = d.degree, s = d.stride();
    int sMult = multiplicity(d.knots, u, knotTol);
    if (sMult + r > p)
        return false;
    // Without the exact value, findSpan could choose the span before a knot that is only nearly
    // equal to u.
    for (double kv : d.knots)
        if (std::fabs(kv - u) <= knotTol)
            u = kv;  // snap so that the multiplicity counts exactly
    int k = findSpan(d, u);
    int np = d.numCtrl() - 1, mp = np + p + 1;
    const std::vector<double>& UP = d.knots;
    std::vector<double> UQ(static_cast<size_t>(mp + 1 + r));
    for (int i = 0; i <= k; ++i)
        UQ[static_cast<size_t>(i)] = UP[static_cast<size_t>(i)];
    for (int i = 1; i <= r; ++i)
        UQ[static_cast<size_t>(k + i)] = u;
    for (int i = k + 1; i <= mp; ++i)
        UQ[static_cast<size_t>(i + r)] = UP[static_cast<size_t>(i)];
    std::vector<double> Q(static_cast<size_t>((np + 1 + r) * s));
    auto P = [&](int i) { return &d.cw[static_cast<size_t>(i * s)]; };
    auto Qp = [&](int i) { return &Q[static_cast<size_t>(i * s)]; };
    // Points up to k - p keep their index and those from k - sMult move up by r; only the points
    // between are recomputed. With p = 3, k = 3, sMult = 0 and r = 3, P0 stays, P3 becomes Q6 and
    // Q1 to Q5 are computed.
    for (int i = 0; i <= k - p; ++i)
        std::copy(P(i), P(i) + s, Qp(i));
    for (int i = k - sMult; i <= np; ++i)
        std::copy(P(i), P(i) + s, Qp(i + r));
    std::vector<double> R(static_cast<size_t>((p - sMult + 1) * s));
    auto Rp = [&](int i) { return &R[static_cast<size_t>(i * s)]; };
    for (int i = 0; i <= p - sMult; ++i)
        std::copy(P(k - p + i), P(k - p + i) + s, Rp(i));
    int L = k - p;
    // Each round shortens R by one point and sends its two ends to Q. In the same example the
    // rounds fill Q1 and Q5, Q2 and Q4, then Q3 twice.
    for (int j = 1; j <= r; ++j) {
        L = k - p + j;
        for (int i = 0; i <= p - j - sMult; ++i) {
            double alpha = (u - UP[static_cast<size_t>(L + i)]) /
                           (UP[static_cast<size_t>(i + k + 1)] - UP[static_cast<size_t>(L + i)]);
            for (int c = 0; c < s; ++c)
                Rp(i)[c] = alpha * Rp(i + 1)[c] + (1.0 - alpha) * Rp(i)[c];
        }
        std::copy(Rp(0), Rp(0) + s, Qp(L));
        std::copy(Rp(p - j - sMult), Rp(p - j - sMult) + s, Qp(k + r - j - sMult));
    }
    // With fewer insertions than the triangle has rounds, the inner points of the last round are
    // still in R and fill the gap.
    for (int i = L + 1; i < k - sMult; ++i)
        std::copy(Rp(i - L), Rp(i - L) + s, Qp(i));
    // UP and P refer to the data of d, so the swaps have to wait until the last read.
    d.knots.swap(UQ);
    d.cw.swap(Q);
    return true;
}

bool split(const Data& d, double t, double knotTol, Data& left, Data& right)
{
    if (!d.valid || !(t > d.lower() && t < d.upper()))
        return false;
    int p = d.degree, s = d.stride();
    Data w = d;
    // A piece of a closed curve is open, and eval must not wrap parameters on it.
    w.periodic = false;
    int m = std::min(multiplicity(w.knots, t, knotTol), p);
    if (!insertKnot(w, t, p - m, knotTol))
        return false;
    size_t j = 0;
    while (j < w.knots.size() && std::fabs(w.knots[j] - t) > knotTol)
        ++j;
    t = w.knots[j];
    int jj = static_cast<int>(j);
    left = w;
    right = w;
    // After insertion t occurs p times from index jj; one more copy clamps each piece. A cubic
    // with knots 0 0 0 0 1 1 1 1 cut at 0.5 has 7 points and jj = 4: the left piece takes points 0
    // to 3, the right 3 to 6, each with 8 knots. Point jj - 1 is the shared end.
    left.knots.assign(w.knots.begin(), w.knots.begin() + jj + p);
    left.knots.push_back(t);
    left.cw.assign(w.cw.begin(), w.cw.begin() + jj * s);
    right.knots.assign(1, t);
    right.knots.insert(right.knots.end(), w.knots.begin() + jj, w.knots.end());
    right.cw.assign(w.cw.begin() + (jj - 1) * s, w.cw.end());
    return validate(left) && validate(right);
}

void restrict(const Data& d, double a, double b, double knotTol, Data& out)
{
    Data left, right;
    out = d;
    // The second cut works on the result of the first. A split that returns false leaves that end
    // uncut.
    if (a > d.lower() && split(out, a, knotTol, left, right))
        out = right;
    if (b < d.upper() && split(out, b, knotTol, left, right))
        out = left;
}

bool isClamped(const Data& d)
{
    if (!d.valid)
        return false;
    int p = d.degree, n = d.numCtrl();
    double lo = d.lower(), hi = d.upper();
    // The comparison is exact, so end knots differing only by rounding count as not clamped.
    for (int i = 0; i <= p; ++i)
        if (d.knots[static_cast<size_t>(i)] != lo || d.knots[static_cast<size_t>(n + i)] != hi)
            return false;
    return true;
}

void appendLineSpan(Data& d, double span)
{
    int p = d.degree, s = d.stride(), dim = d.dim;
    double hi = d.upper();
    // Copies, because the push_back calls below may move the array.
    std::vector<double> first(d.cw.begin(), d.cw.begin() + s), last(d.cw.end() - s, d.cw.end());
    // Equally spaced points on the chord make the new Bezier span a straight line.
    d.knots.pop_back();
    // One end knot was dropped, leaving p at the joint. For p = 3, knots 0 0 0 0 1 1 1 1 and span
    // 2 give 0 0 0 0 1 1 1 3 3 3 3: three more knots for three more points, the last of them the
    // start point.
    d.knots.insert(d.knots.end(), static_cast<size_t>(p + 1), hi + span);
    for (int i = 1; i <= p; ++i) {
        double f = static_cast<double>(i) / p;
        for (int c = 0; c < dim; ++c)
            d.cw.push_back(last[static_cast<size_t>(c)] / last[static_cast<size_t>(dim)] * (1.0 - f) +
                           first[static_cast<size_t>(c)] / first[static_cast<size_t>(dim)] * f);
        d.cw.push_back(1.0);
    }
    validate(d);
}

void breakParams(const Data& d, double from, double to, double knotTol, std::vector<double>& out)
{
    out.clear();
    out.push_back(from);
    if (d.valid && !d.periodic) {
        // Comparing with out.back() drops repeated knots, and the tolerance keeps out slivers next
        // to from and to.
        for (double k : d.knots)
            if (k > from + knotTol && k < to - knotTol && k > out.back())
                out.push_back(k);
    } else if (d.valid) {
        // Knots of every period that overlaps [from, to].
        double lo = d.lower(), per = d.upper() - lo;
        double start = lo + std::floor((from - lo) / per) * per;
        for (int rep = 0; rep < 4 && start < to; ++rep, start += per)
            for (int i = d.degree; i < d.numCtrl(); ++i) {
                // The loop stops before the domain's upper knot, which the next period supplies as
                // its first. With domain [0, 4] and integer knots, from 3 to 6 gives 3 4 5 6.
                double k = d.knots[static_cast<size_t>(i)] - lo + start;
                if (k > from + knotTol && k < to - knotTol && k > out.back())
                    out.push_back(k);
            }
    }
    out.push_back(to);
}

}  // namespace AcGeNurbs
