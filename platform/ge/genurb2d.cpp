/*
 * Puts the planar curve interface on top of the AcGeNurbs routines, which do the numerical work on
 * m_data. The constructors that take a definition, like set(), store the degree and periodic flag
 * and then call rebuild(), which derives the control net and the interval. Evaluation, break
 * search and splitting read that same state.
 */
#include "ge/genurb2d.h"

AcGeNurbCurve2d::AcGeNurbCurve2d() : AcGeCurve2d(0.0, 0.0) {}

AcGeNurbCurve2d::AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& points,
                                 Adesk::Boolean isPeriodic)
    : AcGeCurve2d(0.0, 0.0)
{
    m_data.degree = degree;
    m_data.periodic = isPeriodic;
    // The null weights make define() give each point weight 1 and mark the curve non-rational.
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
    resetInterval();
}

void AcGeNurbCurve2d::resetInterval()
{
    m_lower = m_data.lower();
    m_upper = m_data.upper();
}

AcGeNurbCurve2d& AcGeNurbCurve2d::makeClosed()
{
    // m_upper goes by reference and moves only if it equals the domain's upper bound; a trimmed
    // end stays put. With domain [0, 1], length 10 and end gap 5, the span is 0.5 and m_upper
    // becomes 1.5.
    AcGeNurbs::makeClosed(*this, m_data, m_upper);
    return *this;
}

void AcGeNurbCurve2d::evalLocal(double t, AcGeVector2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const
{
    AcGeNurbs::evalLocal(m_data, t, p, d1, d2);
}

void AcGeNurbCurve2d::getBreakParams(double from, double to, std::vector<double>& breaks) const
{
    AcGeNurbs::breakParams(m_data, from, to, m_knotTol, breaks);
}

AcGeCurve2d* AcGeNurbCurve2d::makePiece(double a, double b) const
{
    auto* piece = new AcGeNurbCurve2d(*this);
    // Works without an anchor because the copy already carries m_anchor, to which the stored
    // points are relative.
    AcGeNurbs::restrict(m_data, a, b, m_knotTol, piece->m_data);
    piece->m_lower = a;
    piece->m_upper = b;
    return piece;
}
