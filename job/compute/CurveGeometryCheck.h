// Whether a curve read from the drawing can be used at all: one infinite or
// NaN number in its definition would poison every later computation.
#pragma once

class AcRxObject;

// True when the object is a curve whose defining numbers (ends; centre,
// radius and angles; axes; control points, knots, weights and tolerances)
// are all finite and at least one could be read.
bool CollectCurveGeometry(const AcRxObject* object);
