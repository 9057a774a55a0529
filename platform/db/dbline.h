// Lines. The parameter is the distance from the start point: [0, length].
#pragma once
#include "db/dbcurve.h"

// A segment stored as its two end points plus a normal and a thickness. The end points alone fix
// the parameter range, so moving either one changes what existing parameters mean.
class AcDbLine : public AcDbCurve {
    DB_RX_DECLARE(AcDbLine)
public:
    AcDbLine() = default;
    AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);
    DB_RX_CLONE()

    AcGePoint3d startPoint() const { return m_start; }
    AcGePoint3d endPoint() const { return m_end; }
    Acad::ErrorStatus setStartPoint(const AcGePoint3d& p);
    Acad::ErrorStatus setEndPoint(const AcGePoint3d& p);
    AcGeVector3d normal() const { return m_normal; }
    // Refuses a zero vector. The normal need not be square to the line; getPlane deals with the
    // case where it is not.
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    double thickness() const { return m_thickness; }
    Acad::ErrorStatus setThickness(double t);

    bool isClosed() const override { return false; }
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    // Accepts a point within tolerance of the segment and fails for others, where
    // getClosestPointTo takes a point at whatever distance.
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const override;
    Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                        bool extend = false) const override;
    // Fails when no parameter falls strictly between the ends, so on success there are at least
    // two new lines.
    Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
    Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;
    // Swaps the ends, so the point at parameter p is afterwards found at length minus p.
    Acad::ErrorStatus reverseCurve() override;

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    // Some plane holds a straight line whatever its normal, so this does not depend on the stored
    // fields.
    bool isPlanar() const override { return true; }

private:
    // Computed and not cached, so the setters and transformBy have nothing to keep in step.
    double length() const { return m_start.distanceTo(m_end); }
    AcGePoint3d m_start, m_end;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_thickness = 0.0;
};
