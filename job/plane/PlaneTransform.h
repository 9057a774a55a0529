// Bringing curves from their plane into the world XY plane, where the engine
// works, and the output back; and turning curves to face the plane's normal.
#pragma once
#include "geplane.h"
#include "rxobject.h"

// The plane of the running job: set by the computation stage, read by the output.
extern AcGePlane g_WorkPlane;

// RESULT_FAIL when the entity refuses the transform.
int TransformEntityToXYPlane(AcRxObject* object, const AcGePlane& plane);
// From the XY plane into g_WorkPlane. RESULT_OK.
int TransformEntityFromXYPlane(AcRxObject* object);
// Gives lines, arcs and circles the normal, each keeping its points (an arc
// then runs the other way round). RESULT_OK.
int NormalizeCurveOrientation(AcRxObject* curve, const AcGeVector3d& normal);
