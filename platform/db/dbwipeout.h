// Wipeouts: a polygon that masks what lies behind it, kept like a raster image
// of one pixel whose clip boundary is the polygon in pixel coordinates.
#pragma once
#include "db/dbentity.h"
#include "ge/gepnt2d.h"

#include <vector>

class AcDbWipeout : public AcDbEntity {
    DB_RX_DECLARE(AcDbWipeout)
public:
    AcDbWipeout() = default;
    DB_RX_CLONE()

    // Makes sure the drawing has the image definition wipeouts share.
    static Acad::ErrorStatus createImageDefinition();
    Acad::ErrorStatus setDatabaseDefaults();
    // Pixel (i, j) lies at origin + (i + 0.5) u + (0.5 - j) v.
    bool setOrientation(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v);
    void getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const;
    // kPoly takes at least three points (a closing repeat of the first is
    // allowed), kRect two opposite corners.
    Acad::ErrorStatus setClipBoundary(AcDb::ClipBoundaryType type, const AcGePoint2dArray& points);
    const AcGePoint2dArray& clipBoundary() const { return m_boundary; }
    AcDb::ClipBoundaryType clipBoundaryType() const { return m_type; }
    // The boundary in world coordinates, closed.
    Acad::ErrorStatus getVertices(AcGePoint3dArray& vertices) const;

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    bool isPlanar() const override { return true; }

private:
    AcGePoint3d m_origin;
    AcGeVector3d m_u = AcGeVector3d::kXAxis, m_v = AcGeVector3d::kYAxis;
    AcDb::ClipBoundaryType m_type = AcDb::kInvalid;
    AcGePoint2dArray m_boundary;
};
