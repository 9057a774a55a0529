/*
 * A 3D point with the same split between points and vectors as its 2D counterpart, plus projection
 * onto planes. The in-place transforms return the point itself, while project and orthoProject are
 * const and return a new one. The plane class is only forward declared, because the plane's own
 * header needs this type complete for its members.
 */
#pragma once
#include "ge/gepnt2d.h"
#include "ge/gevec3d.h"

class AcGePlane;

class AcGePoint3d {
public:
    constexpr AcGePoint3d() : x(0.0), y(0.0), z(0.0) {}
    constexpr AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const AcGePoint3d kOrigin;

    double distanceTo(const AcGePoint3d& p) const;
    // Equal when the distance is at most tol.equalPoint().
    Adesk::Boolean isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGePoint3d& transformBy(const AcGeMatrix3d& m);
    AcGePoint3d& rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = kOrigin);
    // A factor of 0 collapses the point onto center and -1 mirrors it through center.
    AcGePoint3d& scaleBy(double factor, const AcGePoint3d& center = kOrigin);
    // The point moved along dir onto the plane; a dir parallel to the plane
    // (no crossing) gives the point itself.
    AcGePoint3d project(const AcGePlane& plane, const AcGeVector3d& dir) const;
    // Drops the point along the plane's normal, so it relies on that normal having unit length.
    AcGePoint3d orthoProject(const AcGePlane& plane) const;
    AcGePoint3d& set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    constexpr AcGeVector3d asVector() const { return AcGeVector3d(x, y, z); }
    // Drops z without projecting onto any plane: (1,2,3) becomes (1,2).
    AcGePoint2d convert2d() const { return AcGePoint2d(x, y); }

    constexpr AcGePoint3d operator+(const AcGeVector3d& v) const { return AcGePoint3d(x + v.x, y + v.y, z + v.z); }
    constexpr AcGePoint3d operator-(const AcGeVector3d& v) const { return AcGePoint3d(x - v.x, y - v.y, z - v.z); }
    constexpr AcGeVector3d operator-(const AcGePoint3d& p) const { return AcGeVector3d(x - p.x, y - p.y, z - p.z); }
    AcGePoint3d& operator+=(const AcGeVector3d& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    AcGePoint3d& operator-=(const AcGeVector3d& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    // Compares within the default point tolerance, not bit by bit, so equality does not carry over
    // a chain of near points.
    bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
    bool operator!=(const AcGePoint3d& p) const { return !isEqualTo(p); }
    // Index 0 is x, 1 is y and any other value gives z, unchecked.
    double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }

    double x, y, z;
};

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p);

typedef AcArray<AcGePoint3d> AcGePoint3dArray;
