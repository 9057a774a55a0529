#include <algorithm>
#include <cmath>
#include <list>
#include <iterator>

#include "frame/DebugTrace.h"
#include "engine/element/KlvElement.h"
#include "engine/graph/NodeGraph.h"
#include "engine/run/PointGrid.h"
#include "engine/common/PointLessXY.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

namespace {

// One element end on its way to a node.
struct EndEntry {
    int32_t m_NodeId = -1;
    ElementList::iterator m_Element;
    int16_t m_EndFlag = 0;
};
typedef std::list<EndEntry> EndEntryList;

struct BuildData {
    EndEntryList entries;
    GridPointVector items;
    void Clear()
    {
        entries.clear();
        items.clear();
    }
};

bool IsFinitePoint(const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

EndEntryList::iterator EntryOf(const GridPoint& item)
{
    return boost::any_cast<EndEntryList::iterator>(item.payload);
}

// Two end entries and two point items per element with two usable ends.
void CollectEnds(ElementList& elements, BuildData& data)
{
    data.items.reserve(2 * elements.size());
    CEndPoints ends;
    for (ElementList::iterator it = elements.begin(); it != elements.end(); ++it) {
        const CKlvElement* element = *it;
        if (!element)
            continue;
        // A point element has no ends to join, and an end that is not a
        // number would break the sort of all the others: neither is an edge.
        if (element->GetEndPoints(ends) != RESULT_OK || ends.size() != 2 || !IsFinitePoint(ends[0]) ||
            !IsFinitePoint(ends[1])) {
            DebugTrace(L"\n--- Element Type: %d", static_cast<int>(element->GetKind()));
            continue;
        }
        for (int16_t flag = 0; flag < 2; ++flag) {
            data.entries.push_back(EndEntry{-1, it, flag});
            data.items.push_back(GridPoint{ends[flag].x, ends[flag].y, std::prev(data.entries.end())});
        }
    }
}

// A node is a seed with its neighbours that have no node yet; a neighbour
// of a neighbour is not pulled in.
void NumberNodes(BuildData& data)
{
    std::sort(data.items.begin(), data.items.end(), [](const GridPoint& a, const GridPoint& b) {
        return PointLessXY(AcGePoint2d(a.x, a.y), AcGePoint2d(b.x, b.y));
    });
    const double fuzz = g_RunParameters.m_ElementalFuzz;
    const double radius = fuzz >= 0.0 ? fuzz : 0.0;
    CPointGrid grid(data.items);
    grid.SetQueryPoints(&data.items);
    GridHitList hits;
    int32_t counter = 0;
    try {
        for (size_t i = 0; i < data.items.size(); ++i) {
            const EndEntryList::iterator seed = EntryOf(data.items[i]);
            if (seed->m_NodeId == -1) {
                grid.Query(i, radius, hits);
                for (GridPoint* hit : hits) {
                    const EndEntryList::iterator entry = EntryOf(*hit);
                    if (entry->m_NodeId == -1)
                        entry->m_NodeId = counter;
                }
                seed->m_NodeId = counter;
                ++counter;
            }
            PollAbort();
        }
    } catch (int& code) {
        RethrowAbort(code);
    }
}

void AddRecord(BoundaryNodeMap& graph, const EndEntry& at, const EndEntry& other)
{
    const BoundaryNodeMap::iterator node = graph.emplace(at.m_NodeId, NodeRecordSet()).first;
    node->second.insert(CKlvBoundaryNode(other.m_NodeId, at.m_Element, other.m_EndFlag, node));
}

// The twin records of every element, at the nodes of its two ends; an
// element whose ends share a node gets none. The ends of an element are
// neighbours in the entry list, so no look-up pairs them; the records land
// in sets ordered by element, whatever the order they come in.
void AddRecords(BoundaryNodeMap& graph, BuildData& data)
{
    try {
        for (EndEntryList::iterator start = data.entries.begin(); start != data.entries.end();) {
            const EndEntryList::iterator end = std::next(start);
            if (end == data.entries.end() || end->m_Element != start->m_Element) {
                ShowErrorBox(start->m_EndFlag == 0 ? L"Error 19.001" : L"Error 19.002");
                throw ABORT_CODE;
            }
            if (start->m_NodeId == end->m_NodeId) {
                DebugTrace(L"\nCriticalNode Error1!");
            } else {
                AddRecord(graph, *start, *end);
                AddRecord(graph, *end, *start);
            }
            start = std::next(end);
            PollAbort();
        }
    } catch (int& code) {
        RethrowAbort(code);
    }
}

}  // namespace

BoundaryNodeMap BuildBoundaryNodes(ElementList& elements)
{
    BoundaryNodeMap graph;
    BuildData data;
    try {
        CollectEnds(elements, data);
        if (data.items.empty())
            return graph;
        NumberNodes(data);
        AddRecords(graph, data);
        data.Clear();
        RemoveSelfLoops(graph);
        PruneDanglingEnds(graph);
    } catch (int& code) {
        if (code == ABORT_CODE) {
            data.Clear();
            ClearBoundaryNodeMap(graph);
        }
        throw;
    }
    return graph;
}
