/*
 * Answers whether an entity lies wholly in a selection window or merely touches it, looking at x
 * and y only. Both tests expect lo to be no greater than hi on each axis. The touch test goes from
 * cheap to costly: it compares boxes first, then samples curves into chords and clips each against
 * the window.
 */
#include "db/dbhitgeom.h"

#include "db/dbcurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cadhost {
namespace db {
namespace {

bool Inside(const AcGePoint3d& p, const AcGePoint2d& lo, const AcGePoint2d& hi)
{
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

// Liang-Barsky clipping: does the segment a-b meet the box?
bool SegmentMeetsBox(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint2d& lo, const AcGePoint2d& hi)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - lo.x, hi.x - a.x, a.y - lo.y, hi.y - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so it is either outside for good or not limited
        // by it. When both ends coincide, this case alone decides, as a point test.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        // For (0,0) to (4,0) and a box from (1,-1) to (3,1), t0 rises to 0.25 and t1 falls to
        // 0.75; the part between them is inside.
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Points along a curve close enough for a chord to stand in for the curve at
// the scale of a selection box.
std::vector<AcGePoint3d> SampleCurve(const AcDbCurve* c)
{
    std::vector<AcGePoint3d> pts;
    double s = 0, e = 0;
    if (c->getStartParam(s) != Acad::eOk || c->getEndParam(e) != Acad::eOk)
        return pts;
    const int n = 512;
    // The inclusive bound samples the end point too, giving up to 513 points for 512 chords.
    for (int i = 0; i <= n; ++i) {
        AcGePoint3d p;
        if (c->getPointAtParam(s + (e - s) * i / n, p) == Acad::eOk)
            pts.push_back(p);
    }
    return pts;
}

}  // namespace

bool EntityInWindow(const AcDbEntity* entity, const AcGePoint2d& lo, const AcGePoint2d& hi)
{
    AcDbExtents ext;
    if (!entity || entity->getGeomExtents(ext) != Acad::eOk)
        return false;
    return Inside(ext.minPoint(), lo, hi) && Inside(ext.maxPoint(), lo, hi);
}

bool EntityTouchesBox(const AcDbEntity* entity, const AcGePoint2d& lo, const AcGePoint2d& hi)
{
    AcDbExtents ext;
    if (!entity || entity->getGeomExtents(ext) != Acad::eOk)
        return false;
    const AcGePoint3d mn = ext.minPoint(), mx = ext.maxPoint();
    if (mx.x < lo.x || mn.x > hi.x || mx.y < lo.y || mn.y > hi.y)
        return false;
    if (EntityInWindow(entity, lo, hi))
        return true;
    const AcDbCurve* curve = AcDbCurve::cast(entity);
    if (!curve)
        return true;  // other kinds: their box meets the window
    std::vector<AcGePoint3d> pts = SampleCurve(curve);
    // The loop below needs pairs, so a lone sample is tested as a point.
    if (pts.size() == 1)
        return Inside(pts[0], lo, hi);
    for (size_t i = 1; i < pts.size(); ++i)
        if (SegmentMeetsBox(pts[i - 1], pts[i], lo, hi))
            return true;
    // The boxes can meet without a touch, as with a small window at the centre of a large circle.
    return false;
}

}  // namespace db
}  // namespace cadhost
