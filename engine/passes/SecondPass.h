// The second reduction pass over the elements of one work item: the small
// gaps are closed by hulls before the node graph is built.
#pragma once
#include "engine/element/ElementList.h"

class CFuzzEstimate;

// Removes redundant elements, bridges the gaps between element ends within
// m_MainFuzz with hull segments (cutting the elements the hulls cross), drops
// the new elements that repeat short ones, then every point element and
// every element not longer than m_ElementalFuzz. RESULT_FAIL for an empty
// list (nothing changes), else RESULT_OK. ABORT_CODE goes on; the elements
// the call made and not yet handed to the list are destroyed, its hulls
// released.
int RunElementStages2(ElementList& list, CFuzzEstimate* fuzz);

// The hull stage of the pass: hull segments, link segments and the pieces of
// cut elements go into `newElements` (links, pieces, segments in that order),
// the cut elements leave the list. Every hull it makes is released by the
// time it returns or throws. RESULT_FAIL when no hull was made.
int CloseGapsWithHulls(ElementList& list, const CFuzzEstimate* fuzz, ElementList& newElements);
