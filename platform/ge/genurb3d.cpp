/*
 * Spatial counterpart of the planar NURBS curve, running the same AcGeNurbs templates on 3D
 * points. A definition passes through rebuild(), which fills m_data, m_anchor and m_knotTol
 * together; the remaining overrides hand these to the shared routines.
 */
#include "ge/genurb3d.h"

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
    // Degree and flag must be stored before rebuild(), because define() takes them from m_data
    // when it unwraps and validates the knots.
    m_data.degree = degree;
    m_data.periodic = isPeriodic;
    rebuild(knots, points, &weights);
    return *this;
}

void AcGeNurbCurve3d::rebuild(const AcGeKnotVector& knots, const AcGePoint3dArray& points,
                              const AcGeDoubleArray* weights)
{
    AcGeNurbs::define(m_data, m_anchor, m_knotTol, knots, points, weights);
    // Has to follow define(), since the bounds come from the knots it has just stored. Any earlier
    // trim is lost.
    resetInterval();
}

void AcGeNurbCurve3d::resetInterval()
{
    m_lower = m_data.lower();
    m_upper = m_data.upper();
}

AcGeNurbCurve3d& AcGeNurbCurve3d::makeClosed()
{
    AcGeNurbs::makeClosed(*this, m_data, m_upper);
    return *this;
}

void AcGeNurbCurve3d::evalLocal(double t, AcGeVector3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const
{
    // p is an offset from m_anchor, not a position. A null d1 or d2 is skipped, and d2 alone still
    // evaluates to second order.
    AcGeNurbs::evalLocal(m_data, t, p, d1, d2);
}

void AcGeNurbCurve3d::getBreakParams(double from, double to, std::vector<double>& breaks) const
{
    AcGeNurbs::breakParams(m_data, from, to, m_knotTol, breaks);
}

AcGeCurve3d* AcGeNurbCurve3d::makePiece(double a, double b) const
{
    auto* piece = new AcGeNurbCurve3d(*this);
    AcGeNurbs::restrict(m_data, a, b, m_knotTol, piece->m_data);
    // The copy still has the whole curve's interval, so both bounds are replaced.
    piece->m_lower = a;
    piece->m_upper = b;
    return piece;
}
