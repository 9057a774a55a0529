#pragma once
#include "ge/gevec2d.h"

class AcGeMatrix3d;

class AcGeVector3d {
public:
    constexpr AcGeVector3d() : x(0.0), y(0.0), z(0.0) {}
    constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const AcGeVector3d kIdentity;
    static const AcGeVector3d kXAxis;
    static const AcGeVector3d kYAxis;
    static const AcGeVector3d kZAxis;

    double length() const;
    constexpr double lengthSqrd() const { return x * x + y * y + z * z; }
    constexpr double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    constexpr AcGeVector3d crossProduct(const AcGeVector3d& v) const
    {
        return AcGeVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }

    // A vector not longer than tol.equalVector() has no direction: normal()
    // returns it unchanged and normalize() leaves it as it is.
    AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
    AcGeVector3d& negate()
    {
        x = -x;
        y = -y;
        z = -z;
        return *this;
    }
    // Some unit vector perpendicular to this one (zero for a zero vector).
    AcGeVector3d perpVector() const;

    // Unsigned angle in [0, pi].
    double angleTo(const AcGeVector3d& v) const;
    // Counter-clockwise angle from this vector to v seen from the tip of ref,
    // in [0, 2 pi). Both vectors are taken as projected onto the plane normal to
    // ref; a zero ref gives the unsigned angle.
    double angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const;

    Adesk::Boolean isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
    // Direction tests are false when either vector has zero length.
    Adesk::Boolean isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeVector3d& transformBy(const AcGeMatrix3d& m);
    AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
    AcGeVector3d& set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    AcGeVector2d convert2d() const { return AcGeVector2d(x, y); }

    constexpr AcGeVector3d operator+(const AcGeVector3d& v) const { return AcGeVector3d(x + v.x, y + v.y, z + v.z); }
    constexpr AcGeVector3d operator-(const AcGeVector3d& v) const { return AcGeVector3d(x - v.x, y - v.y, z - v.z); }
    constexpr AcGeVector3d operator-() const { return AcGeVector3d(-x, -y, -z); }
    constexpr AcGeVector3d operator*(double s) const { return AcGeVector3d(x * s, y * s, z * s); }
    constexpr AcGeVector3d operator/(double s) const { return AcGeVector3d(x / s, y / s, z / s); }
    AcGeVector3d& operator+=(const AcGeVector3d& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    AcGeVector3d& operator-=(const AcGeVector3d& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    AcGeVector3d& operator*=(double s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    AcGeVector3d& operator/=(double s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
    bool operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }
    double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }

    double x, y, z;
};

inline constexpr AcGeVector3d operator*(double s, const AcGeVector3d& v) { return v * s; }

typedef AcArray<AcGeVector3d> AcGeVector3dArray;
