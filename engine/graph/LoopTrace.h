// Walking the boundary node graph: one closed loop at a time, clockwise
// around the outer boundary of the part the walk starts in.
#pragma once
#include "engine/graph/LoopBimap.h"
#include "engine/graph/NodeGraph.h"

// Empties `loop` and fills it with the next loop of the graph, which stays as
// it is. An entry leaves the record's node along its element and arrives at
// the other node; key 0 is the element that closes the walk. RESULT_OK for a loop that ends where it began; RESULT_FAIL when
// the walk came back some other way or stopped (a graph that breaks the
// invariants of BuildBoundaryNodes): the entries are left for
// RemoveLoopFromGraph but make no outline. Throws ABORT_CODE after a cancel.
int TraceLoop(BoundaryNodeMap& graph, LoopBimap& loop);
// The walk leaves the first node along its uppermost edge (`first`) and
// comes back along the twin of its lowest (`closing`); edges are ordered by
// their tangents at the node, equal tangents by their chords. RESULT_OK; a
// record that cannot be found is left as it was.
int FindStartEdge(const BoundaryNodeMap& graph, CKlvBoundaryNode& closing, CKlvBoundaryNode& first);
// The edge taken at the node `current` arrives at: the first one met turning
// clockwise from the element just walked. RESULT_OK, or -111 when that node
// is missing or holds no edge (next unchanged).
int NextEdgeAtNode(const BoundaryNodeMap& graph, const CKlvBoundaryNode& current, CKlvBoundaryNode& next);
// Strips every edge of every node the loop visits, then prunes. RESULT_OK;
// throws ABORT_CODE after a cancel, with the graph emptied.
int RemoveLoopFromGraph(BoundaryNodeMap& graph, const LoopBimap& loop);
