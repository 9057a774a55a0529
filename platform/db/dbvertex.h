// Old-style polylines: a 2D polyline (vertices in the object coordinate system
// of its normal, at an elevation, with bulges and widths) and a 3D polyline
// (world vertices, straight segments). The host keeps the vertices as objects
// of their own; here the polyline holds them by value, in order. Vertex i is
// at parameter i, as for the lightweight polyline.
#pragma once
#include "db/dbcurve.h"
#include "ge/gepnt3d.h"

#include <vector>

class AcDbPolyline;

class AcDbVertex : public AcDbEntity {
    DB_RX_DECLARE(AcDbVertex)
public:
    AcDbVertex() = default;
};

class AcDb2dVertex : public AcDbVertex {
    DB_RX_DECLARE(AcDb2dVertex)
public:
    AcDb2dVertex() = default;
    // The position's x and y are in the polyline's object coordinate system;
    // its z is ignored (the polyline's elevation holds).
    explicit AcDb2dVertex(const AcGePoint3d& position, double bulge = 0.0, double startWidth = 0.0,
                          double endWidth = 0.0, double tangent = 0.0, Adesk::Int32 vertexIdentifier = 0);
    DB_RX_CLONE()

    AcDb::Vertex2dType vertexType() const { return m_type; }
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& p);
    double bulge() const { return m_bulge; }
    Acad::ErrorStatus setBulge(double bulge);
    double startWidth() const { return m_startWidth; }
    double endWidth() const { return m_endWidth; }
    Acad::ErrorStatus setStartWidth(double w);
    Acad::ErrorStatus setEndWidth(double w);

private:
    AcDb::Vertex2dType m_type = AcDb::k2dVertex;
    AcGePoint3d m_position;
    double m_bulge = 0.0, m_startWidth = 0.0, m_endWidth = 0.0;
};

class AcDb3dPolylineVertex : public AcDbVertex {
    DB_RX_DECLARE(AcDb3dPolylineVertex)
public:
    AcDb3dPolylineVertex() = default;
    explicit AcDb3dPolylineVertex(const AcGePoint3d& position) : m_position(position) {}
    DB_RX_CLONE()

    AcDb::Vertex3dType vertexType() const { return AcDb::k3dSimpleVertex; }
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& p);

private:
    AcGePoint3d m_position;
};
