#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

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
// The two ends of an element stand next to each other.
typedef std::vector<EndEntry> EndEntryList;

// An end's point and its entry, while the points are sorted.
struct EndPlace {
    double x;
    double y;
    size_t entry;
};

struct BuildData {
    EndEntryList entries;
    std::vector<EndPlace> places;
    // The grid's items carry no payload: the entry of items[i] is itemEntry[i].
    GridPointVector items;
    std::vector<size_t> itemEntry;
    void Clear()
    {
        entries.clear();
        places.clear();
        items.clear();
        itemEntry.clear();
    }
    EndEntry& EntryOf(const GridPoint* item) { return entries[itemEntry[static_cast<size_t>(item - items.data())]]; }
};

bool IsFinitePoint(const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Two end entries and two end places per element with two usable ends.
void CollectEnds(ElementList& elements, BuildData& data)
{
    data.entries.reserve(2 * elements.size());
    data.places.reserve(2 * elements.size());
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
            data.places.push_back(EndPlace{ends[flag].x, ends[flag].y, data.entries.size() - 1});
        }
    }
}

// A node is a seed with its neighbours that have no node yet; a neighbour
// of a neighbour is not pulled in. The number of nodes, ids from 0 up.
int32_t NumberNodes(BuildData& data)
{
    // The sort compares points alone: equal points keep the places the sort
    // gives them, whatever else an item carries.
    std::sort(data.places.begin(), data.places.end(), [](const EndPlace& a, const EndPlace& b) {
        return PointLessXY(AcGePoint2d(a.x, a.y), AcGePoint2d(b.x, b.y));
    });
    data.items.resize(data.places.size());
    data.itemEntry.resize(data.places.size());
    for (size_t i = 0; i < data.places.size(); ++i) {
        data.items[i].x = data.places[i].x;
        data.items[i].y = data.places[i].y;
        data.itemEntry[i] = data.places[i].entry;
    }
    const double fuzz = g_RunParameters.m_ElementalFuzz;
    const double radius = fuzz >= 0.0 ? fuzz : 0.0;
    CPointGrid grid(data.items);
    grid.SetQueryPoints(&data.items);
    GridHitList hits;
    int32_t counter = 0;
    try {
        for (size_t i = 0; i < data.items.size(); ++i) {
            EndEntry& seed = data.EntryOf(&data.items[i]);
            if (seed.m_NodeId == -1) {
                grid.Query(i, radius, hits);
                for (GridPoint* hit : hits) {
                    EndEntry& entry = data.EntryOf(hit);
                    if (entry.m_NodeId == -1)
                        entry.m_NodeId = counter;
                }
                seed.m_NodeId = counter;
                ++counter;
            }
            PollAbort();
        }
    } catch (int& code) {
        RethrowAbort(code);
    }
    return counter;
}

// The node of an id, made on its first record; `nodes` holds them by id. An
// end the numbering did not reach (it ended early) still has id -1.
BoundaryNodeMap::iterator NodeOf(BoundaryNodeMap& graph, std::vector<BoundaryNodeMap::iterator>& nodes, int32_t id)
{
    if (id < 0 || static_cast<size_t>(id) >= nodes.size())
        return graph.try_emplace(id).first;
    BoundaryNodeMap::iterator& node = nodes[static_cast<size_t>(id)];
    if (node == graph.end())
        node = graph.try_emplace(id).first;
    return node;
}

void AddRecord(BoundaryNodeMap& graph, std::vector<BoundaryNodeMap::iterator>& nodes, const EndEntry& at,
               const EndEntry& other)
{
    const BoundaryNodeMap::iterator node = NodeOf(graph, nodes, at.m_NodeId);
    // The records come by ascending element id: each lands at the end of its set.
    node->second.emplace_hint(node->second.end(), other.m_NodeId, at.m_Element, other.m_EndFlag, node);
}

// The twin records of every element, at the nodes of its two ends; an
// element whose ends share a node gets none. The ends of an element are
// neighbours in the entry list, so no look-up pairs them; the records land
// in sets ordered by element, whatever the order they come in. They are
// added by element id, list order among equal ids, so that the first of
// those in the list is the one a set keeps, as it would be in list order.
void AddRecords(BoundaryNodeMap& graph, BuildData& data, int32_t nodeCount)
{
    try {
        std::vector<std::pair<int32_t, size_t>> edges;
        edges.reserve(data.entries.size() / 2);
        for (size_t start = 0; start < data.entries.size(); start += 2) {
            const EndEntry& first = data.entries[start];
            if (start + 1 == data.entries.size() || data.entries[start + 1].m_Element != first.m_Element) {
                ShowErrorBox(first.m_EndFlag == 0 ? L"Error 19.001" : L"Error 19.002");
                throw ABORT_CODE;
            }
            if (first.m_NodeId == data.entries[start + 1].m_NodeId)
                DebugTrace(L"\nCriticalNode Error1!");
            else
                edges.emplace_back((*first.m_Element)->m_Id, start);
            PollAbort();
        }
        std::stable_sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<BoundaryNodeMap::iterator> nodes(static_cast<size_t>(nodeCount), graph.end());
        for (const auto& edge : edges) {
            const EndEntry& start = data.entries[edge.second];
            const EndEntry& end = data.entries[edge.second + 1];
            AddRecord(graph, nodes, start, end);
            AddRecord(graph, nodes, end, start);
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
        if (data.places.empty())
            return graph;
        const int32_t nodeCount = NumberNodes(data);
        AddRecords(graph, data, nodeCount);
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
