// The point of an element closest to a given point, and the cut parameter it
// gives: what every snap of the crossing stage asks.
#pragma once
#include <boost/any.hpp>

#include "gepnt2d.h"

class CKlvElement;

// The closest point and, for a spline, the curve parameter of it (a double);
// the parameter stays empty where the curve's own query answers.
struct ClosestPointResult {
    AcGePoint2d point;
    boost::any parameter;
};

// A point element answers its point; a spline bisects between the samples of
// its parameter index next to the nearest one; the other curves answer by
// the geometry library. An element without geometry answers the origin.
void GetClosestPointOnElement(const CKlvElement& element, ClosestPointResult& out, const AcGePoint2d& p);

// Records a cut parameter of the element; one that is not finite names no
// point of it (and would break the order of the set) and is not recorded.
bool AddSplitParam(CKlvElement& element, double t);

// Records the cut at `closest` on the element: its parameter when it holds
// one, else the element's parameter at the point when the element has one
// there. Whether a parameter was recorded.
bool GiveClosestParam(CKlvElement& element, const ClosestPointResult& closest);
