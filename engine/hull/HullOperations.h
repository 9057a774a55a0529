// What the hull stages ask of one hull or of two.
#pragma once
#include <deque>
#include <list>

#include "engine/hull/ConvexHull.h"
#include "engine/element/ElementList.h"
#include "engine/common/Segment2d.h"

class CKlvElement;

// An area group's polygon envelope, or the box of a line group's points; a
// hull without points gives the inverted box (DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX).
Box2d GetHullEnvelope(const CKlvConvexHull& hull);
// Infinite for the inverted box and for a box that is not a number.
double GetHullEnvelopeArea(const CKlvConvexHull& hull);
bool HullEnvelopeLess(const CKlvConvexHull* a, const CKlvConvexHull* b);

// Appends the element's curve parameters where an area group's outer ring
// crosses it, and puts the crossings into the ring where they lie farther
// than m_ElementalFuzz from the ends of the edge piece they split. Line
// groups and point elements: nothing. RESULT_OK.
int IntersectHullWithCurve(CKlvConvexHull& hull, const CKlvElement& element, std::list<double>& params);

// Erases the inner rings of an area group that reach no farther than
// maxRadius from their centroid. RESULT_OK.
int RemoveSmallHoles(CKlvConvexHull& hull, const double& maxRadius);

// The geometries (polygon, or line string through the points) meet only on
// their boundaries. A line group of fewer than two points touches nothing.
bool HullsTouch(const CKlvConvexHull& a, const CKlvConvexHull& b);

// link := [the point of b nearest to a's outline, the point of a nearest to
// that]: RESULT_OK. RESULT_FAIL with an empty link when either hull has no points.
int FindNearestLink(const CKlvConvexHull& a, const CKlvConvexHull& b, std::deque<AcGePoint2d>& link);

// A line element per edge of the outer ring (closing edge included) and then
// of each inner ring, or per two consecutive points of a line group, appended
// to out. RESULT_OK.
int HullToSegmentElements(const CKlvConvexHull& hull, ElementList& out);
