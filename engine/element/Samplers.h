// Points along an element's curve: by count, by spacing, and the polygon
// points of a circle for a loop's ring. An element without a curve gives none.
#pragma once
#include <list>

#include "gepnt2d.h"
#include "engine/loop/LoopRingPoints.h"

class CKlvElement;

typedef std::list<AcGePoint2d> PointList;

// Appends the start point, count - 1 points equally spaced in parameter and
// the end point; a curve of no parameter length gives its two ends. RESULT_OK.
int SampleElementByCount(const CKlvElement& element, const int& count, PointList& out);
// Appends the division points of the curve for the spacing rounded to a whole
// number of pieces of its length. RESULT_OK.
int SampleElementBySpacing(const CKlvElement& element, const double& spacing, PointList& out);
// The points of the whole circle of an arc or circle, about m_DivPolygonLength
// apart and at least three, appended to `out` from angle 0 on; nothing for
// any other kind. RESULT_OK.
int DivideCircleElement(const CKlvElement& element, LoopRingPoints& out);
