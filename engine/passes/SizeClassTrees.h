// The segment entries of a list's elements in one R-tree per size class,
// classes of growing box area: the smaller member of a pair of elements then
// looks for the larger one, never the other way round.
#pragma once
#include <list>

#include "engine/element/ElementList.h"
#include "engine/passes/SegmentIndex.h"

class CKlvElement;

// The class of the smallest boxes first.
typedef std::list<SegmentTree> MainTreeList;

// The order of ElementBoxAreaLess: the box widened by m_ElementalFuzz.
bool CompareElementBoxArea(const CKlvElement* a, const CKlvElement* b);

// Sorts the list by CompareElementBoxArea and appends one packed tree per
// class to `trees`: a class holds the elements whose box area is at most 1.2
// times that of its first element. Each element indexed gets a trait in
// `traits` and its box reset to the envelope of its segments (an arc in at
// least 6 chords, a circle in at least 10); point elements and elements
// whose segments are not finite are left out. RESULT_FAIL for an empty list
// ("Error 35-76"), else RESULT_OK. On a cancel the trees and traits appended
// so far are taken back before ABORT_CODE goes on.
int BuildSizeClassTrees(ElementList& list, MainTreeList& trees, TraitsDeque& traits);
