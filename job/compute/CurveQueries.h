// Length and end points of database curves, and a point distance test.
#pragma once
#include "dbcurve.h"
#include "dbmain.h"
#include "rxobject.h"

// The length from start to end; 0 for anything that is not a curve or whose
// parameters cannot be had.
double GetEntityCurveLength(AcRxObject* object);
// A point that cannot be had keeps the caller's value. RESULT_OK.
int GetCurveEndPoints(const AcDbCurve* curve, AcGePoint3d& start, AcGePoint3d& end);
int GetEntityCurveEndPoints(const AcDbEntity* entity, AcGePoint3d& start, AcGePoint3d& end);
// The tolerance is inclusive.
bool IsPointWithin(const AcGePoint3d& a, const AcGePoint3d& b, double tol);
