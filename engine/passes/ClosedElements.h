// Closed elements (full circles, closed splines and ellipses, any curve that
// closes on itself) are boundaries by themselves: they are set apart from the
// node graph's elements, and repeats of one closed element are dropped.
#pragma once
#include "engine/element/ElementList.h"

// Splices every closed element of `list`, in list order, to the end of
// `closed`; RESULT_OK. The cancel flag is not read.
int MoveClosedElements(ElementList& list, ElementList& closed);
// Destroys every closed element whose five samples each lie within
// m_ElementalFuzz of one sample of an earlier kept closed element; the number
// destroyed. Throws ABORT_CODE after a cancel, with nothing removed.
int RemoveDuplicateClosedElements(ElementList& closed);
