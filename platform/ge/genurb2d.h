#pragma once
#include "ge/gecurv2d.h"
#include "ge/geknotvector.h"
#include "ge/genurbnet.h"

// Non-uniform rational B-spline. The parameter is the knot value; the
// interval is [knot[degree], knot[numControlPoints]] unless trimmed.
//
// Knot vectors: numControlPoints + degree + 1 knots, non-decreasing. A periodic
// curve may be given either in that unwrapped form (the first degree control
// points repeated at the end) or with numControlPoints + 1 knots, which the
// constructor unwraps into the first form. A periodic curve evaluates outside
// its domain by wrapping with the period; it splits into non-periodic pieces.
//
// Degenerate input (a knot vector that is not non-decreasing or does not fit
// the degree and control points, a degree outside 1..25, a non-positive
// weight, a non-finite value) gives isValid() == false, an interval [0, 0],
// and evaluation at the first control point (the origin without any).
class AcGeNurbCurve2d : public AcGeCurve2d, public AcGeNurbs::Net<AcGePoint2d, AcGePoint2dArray> {
public:
    AcGeNurbCurve2d();
    AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                    Adesk::Boolean isPeriodic = false);
    AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                    const AcGeDoubleArray& weights, Adesk::Boolean isPeriodic = false);

    AcGeNurbCurve2d& set(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                         const AcGeDoubleArray& weights, Adesk::Boolean isPeriodic = false);

    AcGePoint2d startPoint() const { return evalPoint(m_lower); }
    AcGePoint2d endPoint() const { return evalPoint(m_upper); }

    // Joins the end to the start with a straight span when the curve has
    // clamped ends that are apart; closed, periodic or unclamped curves are
    // left unchanged. The new span follows the old upper bound.
    AcGeNurbCurve2d& makeClosed();

    AcGe::EntityId type() const override { return AcGe::kNurbCurve2d; }
    AcGeNurbCurve2d* copy() const override { return new AcGeNurbCurve2d(*this); }
    Adesk::Boolean isValid() const override { return m_data.valid; }
    Adesk::Boolean transformBy(const AcGeMatrix2d& xform) override;

    AcGePoint2d anchor() const override { return m_anchor; }
    void evalLocal(double t, AcGeVector2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const override;
    void getBreakParams(double from, double to, std::vector<double>& breaks) const override;

protected:
    AcGeCurve2d* makePiece(double a, double b) const override;

private:
    void rebuild(const AcGeKnotVector& knots, const AcGePoint2dArray& points, const AcGeDoubleArray* weights);
    void resetInterval();
};
