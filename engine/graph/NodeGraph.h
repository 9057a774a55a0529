// The boundary node graph of one work item: nodes are clusters of element
// ends within m_ElementalFuzz, and every element between two different nodes
// is an edge, held as twin records, one in the set of each of its nodes.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/graph/BoundaryNode.h"
#include "engine/element/ElementList.h"

typedef std::set<CKlvBoundaryNode, IterSetNodeComp> NodeRecordSet;
// Node id -> the records of the edges at that node. Ids follow the end points
// by x, then y: the first node is the leftmost, the lowest among equal x.
typedef std::map<int32_t, NodeRecordSet> BoundaryNodeMap;

// Two map positions by the ids of the nodes they designate.
struct NodeIterIdLess {
    bool operator()(const BoundaryNodeMap::iterator& a, const BoundaryNodeMap::iterator& b) const
    {
        return a->first < b->first;
    }
};
typedef std::set<BoundaryNodeMap::iterator, NodeIterIdLess> NodeDropSet;

// The graph of the elements; every node keeps at least two records. Throws
// ABORT_CODE after a cancel. The list must outlive the graph.
BoundaryNodeMap BuildBoundaryNodes(ElementList& elements);

// Eats every chain that ends in a node of one edge back to a node that keeps
// two or more, and drops the nodes left without edges. RESULT_OK.
int PruneDanglingEnds(BoundaryNodeMap& graph);
// PruneDanglingEnds for a graph in which only `nodes` may hold fewer than two
// records: the walks start from them alone. Taking away nodes of one record
// until none is left ends in one graph whatever the order, so this leaves
// what the pass over every node would. The nodes may repeat. RESULT_OK.
int PruneDanglingEndsFrom(BoundaryNodeMap& graph, const std::vector<BoundaryNodeMap::iterator>& nodes);
// The walk of PruneDanglingEnds from one node; emptied nodes join `drop`. RESULT_OK.
int PruneDanglingNode(BoundaryNodeMap& graph, BoundaryNodeMap::iterator node, NodeDropSet& drop);
// Erases the records that name their own node; the nodes stay. RESULT_OK.
int RemoveSelfLoops(BoundaryNodeMap& graph);
// RESULT_OK; the map ends empty.
int ClearBoundaryNodeMap(BoundaryNodeMap& graph);
// Empties and frees a graph made with new.
void DestroyBoundaryNodeMap(BoundaryNodeMap* graph);
// Erases the connected component of the first node; whether nodes went.
bool RemoveFirstComponent(BoundaryNodeMap& graph);

// The node that holds a record of the graph; null for a record outside one.
// A record's twin is found in the set of its other node by the record itself:
// the sets are keyed by element alone.
const BoundaryNodeMap::iterator* NodeOfRecord(const CKlvBoundaryNode& record);
