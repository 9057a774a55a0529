#pragma once
// The control net of a NURBS curve in either dimension. AcGeNurbCurve2d and
// AcGeNurbCurve3d each are a Net: a Data and an anchor (the homogeneous points
// are stored relative to it); these functions serve both, with P the point
// type and V the vector type of the curve.
#include <cmath>
#include <cstddef>

#include "ge/geknotvector.h"
#include "ge/genurbscore.h"
#include "ge/gepnt2d.h"
#include "ge/gepnt3d.h"

namespace AcGeNurbs {

template <class T>
inline constexpr unsigned kDim = 0;
template <>
inline constexpr unsigned kDim<AcGePoint2d> = 2;
template <>
inline constexpr unsigned kDim<AcGeVector2d> = 2;
template <>
inline constexpr unsigned kDim<AcGePoint3d> = 3;
template <>
inline constexpr unsigned kDim<AcGeVector3d> = 3;

template <class T>
bool isFinite(const T& v)
{
    for (unsigned k = 0; k < kDim<T>; ++k)
        if (!std::isfinite(v[k]))
            return false;
    return true;
}

inline double* ctrl(Data& d, int i) { return &d.cw[static_cast<std::size_t>(i * d.stride())]; }
inline const double* ctrl(const Data& d, int i) { return &d.cw[static_cast<std::size_t>(i * d.stride())]; }
inline bool hasCtrl(const Data& d, int i) { return i >= 0 && i < d.numCtrl(); }

// Takes a definition whose degree and periodic flag d already holds. Weights
// not matching the points in number leave the curve invalid.
template <class P, class Points>
void define(Data& d, P& anchor, double& knotTol, const AcGeKnotVector& knots, const Points& points,
            const AcGeDoubleArray* weights)
{
    d.dim = static_cast<int>(kDim<P>);
    knotTol = knots.tolerance() > 0.0 ? knots.tolerance() : AcGeKnotVector::globalKnotTolerance;
    d.knots.assign(knots.getPtr(), knots.getPtr() + knots.length());
    anchor = points.isEmpty() ? P::kOrigin : points.first();
    if (!isFinite(anchor))
        anchor = P::kOrigin;
    bool weightsFit = weights && weights->length() == points.length();
    d.rational = weightsFit;
    d.cw.clear();
    for (int i = 0; i < points.length(); ++i) {
        double w = weightsFit ? (*weights)[i] : 1.0;
        auto v = points[i] - anchor;
        for (unsigned k = 0; k < kDim<P>; ++k)
            d.cw.push_back(w * v[k]);
        d.cw.push_back(w);
    }
    d.valid = false;
    if (weights && !weightsFit)
        return;
    unwrapPeriodic(d);
    validate(d);
}

// The origin for an index out of range.
template <class P>
P controlPoint(const Data& d, const P& anchor, int i)
{
    if (!hasCtrl(d, i))
        return P::kOrigin;
    const double* c = ctrl(d, i);
    P p = anchor;
    for (unsigned k = 0; k < kDim<P>; ++k)
        p[k] += c[k] / c[kDim<P>];
    return p;
}

template <class P>
bool setControlPoint(Data& d, const P& anchor, int i, const P& p)
{
    if (!hasCtrl(d, i))
        return false;
    double* c = ctrl(d, i);
    auto v = p - anchor;
    for (unsigned k = 0; k < kDim<P>; ++k)
        c[k] = v[k] * c[kDim<P>];
    validate(d);
    return true;
}

// 1 for an index out of range.
inline double weight(const Data& d, int i) { return hasCtrl(d, i) ? ctrl(d, i)[d.dim] : 1.0; }

// Keeps the control point; the curve is rational from then on.
template <class P>
bool setWeight(Data& d, const P& anchor, int i, double w)
{
    if (!hasCtrl(d, i))
        return false;
    P p = controlPoint(d, anchor, i);
    ctrl(d, i)[kDim<P>] = w;
    d.rational = true;
    return setControlPoint(d, anchor, i, p);
}

inline bool period(const Data& d, double& period)
{
    if (!d.periodic)
        return false;
    period = d.upper() - d.lower();
    return true;
}

inline double knot(const Data& d, int i)
{
    return (i >= 0 && i < static_cast<int>(d.knots.size())) ? d.knots[static_cast<std::size_t>(i)] : 0.0;
}

inline AcGeKnotVector knotVector(const Data& d, double knotTol)
{
    return AcGeKnotVector(static_cast<int>(d.knots.size()), d.knots.data(), knotTol);
}

template <class P, class Points>
void getControlPoints(const Data& d, const P& anchor, Points& points)
{
    points.removeAll();
    for (int i = 0; i < d.numCtrl(); ++i)
        points.append(controlPoint(d, anchor, i));
}

inline void getWeights(const Data& d, AcGeDoubleArray& weights)
{
    weights.removeAll();
    for (int i = 0; i < d.numWeights(); ++i)
        weights.append(weight(d, i));
}

template <class P, class Points>
void getDefinition(const Data& d, const P& anchor, double knotTol, int& degree, bool& rational, bool& periodic,
                   AcGeKnotVector& knots, Points& points, AcGeDoubleArray& weights)
{
    degree = d.degree;
    rational = d.rational;
    periodic = d.periodic;
    knots = knotVector(d, knotTol);
    getControlPoints(d, anchor, points);
    getWeights(d, weights);
}

// One knot at t, only inside the domain of a valid curve.
inline bool insertKnotInDomain(Data& d, double t, double knotTol)
{
    if (!d.valid || !(t >= d.lower() && t <= d.upper()))
        return false;
    return insertKnot(d, t, 1, knotTol);
}

// makeClosed of curve c, which owns d; upper is its interval's upper bound,
// moved along when it was the domain's.
template <class C>
void makeClosed(const C& c, Data& d, double& upper)
{
    if (!d.valid || d.periodic || c.isClosed() || !isClamped(d))
        return;
    double lo = d.lower(), hi = d.upper();
    double len = c.length(c.lowerParam(), c.upperParam());
    double chord = c.controlPointAt(0).distanceTo(c.controlPointAt(c.numControlPoints() - 1));
    // The closing span runs at about the curve's mean speed.
    double span = (hi - lo) * (len > 0.0 ? chord / len : 1.0);
    if (!(span > 0.0) || !std::isfinite(span))
        span = hi - lo;
    appendLineSpan(d, span);
    if (upper == hi)
        upper = hi + span;
}

template <class V>
void evalLocal(const Data& d, double t, V& p, V* d1, V* d2)
{
    double out[3][3];
    eval(d, t, d2 ? 2 : (d1 ? 1 : 0), out);
    V* dest[3] = {&p, d1, d2};
    for (int r = 0; r < 3; ++r)
        for (unsigned k = 0; dest[r] && k < kDim<V>; ++k)
            (*dest[r])[k] = out[r][k];
}

// What the 2D and 3D curves share: the definition, the anchor its control
// points are stored relative to, and the accessors that read and edit them.
template <class P, class Points>
class Net {
public:
    int degree() const { return m_data.degree; }
    int order() const { return m_data.degree + 1; }
    int numControlPoints() const { return m_data.numCtrl(); }
    P controlPointAt(int i) const { return AcGeNurbs::controlPoint(m_data, m_anchor, i); }
    Adesk::Boolean setControlPointAt(int i, const P& p) { return AcGeNurbs::setControlPoint(m_data, m_anchor, i, p); }
    int numWeights() const { return m_data.numWeights(); }
    double weightAt(int i) const { return AcGeNurbs::weight(m_data, i); }
    Adesk::Boolean setWeightAt(int i, double w) { return AcGeNurbs::setWeight(m_data, m_anchor, i, w); }
    Adesk::Boolean isRational() const { return m_data.rational; }
    Adesk::Boolean isPeriodic(double& period) const { return AcGeNurbs::period(m_data, period); }
    int numKnots() const { return static_cast<int>(m_data.knots.size()); }
    double knotAt(int i) const { return AcGeNurbs::knot(m_data, i); }
    AcGeKnotVector knots() const { return AcGeNurbs::knotVector(m_data, m_knotTol); }
    void getKnots(AcGeKnotVector& knots) const { knots = this->knots(); }
    void getControlPoints(Points& points) const { AcGeNurbs::getControlPoints(m_data, m_anchor, points); }
    void getWeights(AcGeDoubleArray& weights) const { AcGeNurbs::getWeights(m_data, weights); }
    void getDefinitionData(int& degree, Adesk::Boolean& rational, Adesk::Boolean& periodic, AcGeKnotVector& knots,
                           Points& controlPoints, AcGeDoubleArray& weights) const
    {
        AcGeNurbs::getDefinition(m_data, m_anchor, m_knotTol, degree, rational, periodic, knots, controlPoints,
                                 weights);
    }
    // Inserts a knot without changing the shape; false outside the domain or
    // beyond multiplicity degree.
    Adesk::Boolean insertKnot(double param) { return AcGeNurbs::insertKnotInDomain(m_data, param, m_knotTol); }

protected:
    Data m_data;
    P m_anchor;
    double m_knotTol = AcGeKnotVector::globalKnotTolerance;
};

}  // namespace AcGeNurbs
