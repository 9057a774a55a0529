/*
 * Bridges small gaps between element ends with convex hulls. Ends that repeat no other go into a
 * spatial index, each with a slot that shows whether a hull has taken it, and ends close together
 * become a hull. Post-processing the hulls yields link elements and the parameters at which list
 * elements are to be cut; the cuts are made next, and the remaining hulls become segments last.
 * The index and slots must stay in place while hulls exist, and list nodes named for a cut must
 * stay until it is made.
 */
#include <boost/geometry.hpp>
#include <cmath>
#include <deque>
#include <iterator>
#include <list>
#include <utility>
#include <vector>

#include "gecurv2d.h"
#include "geintrvl.h"
#include "gepnt2d.h"
#include "engine/hull/ConvexHull.h"
#include "frame/DebugTrace.h"
#include "engine/element/ElementSplit.h"
#include "engine/hull/HullOperations.h"
#include "engine/hull/HullPostProcess.h"
#include "engine/element/KlvElement.h"
#include "engine/passes/RedundantElements.h"
#include "engine/run/RunParameters.h"
#include "engine/passes/SecondPass.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace {

void TraceNonFiniteEnd(const CKlvElement& element, size_t endCount)
{
    DebugTrace(L"\n---Type: <%d>, Id: <%d>, DequeSize: <%d>", static_cast<int>(element.GetKind()),
               static_cast<int>(element.GetId()), static_cast<int>(endCount));
    if (element.IsArc()) {
        AcGeInterval interval;
        element.GetCurve()->getInterval(interval);
        DebugTrace(L"\n---Interval1: <%f>, Interval2: <%f>", interval.lowerBound(), interval.upperBound());
    }
}

// One item per end point, flagged where it repeats an earlier end.
void CollectEndPoints(ElementList& list, GridPointVector& items)
{
    // Room for two ends per element; it saves regrowth and is not a limit.
    items.reserve(items.size() + 2 * list.size());
    for (ElementList::iterator it = list.begin(); it != list.end(); ++it) {
        CEndPoints ends;
        (*it)->GetEndPoints(ends);
        for (const AcGePoint2d& p : ends) {
            GridPoint item;
            item.x = p.x;
            item.y = p.y;
            item.payload = EndPointPayload(false, it);
            items.push_back(std::move(item));
            // Such an end is only traced, not dropped: it still becomes an item, though the grid
            // walk does not use it as a seed. If both coordinates are bad it is traced twice.
            if (!std::isfinite(p.x))
                TraceNonFiniteEnd(**it, ends.size());
            if (!std::isfinite(p.y))
                TraceNonFiniteEnd(**it, ends.size());
        }
        PollAbort();
    }
    // Runs once the vector is complete, since the search works with pointers into it.
    AlignAndCountRedundant(items);
}

// The hulls of a call; whatever is still held when the call ends is released.
struct HullHolder {
    // Runs on a normal return and on a throw alike, so a cancel at any poll still releases the
    // hulls held here.
    ~HullHolder() { ReleaseAll(); }
    void ReleaseAll()
    {
        for (CKlvConvexHull* hull : hulls)
            ReleaseConvexHull(*hull);
        hulls.clear();
    }
    std::list<CKlvConvexHull*> hulls;
};

// A cluster for every end no hull has taken yet: the ends within m_MainFuzz
// of it, inclusive. A cluster of two or more ends becomes a hull.
void BuildHulls(const HullPointTree& tree, std::list<CKlvConvexHull*>& hulls)
{
    const double fuzz = g_RunParameters.m_MainFuzz;
    const double r2 = fuzz * fuzz;
    ClusterList cluster;
    for (HullPointTree::const_iterator v = tree.begin(); v != tree.end(); ++v) {
        // A filled slot means a hull holds this end already, so it starts no cluster of its own.
        // It can still join a later one, because the query below does not look at the neighbours'
        // slots.
        if (v->second->empty()) {
            const AcGePoint2d& c = v->first;
            const Box2d box(AcGePoint2d(c.x - fuzz, c.y - fuzz), AcGePoint2d(c.x + fuzz, c.y + fuzz));
            for (HullQueryIterator w = tree.qbegin(boost::geometry::index::intersects(box)); w != tree.qend(); ++w) {
                // The box query also returns its corners, so the true distance decides. With a
                // fuzz of 1, an offset of (0.8, 0.8) is in the box but gives 1.28 and is dropped,
                // while (0.6, 0.8) gives 1 and is kept. The seed is recognised by its slot,
                // whatever its distance.
                const double dx = w->first.x - c.x;
                const double dy = w->first.y - c.y;
                if (w->second == v->second || dx * dx + dy * dy <= r2)
                    cluster.emplace_back(new HullQueryIterator(w));
            }
            if (cluster.size() >= 2)
                hulls.push_back(new CKlvConvexHull(cluster));
            cluster.clear();
        }
        PollAbort();
    }
}

// Cuts the elements the hull pass named; the pieces go to `pieces`.
void SplitNamedElements(ElementList& list, HullSplitMap& splits, ElementList& pieces)
{
    while (!splits.empty()) {
        const HullSplitMap::iterator entry = splits.begin();
        const ElementList::iterator element = entry->first;
        if (ParamList* params = boost::any_cast<ParamList>(&entry->second)) {
            // The original is destroyed only once its pieces exist; when the split does not
            // succeed it stays whole in the list.
            if (SplitElementIntoPieces(**element, *params, pieces) == RESULT_OK) {
                delete *element;
                list.erase(element);
            }
            params->clear();
        }
        splits.erase(entry);
        PollAbort();
    }
}

}  // namespace

int CloseGapsWithHulls(ElementList& list, const CFuzzEstimate* fuzz, ElementList& newElements)
{
    // The index and the slots outlive the hulls, which refer to them.
    LinkSlotList slots;
    HullPointTree tree;
    {
        GridPointVector items;
        CollectEndPoints(list, items);
        std::vector<HullPointValue> values;
        std::vector<AcGePoint2d> points;
        for (const GridPoint& item : items) {
            const EndPointPayload* end = boost::any_cast<EndPointPayload>(&item.payload);
            // Leaves out the ends flagged as repeats, so that ends at one place count once and do
            // not form a cluster by themselves.
            if (!end || !end->get<0>())
                points.emplace_back(item.x, item.y);
        }
        // Growing a deque invalidates its iterators: the slots are all made
        // before any is named, and the deque never grows again.
        slots.resize(points.size());
        LinkSlotList::iterator slot = slots.begin();
        for (const AcGePoint2d& point : points)
            values.emplace_back(point, slot++);
        items.clear();
        tree = HullPointTree(values.begin(), values.end());
    }

    // Declared after the slots and the index, and therefore destroyed before them, on a throw as
    // well.
    HullHolder held;
    std::list<CKlvConvexHull*>& hulls = held.hulls;
    try {
        BuildHulls(tree, hulls);
    } catch (const int& code) {
        RethrowAbort(code);
    }
    // Up to here the list has only been read and `newElements` is untouched, so the caller can go
    // on with what it had.
    if (hulls.empty())
        return RESULT_FAIL;

    // Hulls already absorbed are released before the hole removal and post-processing, which then
    // see only the others.
    for (std::list<CKlvConvexHull*>::iterator it = hulls.begin(); it != hulls.end();) {
        if ((*it)->IsAbsorbed()) {
            ReleaseConvexHull(**it);
            it = hulls.erase(it);
        } else {
            ++it;
        }
    }
    // Slightly wider than the reach of a cluster: with m_MainFuzz 0.5 and m_ElementalFuzz 0.01 the
    // radius passed is 0.51.
    const double holeRadius = g_RunParameters.m_MainFuzz + g_RunParameters.m_ElementalFuzz;
    for (CKlvConvexHull* hull : hulls)
        RemoveSmallHoles(*hull, holeRadius);

    HullSplitMap splits;
    try {
        PostProcessHulls(hulls, list, fuzz, newElements, splits);
    } catch (const int& code) {
        RethrowAbort(code);
    }
    // The entries hold iterators into the list, so no named element may leave it between the
    // post-processing and this call.
    SplitNamedElements(list, splits, newElements);

    while (!hulls.empty()) {
        CKlvConvexHull* hull = hulls.front();
        hulls.pop_front();
        // Tested again because post-processing has run since the sweep above; an absorbed hull
        // gives no segments and is just released.
        if (!hull->IsAbsorbed()) {
            ElementList segments;
            HullToSegmentElements(*hull, segments);
            newElements.splice(newElements.end(), segments);
        }
        ReleaseConvexHull(*hull);
        // Polled after the release, so on a cancel the current hull is gone and those still queued
        // are released by `held`.
        PollAbort();
    }
    return RESULT_OK;
}
