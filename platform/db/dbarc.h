// Circles and arcs. The centre is in world coordinates; angles are measured in
// the object coordinate system of the normal. A circle's parameter runs over
// [0, 2 pi]; an arc's from its start angle to its end angle, the end taken
// above the start.
#pragma once
#include "db/dbcurve.h"

class AcDbCircle : public AcDbCurve {
    DB_RX_DECLARE(AcDbCircle)
public:
    AcDbCircle() = default;
    AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    DB_RX_CLONE()

    AcGePoint3d center() const { return m_center; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& c);
    double radius() const { return m_radius; }
    Acad::ErrorStatus setRadius(double r);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    double circumference() const;

    bool isClosed() const override { return true; }
    bool isPeriodic() const override { return true; }
    Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
    Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;
    Acad::ErrorStatus getArea(double& area) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    // An uneven scale gives an ellipse.
    Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    bool isPlanar() const override { return true; }

protected:
    AcGeCurve2d* makeGeCurve(cadhost::db::PlaneFrame& frame) const override;

private:
    AcGePoint3d m_center;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_radius = 0.0;
};

class AcDbArc : public AcDbCurve {
    DB_RX_DECLARE(AcDbArc)
public:
    AcDbArc() = default;
    AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
    AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle, double endAngle);
    DB_RX_CLONE()

    AcGePoint3d center() const { return m_center; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& c);
    double radius() const { return m_radius; }
    Acad::ErrorStatus setRadius(double r);
    double startAngle() const { return m_start; }
    Acad::ErrorStatus setStartAngle(double a);
    double endAngle() const { return m_end; }
    Acad::ErrorStatus setEndAngle(double a);
    double totalAngle() const;
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);

    Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
    Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    bool isPlanar() const override { return true; }

protected:
    AcGeCurve2d* makeGeCurve(cadhost::db::PlaneFrame& frame) const override;

private:
    AcGePoint3d m_center;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_radius = 0.0, m_start = 0.0, m_end = 0.0;
};

namespace cadhost {
namespace db {
// The end parameter of an arc from its two angles: above the start, at most a turn on.
double ArcEndParam(double startAngle, double endAngle);
// Extents of an arc of a circle in 3D, from the angles where x, y or z peak.
AcDbExtents ArcExtents(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double start,
                       double end);
}  // namespace db
}  // namespace cadhost
