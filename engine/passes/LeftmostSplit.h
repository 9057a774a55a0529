// Open curved elements are cut at their point of smallest x, so that it
// becomes an element end and a node of the element graph, where the loop
// tracer starts.
#pragma once
#include "engine/element/ElementList.h"

class CKlvElement;

// Appends the pieces of the element cut at its leftmost point to `pieces`;
// false when it was not cut: lines, circles, points and closed curves, an arc
// that does not pass through the leftmost point of its circle or has it at an
// end, and a spline or elliptical arc whose leftmost sample is an end.
bool SplitElementAtLeftmostPoint(CKlvElement& element, ElementList& pieces);

// Replaces every element that is cut by its pieces, appended at the end of
// the list. RESULT_OK. On a cancel the pieces not yet added are destroyed
// before ABORT_CODE goes on.
int SplitAtLeftmostPoints(ElementList& list);
