#pragma once
// Kinds of geometric entity and shared constants of the geometry library.

namespace AcGe {
enum EntityId {
    kEntity2d,
    kCurve2d,
    kLineSeg2d,
    kCircArc2d,
    kEllipArc2d,
    kNurbCurve2d,
    kEntity3d,
    kCurve3d,
    kLinearEnt3d,
    kLine3d,
    kLineSeg3d,
    kCircArc3d,
    kEllipArc3d,
    kNurbCurve3d,
    kPlane
};
enum ErrorCondition { kOk, kNonCoplanarGeometry, kDegenerateGeometry, kSingularPoint };
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
}  // namespace AcGe
