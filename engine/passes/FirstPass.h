// The first reduction pass over the elements of one work item: the stages
// that leave the crossing search and the node graph no degenerate geometry.
#pragma once
#include <vector>

#include "engine/element/ElementList.h"

typedef int (*ElementStage)(ElementList& list);

// Runs the stages in order on the list. ABORT_CODE goes on; any other integer
// thrown by a stage skips the stages after it, the list staying as it is.
// RESULT_OK.
int RunElementStageSequence(ElementList& list, const std::vector<ElementStage>& stages);

// Removes unusable elements, collapses small ones into points, drops point
// elements on element ends, straightens flat arcs, splits at crossings and at
// the leftmost points of curves, and collapses the new small pieces. RESULT_OK.
int RunElementStages1(ElementList& list);
