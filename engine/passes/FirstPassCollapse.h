// Elements too small against the run tolerances to be curves of their own
// become point elements.
#pragma once
#include "engine/element/ElementList.h"
#include "engine/element/Samplers.h"

class CKlvElement;

// The points that stand for the element when it is small (every limit
// inclusive), into an emptied `out`; nothing when it is not small or has no
// geometry. A point element always gives its point. RESULT_OK.
int GetCollapsePoints(const CKlvElement& element, PointList& out);

// Replaces every small element by new point elements at its collapse points,
// appended at the end of the list; the number of point elements made. On a
// cancel the list and the points not yet added are destroyed before
// ABORT_CODE goes on.
int CollapseSmallElements(ElementList& list);
