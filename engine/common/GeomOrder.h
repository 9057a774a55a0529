// The order of plane directions by their angle, and copies of plane points.
#pragma once
#include <cmath>

#include "gepnt2d.h"
#include "gevec2d.h"

// By the direction's angle from +X, counter-clockwise; a full turn counts as
// 0, a direction that is not a number after all others.
struct VectorAngleLess {
    static double Angle(const AcGeVector2d& v)
    {
        const double angle = v.angle();
        if (std::isnan(angle))
            return HUGE_VAL;
        return angle == 8.0 * std::atan(1.0) ? 0.0 : angle;
    }
    bool operator()(const AcGeVector2d& a, const AcGeVector2d& b) const { return Angle(a) < Angle(b); }
};

inline void CopyPoint2d(AcGePoint2d& out, const AcGePoint2d& in) { out.set(in.x, in.y); }
// out := a - b, as a point.
inline void SubtractPoint2d(const AcGePoint2d& a, AcGePoint2d& out, const AcGePoint2d& b)
{
    out.set(a.x - b.x, a.y - b.y);
}
