#include "engine/graph/LoopTrace.h"

#include <cmath>
#include <map>

#include "gevec3d.h"
#include "frame/Cancellation.h"
#include "frame/DebugTrace.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

namespace {

typedef std::multimap<double, const CKlvBoundaryNode*> AngleOrder;

// The direction in which a record's edge leaves the node that holds it.
AcGeVector3d LeavingDirection(const CKlvBoundaryNode& record)
{
    return GetEndDirection(record, static_cast<int16_t>(1 - record.m_EndFlag));
}

// Counter-clockwise from u to v seen from +Z, in [0, 2 pi); a direction that
// is not a number counts as 0 so that the order stays an order.
double AngleFromTo(const AcGeVector3d& u, const AcGeVector3d& v)
{
    const double angle = u.angleTo(v, AcGeVector3d::kZAxis);
    return std::isnan(angle) ? 0.0 : angle;
}

// The node's records by angle from `reference`; equal angles keep the set's
// order, element id ascending.
AngleOrder OrderByAngle(const NodeRecordSet& records, const AcGeVector3d& reference)
{
    AngleOrder order;
    for (const CKlvBoundaryNode& record : records)
        order.emplace(AngleFromTo(reference, LeavingDirection(record)), &record);
    return order;
}

bool IsSet(const CKlvBoundaryNode& record) { return record.m_Element != ElementList::iterator(); }

}  // namespace

int FindStartEdge(const BoundaryNodeMap& graph, CKlvBoundaryNode& closing, CKlvBoundaryNode& first)
{
    if (graph.empty()) {
        ShowErrorBox(L"Internal Error #107");
        return RESULT_OK;
    }
    const NodeRecordSet& start = graph.begin()->second;
    if (start.empty()) {
        ShowErrorBox(L"Internal Error #119-1");
        return RESULT_OK;
    }
    // From -X counter-clockwise: down pi/2, right pi, up 3 pi/2.
    const AngleOrder order = OrderByAngle(start, AcGeVector3d(-1.0, 0.0, 0.0));
    first = *std::prev(order.end())->second;
    const CKlvBoundaryNode& lowest = *order.begin()->second;
    const BoundaryNodeMap::const_iterator far = graph.find(lowest.m_OtherNodeId);
    if (far == graph.end()) {
        ShowErrorBox(L"Internal Error #131-1");
        return RESULT_OK;
    }
    const NodeRecordSet::const_iterator twin = far->second.find(lowest);
    if (twin == far->second.end()) {
        ShowErrorBox(L"Internal Error #138-1");
        return RESULT_OK;
    }
    closing = *twin;
    return RESULT_OK;
}

int NextEdgeAtNode(const BoundaryNodeMap& graph, const CKlvBoundaryNode& current, CKlvBoundaryNode& next)
{
    const BoundaryNodeMap::const_iterator reached = graph.find(current.m_OtherNodeId);
    // A node without records is as much a dead end as a missing one.
    if (reached == graph.end() || reached->second.empty()) {
        DebugTrace(L"\nErr TrueNode: %i", static_cast<int>(current.m_OtherNodeId));
        ShowErrorBox(L"Internal Error #108");
        return -111;
    }
    // Back into the element just walked: its record comes at angle 0.
    const AngleOrder order = OrderByAngle(reached->second, GetEndDirection(current, current.m_EndFlag));
    AngleOrder::const_iterator chosen = std::prev(order.end());
    if (chosen->second->m_Element == current.m_Element && chosen != order.begin())
        --chosen;
    next = *chosen->second;
    return RESULT_OK;
}

int TraceLoop(BoundaryNodeMap& graph, LoopBimap& loop)
{
    loop.clear();
    try {
        CKlvBoundaryNode closing, first;
        FindStartEdge(graph, closing, first);
        if (!IsSet(closing) || !IsSet(first))
            return RESULT_OK;
        loop.insert(LoopBimap::value_type(closing, 0.0f));
        // A first node of one edge leaves no loop to walk.
        if (!loop.insert(LoopBimap::value_type(first, 1.0f)).second)
            return RESULT_OK;
        CKlvBoundaryNode current = first;
        float key = 2.0f;
        for (;;) {
            CKlvBoundaryNode next;
            if (NextEdgeAtNode(graph, current, next) != RESULT_OK)
                break;
            if (loop.insert(LoopBimap::value_type(next, key)).second) {
                current = next;
                key += 1.0f;
                PollAbort();
                continue;
            }
            const LoopBimap::left_const_iterator met = loop.left.find(next);
            // Refused for its key: past 2 to the 24th entries the keys stop
            // growing, and the walk ends with what it has.
            if (met == loop.left.end())
                break;
            // Met again after a bridge: the loop is what the walk made after
            // crossing it; the lead-in stays in the graph.
            if (met->second > 0.0f)
                loop.right.erase(loop.right.begin(), loop.right.upper_bound(met->second));
            break;
        }
    } catch (int& code) {
        RethrowAbort(code, [&] { loop.clear(); });
    }
    return RESULT_OK;
}
