// Cutting a spline where it crosses itself, before elements are made of it.
#pragma once
#include <list>

class AcDbSpline;
class AcRxObject;

// Appends the pieces between the spline's self-crossings to `pieces` (new
// curves outside any database, owned by the caller); nothing when it does
// not cross itself. RESULT_OK.
int SplitSplineAtSelfIntersections(AcDbSpline* spline, std::list<AcRxObject*>& pieces);
