/*
 * A 2D point as a plain pair of doubles, kept apart from the vector type so that the operators
 * carry the geometry. Subtracting two points gives a vector, and adding a vector to a point gives
 * a point. Transforming members change the point in place and return it, so calls can be chained.
 */
#pragma once
#include "ge/gevec2d.h"

class AcGePoint2d {
public:
    constexpr AcGePoint2d() : x(0.0), y(0.0) {}
    constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    static const AcGePoint2d kOrigin;

    double distanceTo(const AcGePoint2d& p) const;
    // Equal when the distance is at most tol.equalPoint().
    Adesk::Boolean isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGePoint2d& transformBy(const AcGeMatrix2d& m);
    AcGePoint2d& rotateBy(double angle, const AcGePoint2d& center = kOrigin);
    AcGePoint2d& scaleBy(double factor, const AcGePoint2d& center = kOrigin);
    AcGePoint2d& set(double xx, double yy)
    {
        x = xx;
        y = yy;
        return *this;
    }
    constexpr AcGeVector2d asVector() const { return AcGeVector2d(x, y); }

    constexpr AcGePoint2d operator+(const AcGeVector2d& v) const { return AcGePoint2d(x + v.x, y + v.y); }
    constexpr AcGePoint2d operator-(const AcGeVector2d& v) const { return AcGePoint2d(x - v.x, y - v.y); }
    constexpr AcGeVector2d operator-(const AcGePoint2d& p) const { return AcGeVector2d(x - p.x, y - p.y); }
    AcGePoint2d& operator+=(const AcGeVector2d& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    AcGePoint2d& operator-=(const AcGeVector2d& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    // Equality uses the default tolerance, so it is not transitive: two points may each equal a
    // third without equalling each other. Do not pair it with exact hashing or ordering.
    bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }
    bool operator!=(const AcGePoint2d& p) const { return !isEqualTo(p); }
    // Index 0 is x and any other index is y; there is no range check.
    double operator[](unsigned i) const { return i == 0 ? x : y; }
    double& operator[](unsigned i) { return i == 0 ? x : y; }

    double x, y;
};

AcGePoint2d operator*(const AcGeMatrix2d& m, const AcGePoint2d& p);

typedef AcArray<AcGePoint2d> AcGePoint2dArray;
