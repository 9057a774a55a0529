// The list operations every element stage shares. Removing an element
// destroys it, moving it splices its node; the elements that stay keep their
// order. The loops read g_AbortFlag after every element and throw ABORT_CODE.
#pragma once
#include <cstdint>

#include "engine/element/ElementList.h"

// Destroys every element that cannot be used (non-finite input, or no geometry
// of its kind); RESULT_FAIL for an empty list, else RESULT_OK.
int RemoveInvalidElements(ElementList& elements);
// Splices every element of the kind to the end of `to`, in list order;
// RESULT_FAIL when `from` is empty. On a cancel, everything in `to` is
// destroyed before ABORT_CODE goes on.
int MoveElementsOfKind(ElementList& from, const int16_t& kind, ElementList& to);
// Destroys every element and empties the list; RESULT_OK.
int ClearElementList(ElementList& elements);
