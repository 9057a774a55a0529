// Orderings of element positions by element id (a signed 32-bit comparison).
#pragma once
#include <utility>

#include "engine/element/ElementList.h"
#include "engine/element/KlvElement.h"

struct ElementIterIdLess {
    bool operator()(const ElementList::iterator& a, const ElementList::iterator& b) const
    {
        return (*a)->m_Id < (*b)->m_Id;
    }
};

// A position with the end code of an element end: by id, then by code.
struct ElementIdCharLess {
    bool operator()(const std::pair<ElementList::iterator, signed char>& a,
                    const std::pair<ElementList::iterator, signed char>& b) const
    {
        const int32_t idA = (*a.first)->m_Id;
        const int32_t idB = (*b.first)->m_Id;
        return idA < idB || (idA == idB && a.second < b.second);
    }
};
