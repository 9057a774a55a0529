// The middle of the hull stage: hull outlines cut the elements they cross,
// hulls that nearly meet are linked, and links that leave one point the same
// way are reduced to the shortest.
#pragma once
#include <boost/any.hpp>
#include <list>
#include <map>

#include "engine/element/ElementList.h"
#include "engine/element/KlvElement.h"

class CFuzzEstimate;
class CKlvConvexHull;

// Per element, by element id: a std::list<double> of the parameters to cut it at.
typedef std::map<ElementList::iterator, boost::any, CKlvElement::ElementComparator2> HullSplitMap;

// The crossings of every area group's outline with the elements go into
// `splits` (and into the outline as vertices); hulls closer than
// m_MainFuzz + m_ElementalFuzz that do not touch get a line between their
// nearest points, appended to `newSegments`. `hulls` is sorted by envelope
// area, `elements` keeps its members in another order. The fuzz record is
// not read: the run parameters are. Hulls without points take no part.
// RESULT_FAIL for no hulls (nothing changes), else RESULT_OK. On a cancel
// the links made are destroyed and ABORT_CODE goes on.
int PostProcessHulls(std::list<CKlvConvexHull*>& hulls, ElementList& elements, const CFuzzEstimate* fuzz,
                     ElementList& newSegments, HullSplitMap& splits);
