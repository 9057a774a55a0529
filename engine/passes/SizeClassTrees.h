// The elements of a list in size classes of growing box area, one tree of
// element boxes per class: the smaller member of a pair of elements then
// looks for the larger one, never the other way round.
#pragma once
#include <vector>

#include "engine/element/ElementGroup.h"
#include "engine/element/ElementList.h"
#include "engine/passes/SegmentIndex.h"

class CKlvElement;

// One class: the packed tree of its elements' boxes and the traits it spans,
// consecutive ones, in list order.
struct SizeClass {
    ElementBoxTree m_Boxes;
    size_t m_FirstTrait = 0;
    size_t m_EndTrait = 0;
};

// The classes, that of the smallest boxes first, and the segments of every
// element indexed, by trait.
struct MainTreeList {
    std::vector<SizeClass> m_Classes;
    CChordSet m_Chords;

    bool empty() const { return m_Classes.empty(); }
    size_t size() const { return m_Classes.size(); }
    // Appends the traits of the class's elements that have a segment meeting
    // the window, in tree order.
    void Meeting(const SizeClass& sizeClass, const Box2d& window, std::vector<size_t>& traits) const;
    // The elements of the classes [first, end) that have a segment meeting
    // the window, each once.
    void Collect(size_t first, size_t end, const Box2d& window, const TraitsDeque& traits,
                 ElementGroup& elements) const;
    // A tree packed from the class's segments as entries naming their
    // traits, taken in trait order; the segments must have been kept.
    SegmentTree SegmentsOf(const SizeClass& sizeClass) const;
};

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
