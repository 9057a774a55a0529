// AcDbCurve: a bounded curve with a parameter. Points, lengths and parameters
// are answered with the geometry library's own curves, so a curve and the
// 2D curve made from its defining data agree at every parameter.
#pragma once
#include "db/dbentity.h"
#include "ge/acarray.h"
#include "ge/gepnt3d.h"

#include <vector>

class AcGePlane;
class AcGeCurve2d;

namespace cadhost {
namespace db {
struct PlaneFrame;

// One piece of a split: the parameters it runs between, from < to.
struct ParamSpan {
    double from, to;
};
// The pieces of a curve over [start, end] cut at params, in order. Parameters
// outside, not finite, or within a hair of an end or of another cut are
// passed over. On a closed curve the two ends are one point, which cuts like
// any other, and the last piece runs from the last cut round through the end
// to the first cut: its `to` then lies beyond end by one period. Empty when
// nothing cuts the curve.
std::vector<ParamSpan> SplitSpans(const AcGeDoubleArray& params, double start, double end, bool closed);
// True when projecting the points lost what made them a curve: points that
// span an area now lie on one line, or points that span a line are one point.
bool ProjectionCollapses(const AcGePoint3dArray& original, const AcGePoint3dArray& projected);
}  // namespace db
}  // namespace cadhost

class AcDbCurve : public AcDbEntity {
    DB_RX_DECLARE(AcDbCurve)
public:
    AcDbCurve() = default;

    virtual bool isClosed() const;
    virtual bool isPeriodic() const;
    virtual Acad::ErrorStatus getStartParam(double& param) const;
    virtual Acad::ErrorStatus getEndParam(double& param) const;
    virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
    virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
    // Outside [start, end]: eInvalidInput.
    virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
    // A point farther than the host's point tolerance from the curve: eInvalidInput.
    virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
    virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
    virtual Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
    virtual Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const;
    virtual Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const;
    virtual Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const;
    virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                                bool extend = false) const;
    // Pieces between the sorted parameters (ends added), owned by the caller.
    virtual Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const;
    // The curve projected along the plane's normal onto the plane, owned by the caller.
    virtual Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const;
    virtual Acad::ErrorStatus getArea(double& area) const;
    virtual Acad::ErrorStatus reverseCurve();

protected:
    // The curve as a geometry-library 2D curve in a plane frame, owned by the
    // caller; the default operations above work on it. Null for kinds that
    // answer them by themselves.
    virtual AcGeCurve2d* makeGeCurve(cadhost::db::PlaneFrame& frame) const;
};
