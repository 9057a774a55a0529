// Internal geometry shared by the curve kinds: plane frames with the host's
// arbitrary-axis rule, and small vector helpers.
#pragma once
#include "db/acadstrc.h"
#include "db/dbenums.h"
#include "ge/acge.h"

namespace cadhost {
namespace db {

// The x axis of the object coordinate system of a normal (the host's
// arbitrary-axis rule): near the world Z axis it is Wy x N, else Wz x N.
AcGeVector3d ArbitraryXAxis(const AcGeVector3d& normal);

// An orthonormal frame of a plane: world = origin + u * xAxis + v * yAxis.
// For the object coordinate system of +Z the axes are exactly the world's, so
// points in a plane parallel to XY keep their x and y bit for bit.
struct PlaneFrame {
    AcGePoint3d origin;
    AcGeVector3d xAxis = AcGeVector3d::kXAxis;
    AcGeVector3d yAxis = AcGeVector3d::kYAxis;
    AcGeVector3d normal = AcGeVector3d::kZAxis;

    // The object coordinate system of the normal, shifted along it to the elevation.
    static PlaneFrame ocs(const AcGeVector3d& normal, double elevation = 0.0);
    AcGePoint3d toWorld(const AcGePoint2d& p) const
    {
        return AcGePoint3d(origin.x + (xAxis.x * p.x + yAxis.x * p.y), origin.y + (xAxis.y * p.x + yAxis.y * p.y),
                           origin.z + (xAxis.z * p.x + yAxis.z * p.y));
    }
    AcGeVector3d toWorld(const AcGeVector2d& v) const
    {
        return AcGeVector3d(xAxis.x * v.x + yAxis.x * v.y, xAxis.y * v.x + yAxis.y * v.y, xAxis.z * v.x + yAxis.z * v.y);
    }
    AcGePoint2d toPlane(const AcGePoint3d& p) const
    {
        const AcGeVector3d d = p - origin;
        return AcGePoint2d(d.dotProduct(xAxis), d.dotProduct(yAxis));
    }
    AcGeVector2d toPlane(const AcGeVector3d& v) const { return AcGeVector2d(v.dotProduct(xAxis), v.dotProduct(yAxis)); }
    double height(const AcGePoint3d& p) const { return (p - origin).dotProduct(normal); }
};

// A unit normal, or +Z for a zero or non-finite vector.
AcGeVector3d SafeNormal(const AcGeVector3d& n);
// The tolerance for "this point is on the curve": the host's point tolerance,
// relative to the size of the coordinates.
double PointTolerance(const AcGePoint3d& p);
// The plane of a point set (at least one point): the normal of the widest
// triangle from the first point, then every point checked against it. Points
// on one line give kLinear and a plane through them; eNotApplicable with
// kNonPlanar when a point lies off the plane.
Acad::ErrorStatus PlaneOfPoints(const AcGePoint3dArray& points, AcGePlane& plane, AcDb::Planarity& planarity);
// Angle of a vector in a frame, in [0, 2 pi).
double AngleInFrame(const PlaneFrame& frame, const AcGeVector3d& v);

// `end` moved by whole turns into (start, start + 2 pi]; non-finite values pass through.
double EndAboveStart(double start, double end);
// True when the matrix scales every direction alike (rotations, mirrors, translations).
bool IsUniformScale(const AcGeMatrix3d& m, double& scale);

}  // namespace db
}  // namespace cadhost
