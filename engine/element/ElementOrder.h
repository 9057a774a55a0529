// The order of element ends by element id (a signed 32-bit comparison) and end code;
// element positions by id alone: CKlvElement::ElementComparator2.
#pragma once
#include <utility>

#include "engine/element/ElementList.h"
#include "engine/element/KlvElement.h"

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
