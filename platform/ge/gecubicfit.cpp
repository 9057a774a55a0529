#include "ge/gecubicfit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace AcGeCubicFit {

namespace {

using Vecs = std::vector<AcGeVector3d>;

// Tridiagonal rows a[i] x[i-1] + b[i] x[i] + c[i] x[i+1] = r[i] (a[0], c[n-1]
// unused). The systems here are diagonally dominant or totally positive, so
// no pivoting is needed.
Vecs SolveTridiagonal(const std::vector<double>& a, std::vector<double> b, const std::vector<double>& c, Vecs r)
{
    const size_t n = b.size();
    for (size_t i = 1; i < n; ++i) {
        const double f = a[i] / b[i - 1];
        b[i] -= f * c[i - 1];
        r[i] -= r[i - 1] * f;
    }
    Vecs x(n);
    x[n - 1] = r[n - 1] / b[n - 1];
    for (size_t i = n - 1; i-- > 0;)
        x[i] = (r[i] - x[i + 1] * c[i]) / b[i];
    return x;
}

// The same with the corners top-right (row 0) and bottom-left (row n-1), by
// Sherman-Morrison on the tridiagonal part; n >= 3.
Vecs SolveCyclic(const std::vector<double>& a, std::vector<double> b, const std::vector<double>& c, double topRight,
                 double bottomLeft, const Vecs& r)
{
    const size_t n = b.size();
    const double gamma = -b[0];
    b[0] -= gamma;
    b[n - 1] -= bottomLeft * topRight / gamma;
    Vecs x = SolveTridiagonal(a, b, c, r);
    Vecs u(n);
    u[0] = AcGeVector3d(gamma, gamma, gamma);
    u[n - 1] = AcGeVector3d(bottomLeft, bottomLeft, bottomLeft);
    const Vecs z = SolveTridiagonal(a, b, c, u);
    for (unsigned k = 0; k < 3; ++k) {
        const double f = (x[0][k] + topRight * x[n - 1][k] / gamma) / (1.0 + z[0][k] + topRight * z[n - 1][k] / gamma);
        for (size_t i = 0; i < n; ++i)
            x[i][k] -= f * z[i][k];
    }
    return x;
}

// First derivatives at the points of the C2 cubic through them (Hermite form):
// natural or given ends for an open curve, periodic for a closed one (the last
// point repeating the first).
Vecs Derivatives(const Vecs& q, const std::vector<double>& h, const AcGeVector3d* t0, const AcGeVector3d* t1,
                 bool closed)
{
    const size_t n = h.size();  // segments
    Vecs delta(n);
    for (size_t i = 0; i < n; ++i)
        delta[i] = (q[i + 1] - q[i]) / h[i];
    const size_t rows = closed ? n : n + 1;
    std::vector<double> a(rows), b(rows), c(rows);
    Vecs r(rows);
    for (size_t i = 0; i < rows; ++i) {
        if (!closed && (i == 0 || i == n))
            continue;
        const size_t prev = i == 0 ? n - 1 : i - 1;
        a[i] = h[i % n];
        b[i] = 2.0 * (h[prev] + h[i % n]);
        c[i] = h[prev];
        r[i] = (delta[prev] * h[i % n] + delta[i % n] * h[prev]) * 3.0;
    }
    if (closed) {
        Vecs m = SolveCyclic(a, b, c, a[0], c[n - 1], r);
        m.push_back(m[0]);
        return m;
    }
    // A given end derivative, or a natural end: 2 m0 + m1 = 3 delta0.
    b[0] = t0 ? 1.0 : 2.0;
    c[0] = t0 ? 0.0 : 1.0;
    r[0] = t0 ? *t0 : delta[0] * 3.0;
    a[n] = t1 ? 0.0 : 1.0;
    b[n] = t1 ? 1.0 : 2.0;
    r[n] = t1 ? *t1 : delta[n - 1] * 3.0;
    return SolveTridiagonal(a, b, c, r);
}

// The cubic basis functions N[k-3..k] at u in span k (Cox-de Boor).
void CubicBasis(const std::vector<double>& U, size_t k, double u, double N[4])
{
    double left[4], right[4];
    N[0] = 1.0;
    for (int j = 1; j <= 3; ++j) {
        left[j] = u - U[k + 1 - j];
        right[j] = U[k + j] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double temp = N[r] / (right[r + 1] + left[j - r]);
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
    }
}

bool Finite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool interpolate(const AcGePoint3dArray& points, const AcGeVector3d& startTangent, const AcGeVector3d& endTangent,
                 bool closed, AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots)
{
    controlPoints.removeAll();
    knots.removeAll();
    if (points.isEmpty() || !Finite(startTangent) || !Finite(endTangent))
        return false;
    // Relative to the first point, for precision far from the origin.
    const AcGePoint3d origin = points[0];
    Vecs q;
    double size = 1.0;
    for (const AcGePoint3d& p : points) {
        const AcGeVector3d v = p - origin;
        if (!Finite(v) || !Finite(p.asVector()))
            return false;
        size = std::max({size, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        q.push_back(v);
    }
    const double tol = AcGeContext::gTol.equalPoint() * size;
    Vecs distinct{q[0]};
    for (const AcGeVector3d& v : q)
        if ((v - distinct.back()).length() > tol)
            distinct.push_back(v);
    if (distinct.size() < 2)
        return false;
    if ((distinct.back() - distinct.front()).length() <= tol) {
        closed = true;
        distinct.back() = distinct.front();
    } else if (closed) {
        distinct.push_back(distinct.front());
    }
    if (closed && distinct.size() < 4) {
        closed = false;  // too few points to go round: fit them open as given
        distinct.clear();
        distinct.push_back(q[0]);
        for (const AcGeVector3d& v : q)
            if ((v - distinct.back()).length() > tol)
                distinct.push_back(v);
    }
    q.swap(distinct);

    const size_t n = q.size() - 1;  // segments
    std::vector<double> h(n), u(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i) {
        h[i] = (q[i + 1] - q[i]).length();
        u[i + 1] = u[i] + h[i];
    }
    const AcGeVector3d t0 = startTangent.normal(), t1 = endTangent.normal();
    const bool has0 = !closed && !t0.isZeroLength(), has1 = !closed && !t1.isZeroLength();
    const Vecs m = Derivatives(q, h, has0 ? &t0 : nullptr, has1 ? &t1 : nullptr, closed);

    // Clamped knots: the ends four times, the inner parameters once.
    std::vector<double> U(4, 0.0);
    U.insert(U.end(), u.begin() + 1, u.end() - 1);
    U.insert(U.end(), 4, u[n]);
    // P0 and P1 fix the start point and derivative, P[n+1] and P[n+2] the end;
    // the inner control points make the curve pass through the inner points.
    Vecs P(n + 3);
    P[0] = q[0];
    P[1] = q[0] + m[0] * (h[0] / 3.0);
    P[n + 1] = q[n] - m[n] * (h[n - 1] / 3.0);
    P[n + 2] = q[n];
    if (n >= 2) {
        const size_t rows = n - 1;
        std::vector<double> a(rows), b(rows), c(rows);
        Vecs r(rows);
        for (size_t i = 1; i <= rows; ++i) {
            double N[4];
            CubicBasis(U, i + 3, u[i], N);
            a[i - 1] = N[0];
            b[i - 1] = N[1];
            c[i - 1] = N[2];
            r[i - 1] = q[i];
        }
        r[0] -= P[1] * a[0];
        r[rows - 1] -= P[n + 1] * c[rows - 1];
        const Vecs x = SolveTridiagonal(a, b, c, r);
        for (size_t j = 0; j < rows; ++j)
            P[j + 2] = x[j];
    }
    for (const AcGeVector3d& v : P)
        if (!Finite(v))
            return false;
    for (const AcGeVector3d& v : P)
        controlPoints.append(origin + v);
    for (double k : U)
        knots.append(k);
    return true;
}

}  // namespace AcGeCubicFit
