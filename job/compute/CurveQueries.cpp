/*
 * Reads lengths and end points through AcDbCurve; a failed read shows only as a 0 or an unchanged
 * argument, not as an error code.
 */
#include "job/compute/CurveQueries.h"

#include "acadstrc.h"
#include "dbcurve.h"
#include "dbmain.h"
#include "rxobject.h"
#include "frame/ResultCodes.h"
#include "frame/DebugTrace.h"

double GetEntityCurveLength(AcRxObject* object)
{
    double length = 0.0;
    const AcDbCurve* curve = AcDbCurve::cast(object);
    if (!curve)
        return length;
    double endParam = 0.0;
    // The distance at the end parameter is the whole length; if either read fails the 0 stands,
    // and RemoveUnusableObjects deletes the object as too short.
    if (curve->getEndParam(endParam) == Acad::eOk) {
        double dist = 0.0;
        if (curve->getDistAtParam(endParam, dist) == Acad::eOk)
            length = dist;
    }
    return length;
}

int GetCurveEndPoints(const AcDbCurve* curve, AcGePoint3d& start, AcGePoint3d& end)
{
    if (!curve)
        return RESULT_OK;
    // Read into a local, so nothing a failed call writes reaches the caller.
    AcGePoint3d point;
    Acad::ErrorStatus es = curve->getStartPoint(point);
    if (es == Acad::eOk)
        start = point;
    else
        DebugTrace(L"\nError Getting SatartPoint 11: %d", static_cast<int>(es));
    es = curve->getEndPoint(point);
    if (es == Acad::eOk)
        end = point;
    else
        DebugTrace(L"\nError Getting EndPoint 11: %d", static_cast<int>(es));
    return RESULT_OK;
}

int GetEntityCurveEndPoints(const AcDbEntity* entity, AcGePoint3d& start, AcGePoint3d& end)
{
    // Anything but a curve casts to null and leaves both points unchanged.
    return GetCurveEndPoints(AcDbCurve::cast(entity), start, end);
}

bool IsPointWithin(const AcGePoint3d& a, const AcGePoint3d& b, double tol)
{
    return a.distanceTo(b) <= tol;
}
