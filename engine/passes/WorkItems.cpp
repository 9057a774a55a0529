// GCC takes the R*-tree's reinsertion buffer, filled before it is read, for
// uninitialised once removals are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "engine/passes/WorkItems.h"

#include <boost/geometry.hpp>
#include <iterator>
#include <vector>

#include "frame/DebugTrace.h"
#include "engine/element/ElementBoxArea.h"
#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"
#include "engine/passes/SegmentIndex.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

Box2d ElementBox(const CKlvElement& element)
{
    AcGePoint2d low, high;
    element.GetBox(low, high);
    return Box2d(low, high);
}

Box2d Widened(const Box2d& box, double by)
{
    const AcGePoint2d& low = box.min_corner();
    const AcGePoint2d& high = box.max_corner();
    return Box2d(AcGePoint2d(low.x - by, low.y - by), AcGePoint2d(high.x + by, high.y + by));
}

struct PointIndex {
    std::deque<boost::any> slots;
    PointTree tree;
};

void BuildPointIndex(ElementList& elements, PointIndex& index)
{
    std::vector<PointEntry2d> entries;
    for (auto e = elements.begin(); e != elements.end(); ++e) {
        if ((*e)->IsPoint() && (*e)->GetPointPtr()) {
            index.slots.emplace_back(e);
            entries.emplace_back(*(*e)->GetPointPtr(), &index.slots.back());
        }
        PollAbort();
    }
    PointTree packed(entries.begin(), entries.end());
    index.tree.swap(packed);
}

void BuildSegmentIndex(ElementList& elements, TraitsDeque& traits, SegmentTree& tree)
{
    SegmentEntryList entries;
    for (auto e = elements.begin(); e != elements.end(); ++e) {
        if (!(*e)->IsPoint()) {
            traits.emplace_back(e, boost::any());
            DividePointItem(e, entries, traits.size() - 1, 4.0, 8.0);
        }
        PollAbort();
    }
    if (entries.empty()) {
        DebugTrace(L"\nError!");
        return;
    }
    SegmentTree packed(entries.begin(), entries.end());
    tree.swap(packed);
}

// Grows one work item from the box of a seed until no further segment reaches
// into its window; its final box.
Box2d GrowGroup(Box2d box, SegmentTree& tree, TraitsDeque& traits, ElementGroup& group)
{
    const double margin = g_RunParameters.m_MainFuzz;
    std::vector<SegmentEntry> found;
    while (!tree.empty()) {
        found.clear();
        tree.query(bgi::intersects(Widened(box, margin)), std::back_inserter(found));
        if (found.empty())
            break;
        // The box already holds the boxes of the earlier members.
        for (const SegmentEntry& entry : found) {
            ElementTrait& trait = traits[entry.second];
            if (group.insert(trait.first).second)
                bg::expand(box, ElementBox(**trait.first));
            trait.second = true;
        }
        tree.remove(found.begin(), found.end());
        PollAbort();
    }
    return box;
}

}  // namespace

void TakeElementsInBox(PointTree& points, const Box2d& box, ElementGroup& group)
{
    if (points.empty())
        return;
    std::vector<PointEntry2d> hits;
    points.query(bgi::within(box), std::back_inserter(hits));
    for (const PointEntry2d& hit : hits) {
        if (const ElementList::iterator* position = boost::any_cast<ElementList::iterator>(hit.second))
            group.insert(*position);
    }
    points.remove(hits.begin(), hits.end());
}

int PartitionElements(ElementList& elements, std::list<ElementGroup>& workItems, EnvelopeList& envelopes)
{
    const size_t itemsBefore = workItems.size();
    const size_t envelopesBefore = envelopes.size();
    try {
        if (elements.size() > 1)
            elements.sort(ElementBoxAreaLess());

        PointIndex points;
        BuildPointIndex(elements, points);
        TraitsDeque traits;
        SegmentTree segments;
        BuildSegmentIndex(elements, traits, segments);

        for (size_t t = 0; t < traits.size() && !segments.empty(); ++t) {
            if (traits[t].second.empty()) {
                ElementGroup group;
                const Box2d box = GrowGroup(ElementBox(**traits[t].first), segments, traits, group);
                TakeElementsInBox(points.tree, box, group);
                envelopes.emplace_back();
                bg::convert(box, envelopes.back());
                workItems.push_back(std::move(group));
            }
            PollAbort();
        }

        if (!points.tree.empty()) {
            ElementGroup leftover;
            for (const PointEntry2d& entry : points.tree)
                if (const ElementList::iterator* position = boost::any_cast<ElementList::iterator>(entry.second))
                    leftover.insert(*position);
            workItems.push_back(std::move(leftover));
        }
    } catch (const int&) {
        workItems.resize(itemsBefore);
        envelopes.resize(envelopesBefore);
        throw;
    }
    return RESULT_OK;
}
