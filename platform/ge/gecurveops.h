#pragma once
// What AcGeCurve2d and AcGeCurve3d build on anchor() and evalLocal() alike.
// C is either class (or one derived from it).
#include <cmath>

#include "ge/geintrvl.h"

namespace AcGeCurveOps {

// setInterval: only bounded ranges with lower <= upper are taken.
inline bool takeInterval(const AcGeInterval& range, double& lower, double& upper)
{
    if (!range.isBounded() || !(range.lowerBound() <= range.upperBound()))
        return false;
    lower = range.lowerBound();
    upper = range.upperBound();
    return true;
}

template <class C>
typename C::PointType evalPoint(const C& c, double t)
{
    typename C::VectorType p;
    c.evalLocal(t, p, nullptr, nullptr);
    return c.anchor() + p;
}

// Derivatives past the second are zero.
template <class C, class Vectors>
typename C::PointType evalPoint(const C& c, double t, int numDeriv, Vectors& derivs)
{
    typename C::VectorType p, d1, d2;
    c.evalLocal(t, p, &d1, &d2);
    derivs.removeAll();
    for (int i = 1; i <= numDeriv; ++i)
        derivs.append(i == 1 ? d1 : (i == 2 ? d2 : typename C::VectorType()));
    return c.anchor() + p;
}

// param is written only for a point on the curve.
template <class C>
bool isOn(const C& c, const typename C::PointType& p, double tol, double& param)
{
    typename C::VectorType q = p - c.anchor(), at;
    double t = c.closestParam(q);
    c.evalLocal(t, at, nullptr, nullptr);
    if (!((at - q).length() <= tol))
        return false;
    param = t;
    return true;
}

template <class C>
bool isClosed(const C& c, double tol)
{
    typename C::VectorType a, b;
    c.evalLocal(c.lowerParam(), a, nullptr, nullptr);
    c.evalLocal(c.upperParam(), b, nullptr, nullptr);
    return (a - b).length() <= tol;
}

// getSplitCurves, with makePiece(a, b) giving c restricted to [a, b].
template <class C, class MakePiece>
void split(const C& c, double t, MakePiece makePiece, C*& piece1, C*& piece2)
{
    piece1 = piece2 = nullptr;
    if (!std::isfinite(t))
        return;
    double lo = c.lowerParam(), hi = c.upperParam();
    double ptol = 1.0e-12 * std::fmax(1.0, std::fabs(hi - lo));
    if (t < lo - ptol || t > hi + ptol)
        return;
    if (t <= lo + ptol) {
        piece2 = c.copy();
        return;
    }
    if (t >= hi - ptol) {
        piece1 = c.copy();
        return;
    }
    piece1 = makePiece(lo, t);
    piece2 = makePiece(t, hi);
}

}  // namespace AcGeCurveOps
