/*
 * Implements the planar NURBS curve as a thin layer over the AcGeNurbs functions. The definition
 * lives in m_data, with control points handled relative to m_anchor and knots compared using
 * m_knotTol. Construction from data and set() store the degree and periodic flag, then go through
 * rebuild(), which defines the curve and copies its domain into the inherited interval. Later
 * queries and edits pass the same members on.
 */
#include "ge/genurb2d.h"

#include "ge/genurbnet.h"

AcGeNurbCurve2d::AcGeNurbCurve2d() : AcGeCurve2d(0.0, 0.0) {}

AcGeNurbCurve2d::AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& points,
                                 Adesk::Boolean isPeriodic)
    : AcGeCurve2d(0.0, 0.0)
{
    // The degree and periodic flag must be stored before rebuild(), because define() receives them
    // only through m_data.
    m_data.degree = degree;
    m_data.periodic = isPeriodic;
    // The null pointer says that no weights were given; the other constructor and set() pass the
    // address of their array even if it is empty.
    rebuild(knots, points, nullptr);
}

AcGeNurbCurve2d::AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& points,
                                 const AcGeDoubleArray& weights, Adesk::Boolean isPeriodic)
    : AcGeCurve2d(0.0, 0.0)
{
    set(degree, knots, points, weights, isPeriodic);
}

AcGeNurbCurve2d& AcGeNurbCurve2d::set(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& points,
                                      const AcGeDoubleArray& weights, Adesk::Boolean isPeriodic)
{
    m_data.degree = degree;
    m_data.periodic = isPeriodic;
    rebuild(knots, points, &weights);
    return *this;
}

void AcGeNurbCurve2d::rebuild(const AcGeKnotVector& knots, const AcGePoint2dArray& points,
                              const AcGeDoubleArray* weights)
{
    AcGeNurbs::define(m_data, m_anchor, m_knotTol, knots, points, weights);
    // Must follow define(), since the new interval is read from the data just built.
    resetInterval();
}

void AcGeNurbCurve2d::resetInterval()
{
    // These are copies of the domain in m_data, so code that replaces the data must also update
    // them.
    m_lower = m_data.lower();
    m_upper = m_data.upper();
}

AcGePoint2d AcGeNurbCurve2d::controlPointAt(int i) const { return AcGeNurbs::controlPoint(m_data, m_anchor, i); }

Adesk::Boolean AcGeNurbCurve2d::setControlPointAt(int i, const AcGePoint2d& p)
{
    return AcGeNurbs::setControlPoint(m_data, m_anchor, i, p);
}

double AcGeNurbCurve2d::weightAt(int i) const { return AcGeNurbs::weight(m_data, i); }

Adesk::Boolean AcGeNurbCurve2d::setWeightAt(int i, double w) { return AcGeNurbs::setWeight(m_data, m_anchor, i, w); }

Adesk::Boolean AcGeNurbCurve2d::isPeriodic(double& period) const { return AcGeNurbs::period(m_data, period); }

double AcGeNurbCurve2d::knotAt(int i) const { return AcGeNurbs::knot(m_data, i); }

AcGeKnotVector AcGeNurbCurve2d::knots() const { return AcGeNurbs::knotVector(m_data, m_knotTol); }

void AcGeNurbCurve2d::getControlPoints(AcGePoint2dArray& points) const
{
    AcGeNurbs::getControlPoints(m_data, m_anchor, points);
}

void AcGeNurbCurve2d::getWeights(AcGeDoubleArray& weights) const { AcGeNurbs::getWeights(m_data, weights); }

void AcGeNurbCurve2d::getDefinitionData(int& degree, Adesk::Boolean& rational, Adesk::Boolean& periodic,
                                        AcGeKnotVector& knotVec, AcGePoint2dArray& points,
                                        AcGeDoubleArray& weights) const
{
    AcGeNurbs::getDefinition(m_data, m_anchor, m_knotTol, degree, rational, periodic, knotVec, points, weights);
}

// The interval is not reset here, as a knot added within the domain does not move its ends.
Adesk::Boolean AcGeNurbCurve2d::insertKnot(double t) { return AcGeNurbs::insertKnotInDomain(m_data, t, m_knotTol); }

AcGeNurbCurve2d& AcGeNurbCurve2d::makeClosed()
{
    // m_upper is passed separately because the interval is kept outside m_data.
    AcGeNurbs::makeClosed(*this, m_data, m_upper);
    return *this;
}

void AcGeNurbCurve2d::evalLocal(double t, AcGeVector2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const
{
    // The anchor is not passed, so p comes back relative to it.
    AcGeNurbs::evalLocal(m_data, t, p, d1, d2);
}

void AcGeNurbCurve2d::getBreakParams(double from, double to, std::vector<double>& breaks) const
{
    AcGeNurbs::breakParams(m_data, from, to, m_knotTol, breaks);
}

AcGeCurve2d* AcGeNurbCurve2d::makePiece(double a, double b) const
{
    // Copying the whole curve first gives the piece the same anchor and knot tolerance; only its
    // data is then replaced, and this curve stays unchanged. The piece is a heap object that
    // passes to the caller.
    auto* piece = new AcGeNurbCurve2d(*this);
    AcGeNurbs::restrict(m_data, a, b, m_knotTol, piece->m_data);
    // The piece keeps the parameters of the full curve: cutting 1 to 3 out of [0, 4] gives the
    // interval [1, 3], not one starting at 0.
    piece->m_lower = a;
    piece->m_upper = b;
    return piece;
}
