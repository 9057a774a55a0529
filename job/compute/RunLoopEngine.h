// The engine workers of the computation stage: a pool of one thread per
// processor on hosts that run it well, the stage's own thread otherwise.
#pragma once
#include <list>

#include "engine/loop/ClosedLoop.h"
#include "engine/graph/NodeGraph.h"

class CDivData;

// Traces the graph until it is empty, appending every clockwise outline to
// `loops`; a component inside an outline found is dropped untraced. Ends also
// on a graph that a pass cannot shrink. Throws ABORT_CODE after a cancel.
void TraceGraphLoops(BoundaryNodeMap& graph, std::list<CKlvClosedLoop>& loops);

// Runs CDivData::RunLoopEngine until no work item of the job is left, and
// returns when every worker has ended.
void RunLoopEngineWorkers(CDivData& job);
