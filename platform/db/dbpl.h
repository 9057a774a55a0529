// Lightweight polylines: 2D vertices in the object coordinate system of the
// normal, at an elevation, each with the bulge (tan of a quarter of the
// included angle) and widths of the segment that starts there. Vertex i is
// at parameter i; an arc segment's parameter is linear in its angle.
#pragma once
#include "db/dbcurve.h"
#include "ge/gepnt2d.h"

#include <vector>

class AcDbPolyline : public AcDbCurve {
    DB_RX_DECLARE(AcDbPolyline)
public:
    enum SegType { kLine, kArc, kCoincident, kPoint, kEmpty };

    explicit AcDbPolyline(unsigned int num = 0);
    DB_RX_CLONE()

    Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge = 0.0,
                                  double startWidth = -1.0, double endWidth = -1.0, Adesk::Int32 vertexIdentifier = 0);
    Acad::ErrorStatus removeVertexAt(unsigned int index);
    unsigned int numVerts() const { return static_cast<unsigned int>(m_verts.size()); }
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& pt) const;
    // The vertex in world coordinates.
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& pt) const;
    Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& pt);
    Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
    Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
    Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
    Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
    // eInvalidInput unless every segment has one and the same width.
    Acad::ErrorStatus getConstantWidth(double& width) const;
    Acad::ErrorStatus setConstantWidth(double width);
    double elevation() const { return m_elevation; }
    void setElevation(double elevation);
    AcGeVector3d normal() const { return m_normal; }
    void setNormal(const AcGeVector3d& normal);
    void setClosed(bool closed);
    bool isOnlyLines() const;
    SegType segType(unsigned int index) const;
    unsigned int numSegments() const;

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
    // Polylines between the cuts, each starting at its own parameter 0: a cut
    // inside an arc segment cuts the arc (each part gets its own bulge), and
    // widths run linearly along a segment. On a closed polyline one cut gives
    // one open piece from it round to it.
    Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
    // A plane parallel to the polyline's moves it there (same normal, new
    // elevation); any other plane gives the 3D polyline of the projected
    // vertices when all segments are straight, else eNotApplicable.
    Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;

    // Lines and arcs, one per segment of non-zero length.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    bool isPlanar() const override { return true; }

private:
    struct Vertex {
        AcGePoint2d pt;
        double bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
    };
    // A segment as centre and angles (arcs) or end points (lines), in the OCS.
    struct Seg {
        AcGePoint2d a, b, center;
        double radius = 0.0, angle0 = 0.0, sweep = 0.0;  // sweep signed, 0 for a line
        double length = 0.0;
        AcGePoint2d at(double f) const;
        AcGeVector2d deriv(double f) const;
    };
    Seg segment(unsigned int i) const;
    // The polyline over [from, to], to possibly past the end of a closed one.
    AcDbPolyline* piece(double from, double to) const;
    double paramEnd() const;
    AcGePoint3d toWorld(const AcGePoint2d& p) const;
    std::vector<Vertex> m_verts;
    double m_elevation = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    bool m_closed = false;
};
