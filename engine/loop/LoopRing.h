// The point sequence of a traced loop and the ring made from it.
#pragma once
#include "engine/graph/LoopBimap.h"
#include "engine/loop/LoopRingPoints.h"
#include "engine/loop/LoopPolygon.h"

// The walk's points in walking order, appended to `out`: every entry's
// element from the end it leaves up to, not including, the end it arrives
// at. A loop of one arc is the arc's whole circle. RESULT_OK.
int BuildLoopRing(LoopBimap& loop, LoopRingPoints& out);
// Appends the points in their order (reversed unless `forward`) and the
// first of them again; no points add nothing. RESULT_OK.
int FillRingFromPoints(const LoopRingPoints& points, LoopRing& outerRing, const bool& forward);
