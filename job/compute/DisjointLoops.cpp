#include "job/compute/DisjointLoops.h"

#include <cmath>
#include <utility>
#include <vector>

#include <boost/any.hpp>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "engine/graph/BoundaryNode.h"
#include "job/compute/EnclosingLoops.h"
#include "frame/ResultCodes.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

typedef std::list<CKlvClosedLoop>::iterator LoopPosition;
// An envelope and the index of its loop's position in the position table.
typedef std::pair<Box2d, size_t> EnvelopeEntry;
typedef bgi::rtree<EnvelopeEntry, bgi::quadratic<16, 4>> EnvelopeTree;

bool IsFinite(const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Outlines one walk gave where it touched itself lie side by side, each as
// much a boundary as the other, as a union would give them.
bool SameWalk(const CKlvClosedLoop& a, const CKlvClosedLoop& b) { return a.m_Walk != 0 && a.m_Walk == b.m_Walk; }

}  // namespace

bool IsPointInsideLoop(const CKlvClosedLoop& loop, const AcGePoint2d& point)
{
    if (!IsFinite(point) || loop.m_Polygon.outer().empty())
        return false;
    // Points on the boundary are not within: only the interior counts.
    return bg::within(point, loop.m_Polygon);
}

bool LoopsIntersect(const CKlvClosedLoop& a, const CKlvClosedLoop& b)
{
    // A loop without a ring has no place in the plane to meet another.
    if (a.m_Polygon.outer().empty() || b.m_Polygon.outer().empty())
        return false;
    return !bg::disjoint(a.m_Polygon, b.m_Polygon);
}

int SelectDisjointLoops(std::list<CKlvClosedLoop>& loops, LoopPositionList& chosen)
{
    if (loops.empty())
        return RESULT_FAIL;
    // std::list::sort is stable: equal areas keep the closed elements first.
    loops.sort(LoopAreaGreater);
    for (CKlvClosedLoop& loop : loops)
        loop.ClearMarked();

    std::deque<boost::any> positions;
    std::vector<EnvelopeEntry> entries;
    for (LoopPosition it = loops.begin(); it != loops.end(); ++it) {
        entries.emplace_back(it->m_Envelope, positions.size());
        positions.emplace_back(it);
    }
    // Bulk loading packs the tree once instead of splitting nodes per insert.
    EnvelopeTree tree(entries.begin(), entries.end());

    std::deque<EnvelopeEntry> batch;
    std::vector<EnvelopeEntry> hits;
    for (LoopPosition it = loops.begin(); it != loops.end() && !tree.empty(); ++it) {
        if (it->IsMarked())
            continue;
        chosen.push_back(it);
        hits.clear();
        tree.query(bgi::intersects(it->m_Envelope), std::back_inserter(hits));
        for (const EnvelopeEntry& hit : hits) {
            CKlvClosedLoop& other = *boost::any_cast<LoopPosition>(positions[hit.second]);
            // The loop itself is among the hits and leaves the tree with them.
            if (&other == &*it || (!SameWalk(*it, other) && LoopsIntersect(*it, other))) {
                batch.push_back(hit);
                other.SetMarked();
            }
        }
        for (const EnvelopeEntry& entry : batch)
            tree.remove(entry);
        batch.clear();
    }
    for (CKlvClosedLoop& loop : loops)
        loop.ClearMarked();
    return RESULT_OK;
}

int RemoveEnclosedComponents(BoundaryNodeMap& graph, const std::list<CKlvClosedLoop>& loops)
{
    return RemoveEnclosedComponents(graph, CEnclosingLoops(loops));
}

int RemoveEnclosedComponents(BoundaryNodeMap& graph, const CEnclosingLoops& loops)
{
    while (!graph.empty()) {
        const NodeRecordSet& records = graph.begin()->second;
        if (records.empty())
            break;
        const CKlvBoundaryNode& first = *records.begin();
        const AcGePoint3d end = GetElementEndPoint(first, first.GetEndFlag() == 0 ? 1 : 0);
        // A pass that removes nothing would find the same point again.
        if (!loops.Encloses(AcGePoint2d(end.x, end.y)) || !RemoveFirstComponent(graph))
            break;
    }
    return RESULT_OK;
}
