#include "ge/genurb3d.h"

#include <cmath>

AcGeNurbCurve3d::AcGeNurbCurve3d() : AcGeCurve3d(0.0, 0.0) {}

AcGeNurbCurve3d::AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& points,
                                 Adesk::Boolean isPeriodic)
    : AcGeCurve3d(0.0, 0.0)
{
    m_data.degree = degree;
    m_data.periodic = isPeriodic;
    rebuild(knots, points, nullptr);
}

AcGeNurbCurve3d::AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& points,
                                 const AcGeDoubleArray& weights, Adesk::Boolean isPeriodic)
    : AcGeCurve3d(0.0, 0.0)
{
    set(degree, knots, points, weights, isPeriodic);
}

AcGeNurbCurve3d& AcGeNurbCurve3d::set(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& points,
                                      const AcGeDoubleArray& weights, Adesk::Boolean isPeriodic)
{
    m_data.degree = degree;
    m_data.periodic = isPeriodic;
    rebuild(knots, points, &weights);
    return *this;
}

void AcGeNurbCurve3d::rebuild(const AcGeKnotVector& knots, const AcGePoint3dArray& points,
                              const AcGeDoubleArray* weights)
{
    m_data.dim = 3;
    m_knotTol = knots.tolerance() > 0.0 ? knots.tolerance() : AcGeKnotVector::globalKnotTolerance;
    m_data.knots.assign(knots.getPtr(), knots.getPtr() + knots.length());
    m_anchor = points.isEmpty() ? AcGePoint3d::kOrigin : points.first();
    if (!std::isfinite(m_anchor.x + m_anchor.y + m_anchor.z))
        m_anchor = AcGePoint3d::kOrigin;
    bool weightsFit = weights && weights->length() == points.length();
    m_data.rational = weightsFit;
    m_data.cw.clear();
    for (int i = 0; i < points.length(); ++i) {
        double w = weightsFit ? (*weights)[i] : 1.0;
        AcGeVector3d v = points[i] - m_anchor;
        m_data.cw.insert(m_data.cw.end(), {w * v.x, w * v.y, w * v.z, w});
    }
    m_data.valid = false;
    if (weights && !weightsFit)
        return resetInterval();  // weights that do not match the points
    AcGeNurbs::unwrapPeriodic(m_data);
    AcGeNurbs::validate(m_data);
    resetInterval();
}

void AcGeNurbCurve3d::resetInterval()
{
    m_lower = m_data.lower();
    m_upper = m_data.upper();
}

AcGePoint3d AcGeNurbCurve3d::controlPointAt(int i) const
{
    if (i < 0 || i >= numControlPoints())
        return AcGePoint3d::kOrigin;
    const double* c = &m_data.cw[static_cast<size_t>(i * 4)];
    return m_anchor + AcGeVector3d(c[0] / c[3], c[1] / c[3], c[2] / c[3]);
}

Adesk::Boolean AcGeNurbCurve3d::setControlPointAt(int i, const AcGePoint3d& p)
{
    if (i < 0 || i >= numControlPoints())
        return false;
    double* c = &m_data.cw[static_cast<size_t>(i * 4)];
    AcGeVector3d v = p - m_anchor;
    c[0] = v.x * c[3];
    c[1] = v.y * c[3];
    c[2] = v.z * c[3];
    AcGeNurbs::validate(m_data);
    return true;
}

double AcGeNurbCurve3d::weightAt(int i) const
{
    if (i < 0 || i >= numControlPoints())
        return 1.0;
    return m_data.cw[static_cast<size_t>(i * 4 + 3)];
}

Adesk::Boolean AcGeNurbCurve3d::setWeightAt(int i, double w)
{
    if (i < 0 || i >= numControlPoints())
        return false;
    AcGePoint3d p = controlPointAt(i);
    m_data.cw[static_cast<size_t>(i * 4 + 3)] = w;
    m_data.rational = true;
    return setControlPointAt(i, p);
}

Adesk::Boolean AcGeNurbCurve3d::isPeriodic(double& period) const
{
    if (!m_data.periodic)
        return false;
    period = m_data.upper() - m_data.lower();
    return true;
}

double AcGeNurbCurve3d::knotAt(int i) const
{
    return (i >= 0 && i < numKnots()) ? m_data.knots[static_cast<size_t>(i)] : 0.0;
}

AcGeKnotVector AcGeNurbCurve3d::knots() const
{
    return AcGeKnotVector(numKnots(), m_data.knots.data(), m_knotTol);
}

void AcGeNurbCurve3d::getControlPoints(AcGePoint3dArray& points) const
{
    points.removeAll();
    for (int i = 0; i < numControlPoints(); ++i)
        points.append(controlPointAt(i));
}

void AcGeNurbCurve3d::getWeights(AcGeDoubleArray& weights) const
{
    weights.removeAll();
    for (int i = 0; i < numWeights(); ++i)
        weights.append(weightAt(i));
}

void AcGeNurbCurve3d::getDefinitionData(int& degree, Adesk::Boolean& rational, Adesk::Boolean& periodic,
                                        AcGeKnotVector& knotVec, AcGePoint3dArray& points,
                                        AcGeDoubleArray& weights) const
{
    degree = m_data.degree;
    rational = m_data.rational;
    periodic = m_data.periodic;
    knotVec = knots();
    getControlPoints(points);
    getWeights(weights);
}

Adesk::Boolean AcGeNurbCurve3d::insertKnot(double t)
{
    if (!m_data.valid || !(t >= m_data.lower() && t <= m_data.upper()))
        return false;
    return AcGeNurbs::insertKnot(m_data, t, 1, m_knotTol);
}

AcGeNurbCurve3d& AcGeNurbCurve3d::makeClosed()
{
    if (!m_data.valid || m_data.periodic || isClosed() || !AcGeNurbs::isClamped(m_data))
        return *this;
    double lo = m_data.lower(), hi = m_data.upper();
    double len = length(m_lower, m_upper);
    double chord = controlPointAt(0).distanceTo(controlPointAt(numControlPoints() - 1));
    double span = (hi - lo) * (len > 0.0 ? chord / len : 1.0);
    if (!(span > 0.0) || !std::isfinite(span))
        span = hi - lo;
    AcGeNurbs::appendLineSpan(m_data, span);
    if (m_upper == hi)
        m_upper = hi + span;
    return *this;
}

void AcGeNurbCurve3d::evalLocal(double t, AcGeVector3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const
{
    double out[3][3];
    AcGeNurbs::eval(m_data, t, d2 ? 2 : (d1 ? 1 : 0), out);
    p.set(out[0][0], out[0][1], out[0][2]);
    if (d1)
        d1->set(out[1][0], out[1][1], out[1][2]);
    if (d2)
        d2->set(out[2][0], out[2][1], out[2][2]);
}

void AcGeNurbCurve3d::getBreakParams(double from, double to, std::vector<double>& breaks) const
{
    AcGeNurbs::breakParams(m_data, from, to, m_knotTol, breaks);
}

AcGeCurve3d* AcGeNurbCurve3d::makePiece(double a, double b) const
{
    auto* piece = new AcGeNurbCurve3d(*this);
    AcGeNurbs::restrict(m_data, a, b, m_knotTol, piece->m_data);
    piece->m_lower = a;
    piece->m_upper = b;
    return piece;
}
