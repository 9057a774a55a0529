// The height of a circular arc over its chord.
#pragma once
#include "gepnt2d.h"

// The arc runs counter-clockwise from p0 to p1 about `center`; the radius is
// |p0 center|. An arc of more than half a turn is higher than the radius.
double ArcSagitta(const AcGePoint2d& p0, const AcGePoint2d& p1, const AcGePoint2d& center);
