// Boundary optimisation of a traced loop: runs of collinear lines and of
// concentric arcs collapse onto their first entry.
#pragma once
#include <deque>

#include "engine/element/ElementList.h"
#include "engine/graph/LoopBimap.h"

// Erases from the loop every line that goes on in the direction of the line
// before it (within m_CappedAbsoluteFuzz) and every arc whose centre lies
// within m_ElementalFuzz of the arc before it, the last entry followed by the
// first; their positions go to `merged` in the order of removal. RESULT_OK;
// throws ABORT_CODE after a cancel.
int FindArcJoints(LoopBimap& loop, std::deque<ElementList::iterator>& merged);
