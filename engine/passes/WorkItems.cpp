// GCC takes the R*-tree's reinsertion buffer, filled before it is read, for
// uninitialised once removals are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "engine/passes/WorkItems.h"

#include <boost/geometry.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <algorithm>
#include <iterator>
#include <vector>

#include "frame/DebugTrace.h"
#include "engine/element/ElementBoxArea.h"
#include "engine/common/NonFinite.h"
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

// Every non-point element gets a trait; those with segments a box in the tree.
struct SegmentIndex {
    TraitsDeque traits;
    CChordSet chords;
    ElementBoxTree boxes;
    // Elements with segments that belong to no work item yet.
    size_t untaken = 0;
};

void BuildSegmentIndex(ElementList& elements, SegmentIndex& index)
{
    std::vector<ElementBoxEntry> boxes;
    for (auto e = elements.begin(); e != elements.end(); ++e) {
        if (!(*e)->IsPoint()) {
            index.traits.emplace_back(e, boost::any());
            if (index.chords.Add(**e, 4.0, 8.0) > 0)
                boxes.emplace_back(ElementBox(**e), index.traits.size() - 1);
        }
        PollAbort();
    }
    if (boxes.empty()) {
        DebugTrace(L"\nError!");
        return;
    }
    index.chords.Compact();
    index.untaken = boxes.size();
    ElementBoxTree packed(boxes.begin(), boxes.end());
    index.boxes.swap(packed);
}

bool IsFiniteBox(const Box2d& box) { return !IsNonFiniteXY(box.min_corner()) && !IsNonFiniteXY(box.max_corner()); }

// The parts of `outer` that `inner`, which it holds, leaves out: at most four
// boxes, each taking its corners from the two, so that a segment that meets
// `outer` and not `inner` meets one of them.
void FrameAround(const Box2d& inner, const Box2d& outer, std::vector<Box2d>& out)
{
    out.clear();
    const AcGePoint2d& in0 = inner.min_corner();
    const AcGePoint2d& in1 = inner.max_corner();
    const AcGePoint2d& out0 = outer.min_corner();
    const AcGePoint2d& out1 = outer.max_corner();
    if (out0.x < in0.x)
        out.emplace_back(out0, AcGePoint2d(in0.x, out1.y));
    if (out1.x > in1.x)
        out.emplace_back(AcGePoint2d(in1.x, out0.y), out1);
    if (out0.y < in0.y)
        out.emplace_back(AcGePoint2d(in0.x, out0.y), AcGePoint2d(in1.x, in0.y));
    if (out1.y > in1.y)
        out.emplace_back(AcGePoint2d(in0.x, in1.y), AcGePoint2d(in1.x, out1.y));
}

// Grows work items from seeds. An element whose segment meets the window of
// its group is taken, so what a later window finds again of it is passed over;
// the windows of one group only grow, so each step looks only at what the
// last one added to the window.
class CGrowth {
public:
    explicit CGrowth(SegmentIndex& index) : m_Index(index), m_Taken(index.traits.size(), 0) {}

    bool Done() const { return m_Index.untaken == 0; }
    bool IsTaken(size_t trait) const { return m_Taken[trait] != 0; }

    // Grows one work item from the box of a seed until no further segment
    // reaches into its window; its final box.
    Box2d Grow(Box2d box, ElementGroup& group)
    {
        const double margin = g_RunParameters.m_MainFuzz;
        Box2d window;
        bool first = true;
        while (!Done()) {
            const Box2d next = Widened(box, margin);
            FindUntaken(first ? nullptr : &window, next);
            window = next;
            first = false;
            if (m_Found.empty())
                break;
            // The box already holds the boxes of the earlier members.
            for (size_t trait : m_Found) {
                m_Taken[trait] = 1;
                --m_Index.untaken;
                ElementTrait& taken = m_Index.traits[trait];
                group.insert(taken.first);
                bg::expand(box, ElementBox(**taken.first));
            }
            PollAbort();
        }
        return box;
    }

private:
    // The untaken elements with a segment that meets `window`, by trait; all
    // that met `previous` have been taken.
    void FindUntaken(const Box2d* previous, const Box2d& window)
    {
        m_Found.clear();
        const auto untaken = bgi::satisfies([this](const ElementBoxEntry& entry) { return !IsTaken(entry.second); });
        const auto found = boost::iterators::make_function_output_iterator(
            [this](const ElementBoxEntry& entry) { m_Found.push_back(entry.second); });
        if (previous && IsFiniteBox(*previous) && IsFiniteBox(window)) {
            FrameAround(*previous, window, m_Frame);
            for (const Box2d& part : m_Frame)
                m_Index.boxes.query(bgi::intersects(part) && untaken, found);
        } else {
            m_Index.boxes.query(bgi::intersects(window) && untaken, found);
        }
        // The parts of the frame share their edges.
        std::sort(m_Found.begin(), m_Found.end());
        m_Found.erase(std::unique(m_Found.begin(), m_Found.end()), m_Found.end());
        m_Found.erase(std::remove_if(m_Found.begin(), m_Found.end(),
                                     [&](size_t trait) { return !m_Index.chords.Meets(trait, window); }),
                      m_Found.end());
    }

    SegmentIndex& m_Index;
    std::vector<char> m_Taken;
    std::vector<Box2d> m_Frame;
    std::vector<size_t> m_Found;
};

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
        SortByBoxArea(elements);

        PointIndex points;
        BuildPointIndex(elements, points);
        SegmentIndex segments;
        BuildSegmentIndex(elements, segments);
        CGrowth growth(segments);

        for (size_t t = 0; t < segments.traits.size() && !growth.Done(); ++t) {
            if (!growth.IsTaken(t)) {
                ElementGroup group;
                const Box2d box = growth.Grow(ElementBox(**segments.traits[t].first), group);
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
