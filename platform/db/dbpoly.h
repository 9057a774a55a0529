// Old-style polylines. The 2D polyline answers every curve query through the
// lightweight polyline of the same vertices, so both agree bit for bit; the
// 3D polyline has straight segments between world vertices.
#pragma once
#include "db/dbpl.h"
#include "db/dbvertex.h"
#include "ge/acarray.h"

#include <vector>

class AcDb2dPolyline : public AcDbCurve {
    DB_RX_DECLARE(AcDb2dPolyline)
public:
    AcDb2dPolyline() = default;
    AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation = 0.0,
                   bool closed = false, double defStartWidth = 0.0, double defEndWidth = 0.0,
                   const AcGeDoubleArray* bulges = nullptr);
    DB_RX_CLONE()

    AcDb::Poly2dType polyType() const { return m_type; }
    // The polyline keeps a copy; the caller keeps the vertex given.
    Acad::ErrorStatus appendVertex(const AcDb2dVertex& vertex);
    unsigned int numVerts() const { return static_cast<unsigned int>(m_verts.size()); }
    // Null past the end.
    const AcDb2dVertex* vertexAt(unsigned int index) const;
    Acad::ErrorStatus setVertexAt(unsigned int index, const AcDb2dVertex& vertex);
    // The vertex in world coordinates.
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& pt) const;
    AcGePoint3d vertexPosition(const AcDb2dVertex& vertex) const;

    double elevation() const { return m_elevation; }
    Acad::ErrorStatus setElevation(double elevation);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    Acad::ErrorStatus makeClosed();
    Acad::ErrorStatus makeOpen();
    double defaultStartWidth() const { return m_defStart; }
    double defaultEndWidth() const { return m_defEnd; }

    bool isClosed() const override { return m_closed; }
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
    Acad::ErrorStatus getArea(double& area) const override;
    // As the lightweight polyline's: 2D polylines of the same type.
    Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
    // As the lightweight polyline's: a parallel plane moves it to a new elevation.
    Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;

    // Lines and arcs, one per segment of non-zero length.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    bool isPlanar() const override { return true; }

private:
    AcDbPolyline lightweight() const;
    AcDb::Poly2dType m_type = AcDb::k2dSimplePoly;
    std::vector<AcDb2dVertex> m_verts;
    double m_elevation = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_defStart = 0.0, m_defEnd = 0.0;
    bool m_closed = false;
};

class AcDb3dPolyline : public AcDbCurve {
    DB_RX_DECLARE(AcDb3dPolyline)
public:
    AcDb3dPolyline() = default;
    AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed = false);
    DB_RX_CLONE()

    AcDb::Poly3dType polyType() const { return m_type; }
    Acad::ErrorStatus appendVertex(const AcDb3dPolylineVertex& vertex);
    unsigned int numVerts() const { return static_cast<unsigned int>(m_verts.size()); }
    const AcDb3dPolylineVertex* vertexAt(unsigned int index) const;
    Acad::ErrorStatus setVertexAt(unsigned int index, const AcDb3dPolylineVertex& vertex);
    Acad::ErrorStatus makeClosed();
    Acad::ErrorStatus makeOpen();

    bool isClosed() const override { return m_closed; }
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
    // 3D polylines between the cuts, each starting at its own parameter 0; on
    // a closed polyline one cut gives one open piece from it round to it.
    Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
    // The vertices projected; eNotApplicable when that leaves a line of a
    // polyline that spanned a plane, or a point.
    Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;

    // Lines, one per segment of non-zero length.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    bool isPlanar() const override;

private:
    unsigned int numSegments() const;
    AcGePoint3d at(unsigned int i) const { return m_verts[i % m_verts.size()].position(); }
    // The point at t, t possibly past the end of a closed polyline.
    AcGePoint3d pointAt(double t) const;
    AcDb::Poly3dType m_type = AcDb::k3dSimplePoly;
    std::vector<AcDb3dPolylineVertex> m_verts;
    bool m_closed = false;
};
