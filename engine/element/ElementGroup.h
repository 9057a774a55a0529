// A set of element positions by element id: one work item of a job, or the
// elements to be split at one split point.
#pragma once
#include <set>

#include "engine/element/ElementList.h"
#include "engine/element/KlvElement.h"

typedef std::set<ElementList::iterator, CKlvElement::ElementComparator2> ElementGroup;
