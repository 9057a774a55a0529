#pragma once
#include "ge/gepnt2d.h"

// Affine transform of the plane, stored as a 3x3 matrix acting on column vectors.
class AcGeMatrix2d {
public:
    constexpr AcGeMatrix2d() : entry{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}} {}

    static const AcGeMatrix2d kIdentity;

    AcGeMatrix2d& setToIdentity();
    AcGeMatrix2d& setToTranslation(const AcGeVector2d& v);
    AcGeMatrix2d& setToRotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    AcGeMatrix2d& setToScaling(double s, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    // Maps the frame (fromOrigin, fromE0, fromE1) onto (toOrigin, toE0, toE1).
    // A singular source frame gives the identity.
    AcGeMatrix2d& setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                     const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                     const AcGeVector2d& toE0, const AcGeVector2d& toE1);
    AcGeMatrix2d& setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& e0, const AcGeVector2d& e1);

    static AcGeMatrix2d translation(const AcGeVector2d& v);
    static AcGeMatrix2d rotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    static AcGeMatrix2d scaling(double s, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    static AcGeMatrix2d alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                      const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                      const AcGeVector2d& toE0, const AcGeVector2d& toE1);

    AcGeVector2d translation() const { return AcGeVector2d(entry[0][2], entry[1][2]); }
    AcGeMatrix2d& setTranslation(const AcGeVector2d& v);

    AcGeMatrix2d operator*(const AcGeMatrix2d& m) const;
    AcGeMatrix2d& operator*=(const AcGeMatrix2d& m);
    AcGeMatrix2d& preMultBy(const AcGeMatrix2d& left);
    AcGeMatrix2d& postMultBy(const AcGeMatrix2d& right);
    AcGeMatrix2d& setToProduct(const AcGeMatrix2d& a, const AcGeMatrix2d& b);

    double det() const;
    // A singular matrix has no inverse: invert() leaves it unchanged and
    // inverse() returns a copy of it; isSingular() tells the caller.
    Adesk::Boolean isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeMatrix2d& invert();
    AcGeMatrix2d inverse() const;

    Adesk::Boolean isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol = AcGeContext::gTol) const;
    // Columns perpendicular and of equal length (uniform scale, no shear).
    Adesk::Boolean isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    double scale() const;

    double operator()(unsigned r, unsigned c) const { return entry[r][c]; }
    double& operator()(unsigned r, unsigned c) { return entry[r][c]; }
    bool operator==(const AcGeMatrix2d& m) const { return isEqualTo(m); }

    AcGePoint2d apply(const AcGePoint2d& p) const
    {
        return AcGePoint2d(entry[0][0] * p.x + entry[0][1] * p.y + entry[0][2],
                           entry[1][0] * p.x + entry[1][1] * p.y + entry[1][2]);
    }
    AcGeVector2d apply(const AcGeVector2d& v) const
    {
        return AcGeVector2d(entry[0][0] * v.x + entry[0][1] * v.y, entry[1][0] * v.x + entry[1][1] * v.y);
    }

    double entry[3][3];
};
