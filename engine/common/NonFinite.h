// Whether a value read from the input is an infinity or a NaN.
#pragma once
#include <cmath>

#include "gepnt2d.h"
#include "gepnt3d.h"
#include "gevec2d.h"
#include "gevec3d.h"

inline bool IsNonFinite(double value) { return !std::isfinite(value); }
inline bool IsNonFiniteXY(const AcGePoint2d& p) { return IsNonFinite(p.x) || IsNonFinite(p.y); }
inline bool IsNonFiniteXY(const AcGePoint3d& p) { return IsNonFinite(p.x) || IsNonFinite(p.y); }
inline bool IsNonFiniteXY(const AcGeVector2d& v) { return IsNonFinite(v.x) || IsNonFinite(v.y); }
inline bool IsNonFiniteXY(const AcGeVector3d& v) { return IsNonFinite(v.x) || IsNonFinite(v.y); }
