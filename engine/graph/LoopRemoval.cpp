#include <vector>

#include "frame/DebugTrace.h"
#include "engine/graph/LoopTrace.h"
#include "frame/Cancellation.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

namespace {

// Erases every record of the node together with its twin; the nodes its
// records name join `touched`.
void StripNode(BoundaryNodeMap& graph, NodeRecordSet& records, std::vector<BoundaryNodeMap::iterator>& touched)
{
    while (!records.empty()) {
        const CKlvBoundaryNode record = *records.begin();
        // Its own node first: a record naming its own node has no other twin.
        records.erase(records.begin());
        const BoundaryNodeMap::iterator far = graph.find(record.m_OtherNodeId);
        if (far == graph.end()) {
            ShowErrorBox(L"Internal Error #334");
            continue;
        }
        touched.push_back(far);
        const NodeRecordSet::iterator twin = far->second.find(record);
        if (twin == far->second.end())
            ShowErrorBox(L"Internal Error #335");
        else
            far->second.erase(twin);
    }
}

}  // namespace

int RemoveLoopFromGraph(BoundaryNodeMap& graph, const LoopBimap& loop)
{
    if (loop.empty()) {
        ShowErrorBox(L"Internal Error #338");
        return RESULT_OK;
    }
    // Every other node keeps the two records or more it had: the pruning
    // starts from the nodes that lost records.
    std::vector<BoundaryNodeMap::iterator> touched;
    try {
        for (LoopBimap::right_const_iterator entry = loop.right.begin(); entry != loop.right.end(); ++entry) {
            const BoundaryNodeMap::iterator* node = NodeOfRecord(entry->second);
            if (!node) {
                DebugTrace(L"\nNode Error 112");
            } else {
                touched.push_back(*node);
                StripNode(graph, (*node)->second, touched);
            }
            PollAbort();
        }
        PruneDanglingEndsFrom(graph, touched);
    } catch (int& code) {
        RethrowAbort(code, [&] { ClearBoundaryNodeMap(graph); });
    } catch (...) {
        ShowErrorBox(L"Internal Error #336");
    }
    return RESULT_OK;
}
