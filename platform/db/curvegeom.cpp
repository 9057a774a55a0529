#include "db/curvegeom.h"

#include <algorithm>
#include <cmath>

namespace cadhost {
namespace db {

AcGeVector3d ArbitraryXAxis(const AcGeVector3d& normal)
{
    const AcGeVector3d n = SafeNormal(normal);
    // Near the Z axis the product with Z would almost vanish, hence the switch to Y. A normal of
    // (0, 0, -1) gives the x axis (-1, 0, 0), and (1, 0, 0) gives (0, 1, 0).
    const double limit = 1.0 / 64.0;
    AcGeVector3d ax = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? AcGeVector3d::kYAxis.crossProduct(n)
                                                                           : AcGeVector3d::kZAxis.crossProduct(n);
    return ax.normalize();
}

PlaneFrame PlaneFrame::ocs(const AcGeVector3d& normal, double elevation)
{
    PlaneFrame f;
    f.normal = SafeNormal(normal);
    if (f.normal.x == 0.0 && f.normal.y == 0.0 && f.normal.z == 1.0) {
        // Exactly the world axes, so that x and y pass through unchanged.
        f.origin = AcGePoint3d(0.0, 0.0, elevation);
        return f;
    }
    f.xAxis = ArbitraryXAxis(f.normal);
    f.yAxis = f.normal.crossProduct(f.xAxis).normalize();
    f.origin = AcGePoint3d::kOrigin + f.normal * elevation;
    return f;
}

AcGeVector3d SafeNormal(const AcGeVector3d& n)
{
    const double len = n.length();
    // The negated test also catches a NaN length.
    if (!(len > 0.0) || !std::isfinite(len))
        return AcGeVector3d::kZAxis;
    // Snaps to an exact unit axis without dividing, which the exact comparison in PlaneFrame::ocs
    // relies on.
    if (n.x == 0.0 && n.y == 0.0)
        return AcGeVector3d(0.0, 0.0, n.z > 0 ? 1.0 : -1.0);
    return n / len;
}

double PointTolerance(const AcGePoint3d& p)
{
    const double size = std::max({1.0, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    return AcGeContext::gTol.equalPoint() * size;
}

double AngleInFrame(const PlaneFrame& frame, const AcGeVector3d& v)
{
    double a = std::atan2(v.dotProduct(frame.yAxis), v.dotProduct(frame.xAxis));
    if (a < 0.0)
        a += AcGe::kTwoPi;
    // A tiny negative angle plus a full turn can round to exactly 2 pi; this brings it back to 0.
    if (a >= AcGe::kTwoPi)
        a -= AcGe::kTwoPi;
    return a;
}

// A remainder, not a loop of turns: past 1e16 adding 2 pi no longer moves a double.
double EndAboveStart(double start, double end)
{
    if (!std::isfinite(start) || !std::isfinite(end))
        return end;
    double d = std::fmod(std::fmod(end, AcGe::kTwoPi) - std::fmod(start, AcGe::kTwoPi), AcGe::kTwoPi);
    if (d <= 0.0)
        d += AcGe::kTwoPi;
    return start + d;
}

bool IsUniformScale(const AcGeMatrix3d& m, double& scale)
{
    const AcGeVector3d x = m.apply(AcGeVector3d::kXAxis), y = m.apply(AcGeVector3d::kYAxis),
                       z = m.apply(AcGeVector3d::kZAxis);
    const double lx = x.length(), ly = y.length(), lz = z.length();
    // Written before the checks, so the caller gets the x length even when the answer is false.
    scale = lx;
    const double tol = 1e-10 * std::max({lx, ly, lz, 1e-300});
    if (std::fabs(lx - ly) > tol || std::fabs(lx - lz) > tol)
        return false;
    // Dot products grow with the square of the scale, so their tolerance does too.
    const double d = 1e-10 * lx * lx;
    return std::fabs(x.dotProduct(y)) <= d && std::fabs(x.dotProduct(z)) <= d && std::fabs(y.dotProduct(z)) <= d &&
           lx > 0.0;
}

Acad::ErrorStatus PlaneOfPoints(const AcGePoint3dArray& points, AcGePlane& plane, AcDb::Planarity& planarity)
{
    const AcGePoint3d o = points[0];
    AcGeVector3d dir, n;
    for (const AcGePoint3d& p : points) {
        const AcGeVector3d d = p - o;
        // The first offset of non-zero length becomes the base side shared by the triangles;
        // coinciding points leave it zero.
        if (dir.isZeroLength())
            dir = d;
        const AcGeVector3d c = dir.crossProduct(d);
        if (c.length() > n.length())
            n = c;
    }
    if (n.isZeroLength()) {
        planarity = AcDb::kLinear;
        plane.set(o, dir.isZeroLength() ? AcGeVector3d::kZAxis : dir.perpVector().normal());
        return Acad::eOk;
    }
    n.normalize();
    // Gives the plane a normal that does not point down, whichever way round the points run.
    if (n.z < 0)
        n.negate();
    for (const AcGePoint3d& p : points)
        if (std::fabs((p - o).dotProduct(n)) > PointTolerance(p)) {
            planarity = AcDb::kNonPlanar;
            return Acad::eNotApplicable;
        }
    planarity = AcDb::kPlanar;
    plane.set(o, n);
    return Acad::eOk;
}

}  // namespace db
}  // namespace cadhost
