// Questions asked of one element that are not members of its record, and the
// mutex around the evaluation of an element's end point.
#pragma once
#include <boost/thread/mutex.hpp>
#include <list>
#include <vector>

#include "gepnt2d.h"
#include "engine/element/ElementList.h"

class CKlvElement;

// Held while CKlvElement::GetEndPoint and GetElementEndPoint at end 1 evaluate.
extern boost::mutex gEndPointMutex;

// The point at the middle parameter; for a spline the point at half its
// length. (0, 0) for an element without a curve.
AcGePoint2d GetMidPoint(const CKlvElement& element);

// The parameters of the crossings of the two elements' 2D curves, appended to
// the two lists; false when there is none. A point element as `b` gives the
// parameter of a's closest point; a point element as `a` is an error.
bool IntersectElements(const CKlvElement& a, const CKlvElement& b, std::list<double>& firstParams,
                       std::list<double>& secondParams);
// The same into vectors, which a caller can reuse from pair to pair.
bool IntersectElements(const CKlvElement& a, const CKlvElement& b, std::vector<double>& firstParams,
                       std::vector<double>& secondParams);

// Destroys every curve element no longer than m_ElementalFuzz; the number
// removed, or RESULT_FAIL for an empty list.
int RemoveShortElements(ElementList& elements);
