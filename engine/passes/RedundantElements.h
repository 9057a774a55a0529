// Geometry that is there twice: elements that repeat an earlier one, element
// ends that repeat an earlier end, split points that lie at one place. Each
// is one point-grid search, made on the calling thread.
#pragma once
#include <boost/tuple/tuple.hpp>

#include "engine/element/ElementGroup.h"
#include "engine/element/ElementList.h"
#include "engine/run/PointGrid.h"

// The payload of an element end: whether it repeats an earlier end (false at
// first), and the element it belongs to.
typedef boost::tuple<bool, ElementList::iterator> EndPointPayload;
// The payload of a split point: empty, or the elements to be split there.
typedef ElementGroup SplitPointElements;

// Destroys every element whose middle point lies within `tolerance` of an
// earlier kept element's and whose two ends, in either direction, lie
// strictly within it of that element's ends. Point elements are neither
// compared nor removed. The number removed; 0 for a tolerance that is not a
// number or below zero. On a cancel the elements found so far are removed
// before ABORT_CODE goes on.
int RemoveRedundantElements(ElementList& list, const double& tolerance);

// Flags the ends that lie within m_ElementalFuzz of an earlier unflagged end
// of another element (ends of curves: strictly closer than m_SubFuzz), except
// a curve's end next to a point element; then brings the points back into
// drawing coordinates. RESULT_OK. On a cancel the items are emptied before
// ABORT_CODE goes on.
int AlignAndCountRedundant(GridPointVector& items);

// Of the split points within m_ElementalFuzz of a point that still holds
// elements, that first point takes all their elements and the others none;
// then brings the points back into drawing coordinates. RESULT_OK. On a
// cancel the items are emptied before ABORT_CODE goes on.
int MergeNearPointSets(GridPointVector& items);
