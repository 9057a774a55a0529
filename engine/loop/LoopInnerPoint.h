// A point inside a loop's polygon, for the output and the choice of loops.
#pragma once
#include "engine/loop/LoopPolygon.h"

// The midpoint of the two leftmost crossings of the envelope's mid-height
// line (widened by m_MainFuzz) with the polygon; with fewer crossings its
// centroid, and with no area its first outer point. `fallback` when the
// polygon has no point to give.
AcGePoint2d LoopInnerPoint(const LoopPolygon& polygon, const Box2d& envelope, const AcGePoint2d& fallback);
// The centroid, or the first outer point when the polygon has no area.
AcGePoint2d LoopCentroid(const LoopPolygon& polygon, const AcGePoint2d& fallback);
