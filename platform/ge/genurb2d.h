#pragma once
#include "ge/gecurv2d.h"
#include "ge/geknotvector.h"
#include "ge/genurbscore.h"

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
class AcGeNurbCurve2d : public AcGeCurve2d {
public:
    AcGeNurbCurve2d();
    AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                    Adesk::Boolean isPeriodic = false);
    AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                    const AcGeDoubleArray& weights, Adesk::Boolean isPeriodic = false);

    AcGeNurbCurve2d& set(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                         const AcGeDoubleArray& weights, Adesk::Boolean isPeriodic = false);

    int degree() const { return m_data.degree; }
    int order() const { return m_data.degree + 1; }
    int numControlPoints() const { return m_data.numCtrl(); }
    AcGePoint2d controlPointAt(int i) const;
    Adesk::Boolean setControlPointAt(int i, const AcGePoint2d& p);
    int numWeights() const { return m_data.numWeights(); }
    double weightAt(int i) const;
    Adesk::Boolean setWeightAt(int i, double w);
    Adesk::Boolean isRational() const { return m_data.rational; }
    Adesk::Boolean isPeriodic(double& period) const;
    int numKnots() const { return static_cast<int>(m_data.knots.size()); }
    double knotAt(int i) const;
    AcGeKnotVector knots() const;
    void getKnots(AcGeKnotVector& knots) const { knots = this->knots(); }
    void getControlPoints(AcGePoint2dArray& points) const;
    void getWeights(AcGeDoubleArray& weights) const;
    void getDefinitionData(int& degree, Adesk::Boolean& rational, Adesk::Boolean& periodic, AcGeKnotVector& knots,
                           AcGePoint2dArray& controlPoints, AcGeDoubleArray& weights) const;
    AcGePoint2d startPoint() const { return evalPoint(m_lower); }
    AcGePoint2d endPoint() const { return evalPoint(m_upper); }

    // Inserts a knot without changing the shape; false outside the domain or
    // beyond multiplicity degree.
    Adesk::Boolean insertKnot(double param);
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

    AcGeNurbs::Data m_data;
    AcGePoint2d m_anchor;
    double m_knotTol = AcGeKnotVector::globalKnotTolerance;
};
