// Splines: a NURBS curve given by degree, knots, control points and weights,
// or by fit points that the curve passes through. Every curve query is
// answered by the geometry library's spatial NURBS curve of the control data,
// so the spline and that curve agree at every parameter (the parameter is the
// knot value).
#pragma once
#include "db/dbcurve.h"
#include "db/splinelengths.h"
#include "ge/acarray.h"
#include "ge/gepnt3d.h"
#include "ge/gevec3d.h"

class AcGeNurbCurve3d;

class AcDbSpline : public AcDbCurve {
    DB_RX_DECLARE(AcDbSpline)
public:
    AcDbSpline() = default;
    AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
               const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol = 0.0,
               double knotTol = 0.0);
    // The curve through the fit points (see setFitData); order is degree + 1,
    // as the host counts it. Fit data setFitData refuses gives a null spline.
    explicit AcDbSpline(const AcGePoint3dArray& fitPoints, int order = 4, double fitTolerance = 0.0);
    AcDbSpline(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent, const AcGeVector3d& endTangent,
               int order = 4, double fitTolerance = 0.0);
    DB_RX_CLONE()

    // Data the geometry library refuses (knots not fitting the degree and
    // points, weights not matching, a degree outside 1..25) is eInvalidInput
    // and leaves the spline as it was.
    Acad::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                   const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                   const AcGeDoubleArray& weights, double controlPtTol = 0.0, double knotTol = 0.0);
    Acad::ErrorStatus getNurbsData(int& degree, Adesk::Boolean& rational, Adesk::Boolean& closed,
                                   Adesk::Boolean& periodic, AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots,
                                   AcGeDoubleArray& weights, double& controlPtTol, double& knotTol) const;
    // Fit points are stored as given and the control data becomes the cubic
    // through them (chord-length knots from 0, see AcGeCubicFit): natural at
    // an end without a tangent (a zero vector is none); closed, and C2 round
    // the seam, when the first and last points coincide or the spline was
    // flagged closed or periodic. Every fit point is passed through (the fit
    // tolerance is kept, not used). Fewer than two distinct points, a degree
    // outside 1..25 or a non-finite value: eInvalidInput, nothing changed.
    // setNurbsData keeps the fit data, so a reader that has both sets the fit
    // data first and the stored control data after it.
    Acad::ErrorStatus setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance = 0.0);
    Acad::ErrorStatus setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                 const AcGeVector3d& startTangent, const AcGeVector3d& endTangent);
    Acad::ErrorStatus getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance) const;
    Acad::ErrorStatus getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                                 Adesk::Boolean& tangentsExist, AcGeVector3d& startTangent,
                                 AcGeVector3d& endTangent) const;
    bool hasFitData() const { return !m_fit.isEmpty(); }
    int numFitPoints() const { return m_fit.length(); }
    Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const;

    // A spline without control data, such as a default one.
    bool isNull() const { return m_ctrl.isEmpty(); }
    int degree() const { return m_degree; }
    bool isRational() const { return m_rational; }
    int numControlPoints() const { return m_ctrl.length(); }
    Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const;
    int numKnots() const { return m_knots.length(); }

    // Closed when the curve ends where it starts, whatever flag was given.
    bool isClosed() const override;
    bool isPeriodic() const override { return m_periodic; }
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const override;
    Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                        bool extend = false) const override;

    // Splines keeping the knot values, so a parameter of this spline is the
    // same point's parameter on its piece. On a closed spline one cut gives
    // one piece from it round to it, and the piece that runs through the end
    // goes on past it: there the parameter t of this spline is t + period.
    Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
    // Control and fit points projected, weights and knots kept (the map is
    // affine). eNotApplicable when the spline would collapse onto a line or a
    // point, as an arc seen edge-on does.
    Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;
    // A spline does not explode (the host answers the same).
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Planar when the control points (and so the curve) lie in one plane.
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    bool isPlanar() const override;

private:
    // Null for a null spline; owned by the caller.
    AcGeNurbCurve3d* geCurve() const;
    // The same, built once and kept until the next change; null for a null spline.
    const AcGeNurbCurve3d* curve() const;
    // Null for a null spline.
    const cadhost::db::SplineLengths* lengths() const;
    bool inRange(const AcGeNurbCurve3d& c, double t) const;
    int m_degree = 3;
    bool m_rational = false, m_closed = false, m_periodic = false;
    AcGePoint3dArray m_ctrl;
    AcGeDoubleArray m_knots, m_weights;
    double m_ctrlTol = 0.0, m_knotTol = 0.0;
    AcGePoint3dArray m_fit;
    AcGeVector3d m_startTangent, m_endTangent;
    int m_fitDegree = 3;
    double m_fitTol = 0.0;
    // Points and distances along the curve are asked for many times per
    // spline (once per division point), so its curve is built and its span
    // lengths are measured once. Every change of the control data resets them.
    cadhost::db::SplineCurveCache m_cache;
};
