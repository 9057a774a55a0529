#include <deque>
#include <set>
#include <vector>

#include "frame/DebugTrace.h"
#include "engine/graph/NodeGraph.h"
#include "frame/Cancellation.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

namespace {

void EraseDropped(BoundaryNodeMap& graph, NodeDropSet& drop)
{
    for (const BoundaryNodeMap::iterator& node : drop)
        graph.erase(node);
    drop.clear();
}

}  // namespace

const BoundaryNodeMap::iterator* NodeOfRecord(const CKlvBoundaryNode& record)
{
    return boost::any_cast<BoundaryNodeMap::iterator>(&record.m_Payload);
}

int PruneDanglingNode(BoundaryNodeMap& graph, BoundaryNodeMap::iterator node, NodeDropSet& drop)
{
    if (graph.empty())
        return RESULT_OK;
    // Every step empties a node and takes a record from another: the walk ends.
    for (;;) {
        NodeRecordSet& records = node->second;
        if (records.empty()) {
            drop.insert(node);
            return RESULT_OK;
        }
        if (records.size() >= 2)
            return RESULT_OK;
        const CKlvBoundaryNode record = *records.begin();
        const BoundaryNodeMap::iterator far = graph.find(record.m_OtherNodeId);
        if (far == graph.end()) {
            ShowErrorBox(L"Internal Error #116-1");
            return RESULT_OK;
        }
        const NodeRecordSet::iterator twin = far->second.find(record);
        if (twin == far->second.end()) {
            DebugTrace(L"\nNode size: <%d>", static_cast<int>(far->second.size()));
            ShowErrorBox(L"Internal Error #115-1");
            return RESULT_OK;
        }
        records.clear();
        drop.insert(node);
        far->second.erase(twin);
        node = far;
    }
}

namespace {

// Runs the walks `visit` starts, then erases the emptied nodes; a cancel
// empties the graph and passes on.
template <typename Visit>
int PruneWalks(BoundaryNodeMap& graph, Visit visit)
{
    NodeDropSet drop;
    try {
        visit(drop);
        EraseDropped(graph, drop);
    } catch (int& code) {
        RethrowAbort(code, [&] {
            drop.clear();
            ClearBoundaryNodeMap(graph);
        });
        // The emptied nodes go all the same: a node without edges would be
        // a start that no walk can leave.
        EraseDropped(graph, drop);
    } catch (...) {
        EraseDropped(graph, drop);
        ShowErrorBox(L"Internal Error #122");
    }
    return RESULT_OK;
}

}  // namespace

int PruneDanglingEnds(BoundaryNodeMap& graph)
{
    return PruneWalks(graph, [&graph](NodeDropSet& drop) {
        for (BoundaryNodeMap::iterator node = graph.begin(); node != graph.end(); ++node) {
            PruneDanglingNode(graph, node, drop);
            PollAbort();
        }
    });
}

int PruneDanglingEndsFrom(BoundaryNodeMap& graph, const std::vector<BoundaryNodeMap::iterator>& nodes)
{
    return PruneWalks(graph, [&graph, &nodes](NodeDropSet& drop) {
        for (const BoundaryNodeMap::iterator& node : nodes) {
            PruneDanglingNode(graph, node, drop);
            PollAbort();
        }
    });
}

int RemoveSelfLoops(BoundaryNodeMap& graph)
{
    try {
        for (BoundaryNodeMap::iterator node = graph.begin(); node != graph.end(); ++node) {
            NodeRecordSet& records = node->second;
            for (NodeRecordSet::iterator r = records.begin(); r != records.end();)
                r = r->m_OtherNodeId == node->first ? records.erase(r) : std::next(r);
            PollAbort();
        }
    } catch (int& code) {
        RethrowAbort(code, [&] { ClearBoundaryNodeMap(graph); });
    }
    return RESULT_OK;
}

int ClearBoundaryNodeMap(BoundaryNodeMap& graph)
{
    while (!graph.empty()) {
        graph.begin()->second.clear();
        graph.erase(graph.begin());
    }
    return RESULT_OK;
}

void DestroyBoundaryNodeMap(BoundaryNodeMap* graph)
{
    if (!graph)
        return;
    ClearBoundaryNodeMap(*graph);
    delete graph;
}

bool RemoveFirstComponent(BoundaryNodeMap& graph)
{
    const size_t before = graph.size();
    if (graph.empty())
        return false;
    std::deque<int32_t> queue{graph.begin()->first};
    std::set<int32_t> removed;
    while (!queue.empty()) {
        const BoundaryNodeMap::iterator node = graph.find(queue.front());
        if (node != graph.end()) {
            for (const CKlvBoundaryNode& record : node->second)
                if (removed.count(record.m_OtherNodeId) == 0)
                    queue.push_back(record.m_OtherNodeId);
            removed.insert(node->first);
            graph.erase(node);
        }
        queue.pop_front();
        PollAbort();
    }
    return graph.size() != before;
}
