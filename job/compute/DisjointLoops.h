// Of loops that touch, cross or contain one another only the larger stays;
// and the two polygon tests that choice and the engine worker share.
#pragma once
#include <deque>
#include <list>

#include "gepnt2d.h"
#include "engine/loop/ClosedLoop.h"
#include "engine/graph/NodeGraph.h"

class CEnclosingLoops;

typedef std::deque<std::list<CKlvClosedLoop>::iterator> LoopPositionList;

// Sorts the loops largest area first (stable) and appends the chosen ones'
// positions in the order of choice; loops of one walk never drop each other.
// Every mark is clear on return.
// RESULT_FAIL for an empty list, which leaves both unchanged; else RESULT_OK.
int SelectDisjointLoops(std::list<CKlvClosedLoop>& loops, LoopPositionList& chosen);
// Strictly inside the outer ring and outside every inner ring.
bool IsPointInsideLoop(const CKlvClosedLoop& loop, const AcGePoint2d& point);
// Touching at a point, sharing an edge, crossing or containing all count.
bool LoopsIntersect(const CKlvClosedLoop& a, const CKlvClosedLoop& b);
// Drops the graph's first component while its first free end lies inside one
// of the loops. RESULT_OK.
int RemoveEnclosedComponents(BoundaryNodeMap& graph, const std::list<CKlvClosedLoop>& loops);
// The same with the loops in an index the caller keeps as it adds loops.
int RemoveEnclosedComponents(BoundaryNodeMap& graph, const CEnclosingLoops& loops);
