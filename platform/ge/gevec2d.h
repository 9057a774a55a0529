/*
 * Gives planar geometry code a pair of doubles with arithmetic, length, angle and direction tests.
 * The arithmetic operators that return a new vector leave their operands alone, while negate(),
 * set() and the compound operators change the object and return it, so calls can be chained. Tests
 * and normalising take a tolerance that defaults to AcGeContext::gTol, and that default also
 * decides what == and != mean.
 */
#pragma once
#include "ge/acarray.h"
#include "ge/adesk.h"
#include "ge/getol.h"

class AcGeMatrix2d;

class AcGeVector2d {
public:
    constexpr AcGeVector2d() : x(0.0), y(0.0) {}
    constexpr AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}

    static const AcGeVector2d kIdentity;
    static const AcGeVector2d kXAxis;
    static const AcGeVector2d kYAxis;

    double length() const;
    // Needs no square root, so it is cheaper than length() for comparisons, provided the limit is
    // squared too: (3, 4) gives 25, not 5.
    constexpr double lengthSqrd() const { return x * x + y * y; }
    constexpr double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
    // z component of the 3D cross product.
    constexpr double crossProduct(const AcGeVector2d& v) const { return x * v.y - y * v.x; }

    // A vector not longer than tol.equalVector() has no direction: normal()
    // returns it unchanged and normalize() leaves it as it is.
    AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);
    AcGeVector2d& negate()
    {
        x = -x;
        y = -y;
        return *this;
    }
    // Quarter turn counter-clockwise with the length kept: (1, 0) becomes (0, 1) and (0, 1)
    // becomes (-1, 0).
    constexpr AcGeVector2d perpVector() const { return AcGeVector2d(-y, x); }

    // Angle from +X, counter-clockwise, in [0, 2 pi); 0 for the zero vector.
    double angle() const;
    // Unsigned angle between the two directions, in [0, pi].
    double angleTo(const AcGeVector2d& v) const;

    Adesk::Boolean isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
    // Direction tests are false when either vector has zero length.
    Adesk::Boolean isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isParallelTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isEqualTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeVector2d& transformBy(const AcGeMatrix2d& m);
    AcGeVector2d& rotateBy(double angle);
    AcGeVector2d& set(double xx, double yy)
    {
        x = xx;
        y = yy;
        return *this;
    }

    constexpr AcGeVector2d operator+(const AcGeVector2d& v) const { return AcGeVector2d(x + v.x, y + v.y); }
    constexpr AcGeVector2d operator-(const AcGeVector2d& v) const { return AcGeVector2d(x - v.x, y - v.y); }
    constexpr AcGeVector2d operator-() const { return AcGeVector2d(-x, -y); }
    constexpr AcGeVector2d operator*(double s) const { return AcGeVector2d(x * s, y * s); }
    // The divisor is not checked: with IEEE doubles a zero gives infinities or NaN in the result,
    // not an error.
    constexpr AcGeVector2d operator/(double s) const { return AcGeVector2d(x / s, y / s); }
    AcGeVector2d& operator+=(const AcGeVector2d& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    AcGeVector2d& operator-=(const AcGeVector2d& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    AcGeVector2d& operator*=(double s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    AcGeVector2d& operator/=(double s)
    {
        x /= s;
        y /= s;
        return *this;
    }
    // Equality goes through isEqualTo with the default tolerance, so it is not a bitwise match and
    // does not suit hashing or ordering.
    bool operator==(const AcGeVector2d& v) const { return isEqualTo(v); }
    bool operator!=(const AcGeVector2d& v) const { return !isEqualTo(v); }
    // Index 0 is x and any other index reads y; there is no range check.
    double operator[](unsigned i) const { return i == 0 ? x : y; }
    double& operator[](unsigned i) { return i == 0 ? x : y; }

    double x, y;
};

inline constexpr AcGeVector2d operator*(double s, const AcGeVector2d& v) { return v * s; }

typedef AcArray<AcGeVector2d> AcGeVector2dArray;
