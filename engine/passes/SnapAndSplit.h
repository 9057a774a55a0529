// The crossing stage of the first pass: elements that meet within the run
// tolerance are cut where they meet, so that they share their end points.
#pragma once
#include "engine/element/ElementList.h"

// Cuts the elements where two of them cross, where an end or a point element
// lies strictly within m_MainFuzz of another element, where a closed element
// comes within m_MainFuzz of another one, and where an element passes
// strictly within m_MainFuzz of a crossing of two others. The list is
// ordered by box area; the pieces replace the elements cut, appended after
// those left whole, and the point elements come back last. Elements that are
// not numbers take no part and stay as they are. RESULT_OK, or RESULT_FAIL and the list unchanged when it
// holds no element other than point elements. On a cancel the point
// elements and the pieces made are destroyed before ABORT_CODE goes on.
int SnapAndSplitElements(ElementList& list);
