/*
 * Three scale factors along the axes, defaulting to 1 so that a fresh object changes nothing.
 */
#pragma once
#include "ge/gevec3d.h"

class AcGeScale3d {
public:
    constexpr AcGeScale3d() : sx(1.0), sy(1.0), sz(1.0) {}
    // Explicit, so a bare number never turns into a scale silently; matrix code names this type to
    // pick the per-axis overload.
    constexpr explicit AcGeScale3d(double s) : sx(s), sy(s), sz(s) {}
    constexpr AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

    static const AcGeScale3d kIdentity;

    // All three factors equal within tol.equalVector(), relative to the largest.
    Adesk::Boolean isProportional(const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isEqualTo(const AcGeScale3d& s, const AcGeTol& tol = AcGeContext::gTol) const;
    // Multiplies factor by factor, so the order of the operands does not matter.
    AcGeScale3d operator*(const AcGeScale3d& s) const { return AcGeScale3d(sx * s.sx, sy * s.sy, sz * s.sz); }
    AcGeScale3d operator*(double f) const { return AcGeScale3d(sx * f, sy * f, sz * f); }
    double operator[](unsigned i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
    double& operator[](unsigned i) { return i == 0 ? sx : (i == 1 ? sy : sz); }

    double sx, sy, sz;
};
