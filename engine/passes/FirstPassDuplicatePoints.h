// Point elements that lie on an element end or on another point element are
// dropped: the node there is made by the end already.
#pragma once
#include <set>
#include <utility>

#include "engine/element/ElementList.h"
#include "engine/element/ElementOrder.h"

// An element end by its element and its code: END_CODE_START, END_CODE_END
// or END_CODE_POINT.
typedef std::pair<ElementList::iterator, signed char> ElementEnd;
typedef std::set<ElementEnd, ElementIdCharLess> DuplicateEndSet;

constexpr signed char END_CODE_START = 1;
constexpr signed char END_CODE_END = 2;
constexpr signed char END_CODE_POINT = 4;

// Moves the point elements to the end of the list, then puts into `out` every
// end (curve ends first, in list order, then the points) that lies within
// `radius` (inclusive) of an earlier end of another element that was not
// itself put there. Full circles have no ends. The number of ends looked for
// less the number put into `out`. On a cancel nothing is put into `out`
// before ABORT_CODE goes on.
int CollectDuplicateEndPoints(ElementList& list, const double& radius, DuplicateEndSet& out);

// Destroys the point elements that CollectDuplicateEndPoints finds within
// 3 x m_ElementalFuzz of an earlier end. RESULT_OK. On a cancel the list is
// destroyed before ABORT_CODE goes on.
int RemoveDuplicatePointElements(ElementList& list);
