/*
 * Represents an affine transform of space and applies it to points and vectors. Columns 0 to 2
 * hold the images of the coordinate axes and column 3 the translation, which moves points but not
 * vectors. The bottom row takes no part in either apply(), so a perspective matrix would lose its
 * effect there. The non-static setters return the matrix by reference, so calls can be chained,
 * while the static functions return one by value.
 */
#pragma once
#include "ge/gemat2d.h"
#include "ge/gepnt3d.h"
#include "ge/gescl3d.h"

// Affine transform of space, stored as a 4x4 matrix acting on column vectors.
class AcGeMatrix3d {
public:
    // Starts as the identity, so a matrix that has not been set leaves points and vectors where
    // they are.
    constexpr AcGeMatrix3d()
        : entry{{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}
    {
    }

    static const AcGeMatrix3d kIdentity;

    AcGeMatrix3d& setToIdentity();
    AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
    AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                                const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToScaling(double s, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToScaling(const AcGeScale3d& s, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& x, const AcGeVector3d& y,
                                 const AcGeVector3d& z);
    // Maps the frame (fromOrigin, fromX, fromY, fromZ) onto the "to" frame.
    // A singular source frame gives the identity.
    AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
                                     const AcGeVector3d& fromY, const AcGeVector3d& fromZ,
                                     const AcGePoint3d& toOrigin, const AcGeVector3d& toX, const AcGeVector3d& toY,
                                     const AcGeVector3d& toZ);

    static AcGeMatrix3d translation(const AcGeVector3d& v);
    static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                                 const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(double s, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
                                      const AcGeVector3d& fromY, const AcGeVector3d& fromZ,
                                      const AcGePoint3d& toOrigin, const AcGeVector3d& toX, const AcGeVector3d& toY,
                                      const AcGeVector3d& toZ);

    AcGeVector3d translation() const { return AcGeVector3d(entry[0][3], entry[1][3], entry[2][3]); }
    AcGeMatrix3d& setTranslation(const AcGeVector3d& v);
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& x, AcGeVector3d& y, AcGeVector3d& z) const;

    // With column vectors, a * b applies b first and then a. If a moves by (1, 0, 0) and b scales
    // by 2 about the origin, the point (1, 0, 0) goes to (3, 0, 0); with the factors swapped it
    // goes to (4, 0, 0).
    AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
    AcGeMatrix3d& operator*=(const AcGeMatrix3d& m);
    AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);
    AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right);
    AcGeMatrix3d& setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b);

    double det() const;
    // A singular matrix has no inverse: invert() leaves it unchanged and
    // inverse() returns a copy; isSingular() tells the caller.
    Adesk::Boolean isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeMatrix3d& invert();
    AcGeMatrix3d inverse() const;
    AcGeMatrix3d transpose() const;

    Adesk::Boolean isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
    // Columns mutually perpendicular and of equal length: a uniform scale
    // with rotation (possibly a mirror), no shear.
    Adesk::Boolean isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    double scale() const;
    double norm() const;

    // Row first, then column, each from 0 to 3; the indices are not checked.
    double operator()(unsigned r, unsigned c) const { return entry[r][c]; }
    double& operator()(unsigned r, unsigned c) { return entry[r][c]; }
    // Uses the default AcGeContext::gTol; call isEqualTo() directly to compare with another
    // tolerance.
    bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }

    // Adds column 3 and does not divide by a fourth coordinate, so the bottom row is taken to be
    // 0, 0, 0, 1.
    AcGePoint3d apply(const AcGePoint3d& p) const
    {
        return AcGePoint3d(entry[0][0] * p.x + entry[0][1] * p.y + entry[0][2] * p.z + entry[0][3],
                           entry[1][0] * p.x + entry[1][1] * p.y + entry[1][2] * p.z + entry[1][3],
                           entry[2][0] * p.x + entry[2][1] * p.y + entry[2][2] * p.z + entry[2][3]);
    }
    // Leaves out column 3, so that the difference of two points maps to the difference of their
    // images. A surface normal needs more care under uneven scaling: doubling x turns the
    // perpendicular pair (1, 1, 0) and (1, -1, 0) into (2, 1, 0) and (2, -1, 0), whose dot product
    // is 3.
    AcGeVector3d apply(const AcGeVector3d& v) const
    {
        return AcGeVector3d(entry[0][0] * v.x + entry[0][1] * v.y + entry[0][2] * v.z,
                            entry[1][0] * v.x + entry[1][1] * v.y + entry[1][2] * v.z,
                            entry[2][0] * v.x + entry[2][1] * v.y + entry[2][2] * v.z);
    }

    double entry[4][4];
};
