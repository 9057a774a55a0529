/*
 * Finds the plane of a single entity and tests whether a curve lies on a given plane.
 * GetEntityPlane goes by class and relies on the normal or plane that the entity reports, while
 * IsCurveOnPlane mostly checks points against the plane within g_PlaneTol. IsEntityPlanar joins
 * the two, so that a plane counts only when the curve really lies on it.
 */
#include "job/plane/EntityPlane.h"

#include <cmath>
#include <string>

#include <windows.h>
#include "acadstrc.h"
#include "dbcurve.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbmain.h"
#include "dbpl.h"
#include "dbspline.h"
#include "geplane.h"
#include "gepnt3d.h"
#include "getol.h"
#include "gevec3d.h"
#include "rxobject.h"
#include "frame/Boxes.h"
#include "frame/DebugTrace.h"
#include "frame/PlaneTolerance.h"
#include "frame/ResultCodes.h"
#include "job/compute/CurveQueries.h"

namespace {

// The plane with the normal through the world origin's foot on it.
AcGePlane ThroughOriginFoot(const AcGePlane& plane)
{
    // Makes the plane's origin independent of where the curve starts: a polyline at z = 5 with its
    // first vertex at (3,4,5) gets the origin (0,0,5), like any other polyline in that plane. The
    // origin matters because the transform to XY is built on it.
    return AcGePlane(AcGePoint3d::kOrigin.project(plane, plane.normal()), plane.normal());
}

bool LinePlane(const AcDbLine& line, AcGePlane& plane)
{
    const AcGePoint3d s = line.startPoint();
    const AcGeVector3d d = line.endPoint() - s;
    const double length = d.length();
    // Written as a negation so that a length that is not a number is refused as well. The plane is
    // not touched then.
    if (!(length > 1e-6) || !std::isfinite(length))
        return false;
    // The line's own normal is used only when it is square to the line; otherwise the plane would
    // not contain the line.
    if (d.isPerpendicularTo(line.normal(), AcGeContext::gTol)) {
        plane.set(s, line.normal());
        return true;
    }
    // The plane that holds the line and is closest to horizontal; any plane
    // through it will do for an upright line.
    AcGeVector3d n = d.crossProduct(AcGeVector3d::kZAxis.crossProduct(d));
    if (n.isZeroLength())
        n = d.perpVector();
    n.normalize(AcGeContext::gTol);
    if (n.z < 0)
        n.negate();
    plane.set(s, n);
    return true;
}

}  // namespace

int GetEntityPlane(const AcRxObject* object, AcGePlane& plane)
{
    plane = AcGePlane::kXYPlane;
    const AcDbEntity* entity = AcDbEntity::cast(object);
    if (!entity) {
        ShowErrorBox(L"PointerObject error #1111");
        return PLANE_NOT_FOUND;
    }
    bool found = false;
    // The classes tested from here on are siblings under AcDbCurve, so at most one of the branches
    // applies to an entity.
    if (const AcDbLine* line = AcDbLine::cast(entity))
        found = LinePlane(*line, plane);
    if (const AcDbArc* arc = AcDbArc::cast(entity)) {
        plane.set(arc->center(), arc->normal());
        found = true;
    }
    if (const AcDbCircle* circle = AcDbCircle::cast(entity)) {
        plane.set(circle->center(), circle->normal());
        found = true;
    }
    if (const AcDbEllipse* ellipse = AcDbEllipse::cast(entity)) {
        plane.set(ellipse->center(), ellipse->normal());
        found = true;
    }
    if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity)) {
        AcGePoint3d first;
        // Fails for a polyline without vertices, which then counts as having no plane.
        if (polyline->getPointAt(0, first) == Acad::eOk) {
            plane = ThroughOriginFoot(AcGePlane(first, polyline->normal()));
            found = true;
        }
    }
    if (const AcDb2dPolyline* polyline = AcDb2dPolyline::cast(entity)) {
        AcGePoint3d first;
        if (polyline->getPointAtParam(0.0, first) == Acad::eOk) {
            plane.set(first, polyline->normal());
            found = true;
        } else {
            DebugTrace(L"\ngetPointAtParam 9 Error");
        }
    }
    if (const AcDbSpline* spline = AcDbSpline::cast(entity)) {
        // Starts as non-planar, so that a spline which reports nothing is treated as non-planar. A
        // straight spline reports kLinear and is accepted.
        AcDb::Planarity planarity = AcDb::kNonPlanar;
        spline->getPlane(plane, planarity);
        if (planarity == AcDb::kNonPlanar) {
            DebugTrace(L"\n*** Non-Planar Spline! ***");
        } else {
            plane = ThroughOriginFoot(plane);
            found = true;
        }
    }
    return found ? RESULT_OK : PLANE_NOT_FOUND;
}

// Halfway in parameter is not halfway in length: a polyline with segments of 1 and 9 units runs
// from 0 to 2, and its middle is the vertex at 1, one unit from the start.
void GetCurveMidPoint(const AcRxObject* object, AcGePoint3d& mid)
{
    const AcDbCurve* curve = AcDbCurve::cast(object);
    if (!curve)
        return;
    double start = 0.0, end = 0.0;
    curve->getStartParam(start);
    curve->getEndParam(end);
    if (start == end) {
        curve->getStartPoint(mid);
        return;
    }
    if (curve->getPointAtParam((start + end) * 0.5, mid) != Acad::eOk) {
        DebugTrace(L"\nMidPoint Error. StartParam: %f, EndParam: %f, Name: <%ls>", start, end,
                   curve->isA()->name());
    }
}

namespace {

// Points of a closed curve spread over its whole range: two points of a
// closed curve (its start, which is also its end, and its middle) lie on
// many planes it stands across.
const int kClosedCurveSamples = 16;

bool ClosedCurveOnPlane(const AcDbCurve& curve, const AcGePlane& plane)
{
    AcGePlane own;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    AcGePoint3d start;
    // The normals may point in opposite directions. Being parallel is not enough, so one point
    // settles the offset: a circle at z = 5 is parallel to the XY plane but its start lies 5 units
    // off it.
    if (curve.getPlane(own, planarity) == Acad::eOk && planarity == AcDb::kPlanar &&
        curve.getStartPoint(start) == Acad::eOk)
        return own.normal().isParallelTo(plane.normal(), g_PlaneTol) && plane.isOn(start, g_PlaneTol);
    double low = 0.0, high = 0.0;
    if (curve.getStartParam(low) != Acad::eOk || curve.getEndParam(high) != Acad::eOk)
        return false;
    for (int i = 0; i < kClosedCurveSamples; ++i) {
        AcGePoint3d p;
        // Sixteen equal steps from the start, with the end left out because on a closed curve it
        // is the start again. A range of 0 to 32 is tested at 0, 2, 4 and so on up to 30.
        if (curve.getPointAtParam(low + (high - low) * i / kClosedCurveSamples, p) != Acad::eOk ||
            !plane.isOn(p, g_PlaneTol))
            return false;
    }
    return true;
}

}  // namespace

bool IsCurveOnPlane(const AcRxObject* object, const AcGePlane& plane)
{
    // Without points of its own an object would be tested at the world origin.
    const AcDbCurve* curve = AcDbCurve::cast(object);
    if (!curve)
        return false;
    if (curve->isClosed())
        return ClosedCurveOnPlane(*curve, plane);
    AcGePoint3d s, e;
    GetCurveEndPoints(curve, s, e);
    // Preset to the start, because GetCurveMidPoint leaves the point as it is when it fails; the
    // two ends then decide alone.
    AcGePoint3d m = s;
    GetCurveMidPoint(curve, m);
    // The middle catches a curve that bulges out of the plane, such as an upright arc standing
    // with both ends on it.
    return plane.isOn(s, g_PlaneTol) && plane.isOn(e, g_PlaneTol) && plane.isOn(m, g_PlaneTol);
}

bool IsEntityPlanar(const AcRxObject* object)
{
    AcGePlane plane;
    return GetEntityPlane(object, plane) == RESULT_OK && IsCurveOnPlane(object, plane);
}
