// Ellipses. The parameter is the eccentric angle from the major axis (the
// point is center + cos t * majorAxis + sin t * minorAxis); start and end
// angles are the polar angles of the end points. The end parameter is above
// the start; a full ellipse runs over [0, 2 pi].
#pragma once
#include "db/dbcurve.h"

class AcDbEllipse : public AcDbCurve {
    DB_RX_DECLARE(AcDbEllipse)
public:
    AcDbEllipse() = default;
    AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);
    DB_RX_CLONE()

    Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                          double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);
    AcGePoint3d center() const { return m_center; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& c);
    AcGeVector3d normal() const { return m_normal; }
    // Full-length axis vectors: their lengths are the radii.
    AcGeVector3d majorAxis() const { return m_major; }
    AcGeVector3d minorAxis() const;
    double radiusRatio() const { return m_ratio; }
    Acad::ErrorStatus setRadiusRatio(double ratio);
    double startAngle() const { return angleAtParam(m_startParam); }
    double endAngle() const { return angleAtParam(m_endParam); }
    Acad::ErrorStatus setStartAngle(double angle);
    Acad::ErrorStatus setEndAngle(double angle);
    Acad::ErrorStatus setStartParam(double param);
    Acad::ErrorStatus setEndParam(double param);
    double paramAtAngle(double angle) const;
    double angleAtParam(double param) const;
    bool isNull() const { return m_major.isZeroLength(); }

    Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
    Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;
    // Any affine map that keeps the ellipse from flattening.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    bool isPlanar() const override { return true; }

protected:
    AcGeCurve2d* makeGeCurve(cadhost::db::PlaneFrame& frame) const override;

private:
    friend struct EllipseAccess;
    AcGePoint3d m_center;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    AcGeVector3d m_major = AcGeVector3d::kXAxis;
    double m_ratio = 1.0;
    double m_startParam = 0.0, m_endParam = 6.28318530717958647692;
};

namespace cadhost {
namespace db {
// The ellipse c + cos t * u + sin t * v over [t0, t1] for any two independent
// vectors (conjugate semi-diameters), with its parameter shifted so that the
// points keep their order; null when u and v are parallel.
AcDbEllipse* EllipseFromConjugate(const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v, double t0,
                                  double t1);
// Extents of c + cos t * u + sin t * v over [t0, t1].
AcDbExtents ConjugateExtents(const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v, double t0, double t1);
}  // namespace db
}  // namespace cadhost
