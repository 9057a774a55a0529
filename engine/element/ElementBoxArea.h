// Ordering elements by the size of their boxes.
#pragma once
#include "engine/element/KlvElement.h"

// Smaller box widened by m_ElementalFuzz first; a box whose area is not a
// number counts as the largest, so that the order stays strict.
struct ElementBoxAreaLess {
    bool operator()(const CKlvElement* a, const CKlvElement* b) const;
};

// Sorts the list as a stable sort by ElementBoxAreaLess does, each area
// computed once; the nodes are relinked, so positions held stay on their
// elements. The list holds no null element.
void SortByBoxArea(ElementList& list);
