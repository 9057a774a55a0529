// Geometry turned into lines and circular arcs, which the loop tracer and the
// loop polygons handle best. One flatness rule throughout: where a curve's
// bulge over its chord is at most m_SubFuzz, a line takes its place.
#pragma once
#include <list>
#include <vector>

#include "gepnt2d.h"
#include "engine/element/ElementList.h"

class CKlvElement;

// Replaces, in place, every arc whose middle lies within m_SubFuzz
// (inclusive) of its chord by the line between its ends. RESULT_OK.
int StraightenFlatArcs(ElementList& list);

// Appends to `out` a chain of lines and three-point arcs through the points,
// in order: a triple of chords of comparable length whose middle stands off
// its outer chord by more than m_SubFuzz and less than 0.4 times that chord
// becomes an arc running counter-clockwise, a flatter one a line over its
// middle, a steeper one two lines. A line between coinciding points and an
// element of points that are not numbers are not appended. RESULT_FAIL for
// fewer than two points, else RESULT_OK. On a cancel the elements appended
// by the call are destroyed before ABORT_CODE goes on.
int BuildElementsFromPoints(std::list<AcGePoint2d>& points, ElementList& out);

// Appends to `out`, in order along them, lines and three-point arcs through
// samples of a curve that every sample lies within the tolerance of: the
// samples thinned so that each one dropped lies within the tolerance of the
// chord kept over it, then taken in triples as BuildElementsFromPoints takes
// them, a triple's arc or outer chord only where every sample it spans holds
// to it, else its two chords. RESULT_FAIL for fewer than two samples, else
// RESULT_OK; on a cancel the elements appended are destroyed before
// ABORT_CODE goes on.
int FollowSamplesByArcs(const std::vector<AcGePoint2d>& samples, double tolerance, ElementList& out);

// A line (two points) or a three-point arc, counter-clockwise, of a chain.
struct CArcPiece {
    AcGePoint2d m_Points[3];
    int m_Count = 0;
};
// FollowSamplesByArcs in two halves: the pieces of its chain, in order, which
// touch nothing shared and may be found on any thread; RESULT_FAIL for fewer
// than two samples, else RESULT_OK, ABORT_CODE thrown on a cancel. Then their
// elements appended to `out`, those appended destroyed on a cancel.
int PlanSamplesByArcs(const std::vector<AcGePoint2d>& samples, double tolerance, std::vector<CArcPiece>& pieces);
void AppendArcPieces(const std::vector<CArcPiece>& pieces, ElementList& out);

// Appends the chain of FollowSamplesByArcs through the element's sample
// points within ChainTolerance(), back to its start for a closed element;
// nothing for an element without curve or samples. RESULT_OK.
int ApproximateByArcs(const CKlvElement& element, ElementList& out);
