#pragma once
#include "ge/gecurv3d.h"
#include "ge/geknotvector.h"
#include "ge/genurbnet.h"

// Spatial non-uniform rational B-spline, with the conventions of
// AcGeNurbCurve2d: the parameter is the knot value, the interval is
// [knot[degree], knot[numControlPoints]] unless trimmed, a periodic curve may
// be given with numControlPoints + 1 knots and is unwrapped, and splitting
// gives non-periodic pieces.
//
// Degenerate input (a knot vector that is not non-decreasing or does not fit
// the degree and control points, a degree outside 1..25, a non-positive
// weight, weights not matching the points, a non-finite value) gives
// isValid() == false, an interval [0, 0], and evaluation at the first control
// point (the origin without any).
class AcGeNurbCurve3d : public AcGeCurve3d, public AcGeNurbs::Net<AcGePoint3d, AcGePoint3dArray> {
public:
    AcGeNurbCurve3d();
    AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                    Adesk::Boolean isPeriodic = false);
    AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                    const AcGeDoubleArray& weights, Adesk::Boolean isPeriodic = false);

    AcGeNurbCurve3d& set(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                         const AcGeDoubleArray& weights, Adesk::Boolean isPeriodic = false);

    AcGePoint3d startPoint() const { return evalPoint(m_lower); }
    AcGePoint3d endPoint() const { return evalPoint(m_upper); }

    // As AcGeNurbCurve2d::makeClosed: a straight closing span after the old
    // upper bound for clamped open curves; others are left unchanged.
    AcGeNurbCurve3d& makeClosed();

    AcGe::EntityId type() const override { return AcGe::kNurbCurve3d; }
    AcGeNurbCurve3d* copy() const override { return new AcGeNurbCurve3d(*this); }
    Adesk::Boolean isValid() const override { return m_data.valid; }
    // Any finite affine map, applied to the control points (weights kept).
    Adesk::Boolean transformBy(const AcGeMatrix3d& xform) override;

    AcGePoint3d anchor() const override { return m_anchor; }
    void evalLocal(double t, AcGeVector3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const override;
    void getBreakParams(double from, double to, std::vector<double>& breaks) const override;

protected:
    AcGeCurve3d* makePiece(double a, double b) const override;

private:
    void rebuild(const AcGeKnotVector& knots, const AcGePoint3dArray& points, const AcGeDoubleArray* weights);
    void resetInterval();
};
