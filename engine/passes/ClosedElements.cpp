#include "engine/passes/ClosedElements.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine/element/KlvElement.h"
#include "engine/run/PointGrid.h"
#include "engine/run/RunParameters.h"
#include "engine/element/Samplers.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace {

// Samples per closed element: equal parameter steps from the lower bound.
const int kSampleCount = 5;

typedef std::set<ElementList::iterator, CKlvElement::ElementComparator2> ClosedSet;
// Element found -> how many of its samples the queries found.
typedef std::map<ElementList::iterator, size_t, CKlvElement::ElementComparator2> MatchRecord;

ElementList::iterator ElementOf(const GridPoint& item)
{
    return boost::any_cast<ElementList::iterator>(item.payload);
}

// The samples of every closed element, consecutive per element; the last
// sample of a closed curve repeats its first and is left out.
void SampleClosedElements(ElementList& closed, GridPointVector& items)
{
    for (ElementList::iterator e = closed.begin(); e != closed.end(); ++e) {
        if (!(*e)->IsClosed())
            continue;
        PointList points;
        SampleElementByCount(**e, kSampleCount, points);
        if (points.empty())
            continue;
        points.pop_back();
        for (const AcGePoint2d& p : points) {
            GridPoint item;
            item.x = p.x;
            item.y = p.y;
            item.payload = e;
            items.push_back(std::move(item));
        }
    }
}

// The elements that each of the samples [first, last) of one element finds.
void MatchSamples(GridPointVector& items, size_t first, size_t last, CPointGrid& grid, MatchRecord& matches)
{
    const ElementList::iterator own = ElementOf(items[first]);
    GridHitList hits;
    for (size_t i = first; i < last; ++i) {
        // Nothing lies within any distance of a point that is not a number.
        if (!std::isfinite(items[i].x) || !std::isfinite(items[i].y))
            continue;
        hits.clear();
        grid.Query(i, g_RunParameters.m_ElementalFuzz, hits);
        for (GridPoint* hit : hits) {
            const ElementList::iterator other = ElementOf(*hit);
            if (other != own)
                ++matches[other];
        }
    }
}

ClosedSet FindDuplicates(GridPointVector& items)
{
    CPointGrid grid(items);
    grid.SetQueryPoints(&items);
    ClosedSet marked;
    MatchRecord matches;
    size_t first = 0;
    while (first < items.size()) {
        const ElementList::iterator element = ElementOf(items[first]);
        size_t last = first + 1;
        while (last < items.size() && ElementOf(items[last]) == element)
            ++last;
        if (marked.find(element) == marked.end()) {
            MatchSamples(items, first, last, grid, matches);
            const size_t own = last - first;
            // As many pairs as samples: fewer or more is a different curve.
            for (const MatchRecord::value_type& match : matches)
                if (match.second == own)
                    marked.insert(match.first);
            matches.clear();
        }
        first = last;
        PollAbort();
    }
    return marked;
}

}  // namespace

int MoveClosedElements(ElementList& list, ElementList& closed)
{
    ElementList moved;
    for (ElementList::iterator e = list.begin(); e != list.end();) {
        ElementList::iterator next = std::next(e);
        if ((*e)->IsClosed())
            moved.splice(moved.end(), list, e);
        e = next;
    }
    closed.splice(closed.end(), moved);
    return RESULT_OK;
}

int RemoveDuplicateClosedElements(ElementList& closed)
{
    if (closed.empty())
        return 0;
    size_t count = 0;
    for (const CKlvElement* element : closed)
        count += element->IsClosed() ? 1 : 0;
    if (count == 0)
        return 0;

    GridPointVector items;
    items.reserve(kSampleCount * count);
    SampleClosedElements(closed, items);
    if (items.empty())
        return 0;
    ClosedSet marked;
    try {
        marked = FindDuplicates(items);
    } catch (const int& code) {
        RethrowAbort(code);
        return 0;
    }
    for (const ElementList::iterator& e : marked) {
        delete *e;
        closed.erase(e);
    }
    return static_cast<int>(marked.size());
}
