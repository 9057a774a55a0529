#pragma once
#include "ge/geent3d.h"

class AcGeSurface : public AcGeEntity3d {
public:
    virtual Adesk::Boolean isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const = 0;
};

// A flat surface with a coordinate system of its own.
class AcGePlanarEnt : public AcGeSurface {
public:
    virtual void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const = 0;
};

// Unbounded plane through an origin with a unit normal. The plane's own
// coordinate system follows the host's arbitrary-axis rule: the x axis is
// Wy x N when N is within 1/64 of the world Z axis in x and y, else Wz x N,
// normalised; y = N x x (right-handed).
//
// Degenerate input (a zero normal, three collinear points) gives
// isValid() == false with the normal kept as given.
class AcGePlane : public AcGePlanarEnt {
public:
    AcGePlane();  // the XY plane
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
    AcGePlane(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);

    static const AcGePlane kXYPlane;
    static const AcGePlane kYZPlane;
    static const AcGePlane kZXPlane;

    AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);
    AcGePlane& set(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);

    AcGeVector3d normal() const { return m_normal; }
    AcGePoint3d pointOnPlane() const { return m_origin; }
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const override;

    // |signed distance| <= tol.equalPoint().
    Adesk::Boolean isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
    double signedDistanceTo(const AcGePoint3d& p) const;
    double distanceTo(const AcGePoint3d& p) const;
    AcGePoint3d closestPointTo(const AcGePoint3d& p) const;
    Adesk::Boolean isCoplanarTo(const AcGePlane& other, const AcGeTol& tol = AcGeContext::gTol) const;
    AcGePlane& transformBy(const AcGeMatrix3d& m);

    AcGe::EntityId type() const override { return AcGe::kPlane; }
    AcGePlane* copy() const override { return new AcGePlane(*this); }
    Adesk::Boolean isValid() const override;

    // The x axis of the arbitrary-axis rule for a unit normal.
    static AcGeVector3d arbitraryXAxis(const AcGeVector3d& normal);

private:
    AcGePoint3d m_origin;
    AcGeVector3d m_normal{0.0, 0.0, 1.0};
};
