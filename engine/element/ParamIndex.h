// Reading the sample index of an element.
#pragma once
#include <deque>
#include <list>

#include "gepnt2d.h"
#include "engine/loop/PolylineVertex.h"

class CKlvElement;

// The sample points in parameter order; an element without samples leaves
// the points as they are. RESULT_OK.
int QueryElementIndex(const CKlvElement& element, std::deque<AcGePoint2d>& points);
// The outline of a closed element: an arc or circle as two half circles of
// bulge 1, another closed curve as its sample points; nothing for an open
// element. RESULT_OK.
int QueryArcIndex(const CKlvElement& element, std::list<PolylineVertex>& vertices);
