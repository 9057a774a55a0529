/*
 * Thins out links that start at about the same point and run the same way, keeping the shortest.
 * Each link is entered in a point grid twice, once per end, with the direction towards its other
 * end. For each end not yet visited the neighbours within m_ElementalFuzz are gathered, ordered by
 * direction and split into runs. Removal is only noted during the search and carried out after it,
 * because the ends still refer to the links.
 */
#include <cmath>
#include <deque>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "gevec2d.h"
#include "engine/common/GeomOrder.h"
#include "engine/element/ElementGroup.h"
#include "engine/hull/HullPostProcessSteps.h"
#include "engine/element/KlvElement.h"
#include "engine/run/PointGrid.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace {

// One end of a link: the link and the direction towards its other end.
struct LinkEnd {
    // Set once the end has been part of a query, so it does not start another one, though later
    // queries may still return it.
    bool visited = false;
    ElementList::iterator link;
    AcGeVector2d direction;
};

// Sorting by angle puts links of like direction next to each other, so MarkCodirectional finds its
// runs in one pass.
typedef std::multimap<AcGeVector2d, ElementList::iterator, VectorAngleLess> DirectionOrder;

// The reference form of any_cast gives access to the stored LinkEnd itself, so setting visited
// changes the item and not a copy.
LinkEnd& EndOf(GridPoint& item) { return boost::any_cast<LinkEnd&>(item.payload); }

void AddEnd(GridPointVector& items, const AcGePoint2d& at, const ElementList::iterator& link,
            const AcGeVector2d& direction)
{
    GridPoint item;
    item.x = at.x;
    item.y = at.y;
    LinkEnd end;
    end.link = link;
    end.direction = direction;
    item.payload = end;
    items.push_back(std::move(item));
}

// Of a run of links that leave the point one way, every one longer than the
// shortest; links as short as it stay.
void MarkLongerOfRun(const std::deque<ElementList::iterator>& run, ElementGroup& removal)
{
    double shortest = (*run.front())->m_Length;
    for (const ElementList::iterator& link : run)
        shortest = std::fmin(shortest, (*link)->m_Length);
    for (const ElementList::iterator& link : run) {
        // Lengths 5, 5 and 8 mark only the 8. The comparison is exact, so a link longer by the
        // smallest amount is marked.
        if ((*link)->m_Length > shortest)
            removal.insert(link);
    }
}

void MarkCodirectional(const DirectionOrder& directions, ElementGroup& removal)
{
    for (auto a = directions.begin(); a != directions.end();) {
        std::deque<ElementList::iterator> run{a->second};
        auto next = std::next(a);
        // Each candidate is compared with the first direction of the run rather than with its
        // neighbour, so small differences cannot add up along a run.
        while (next != directions.end() && next->first.isCodirectionalTo(a->first, AcGeContext::gTol)) {
            run.push_back(next->second);
            ++next;
        }
        if (run.size() > 1)
            MarkLongerOfRun(run, removal);
        a = next;
    }
}

void MarkAtEnd(GridPointVector& items, size_t i, CPointGrid& grid, ElementGroup& removal)
{
    GridPointVector query{items[i]};
    grid.SetQueryPoints(&query);
    GridHitList hits;
    grid.QueryAll(hits, g_RunParameters.m_ElementalFuzz);
    EndOf(items[i]).visited = true;
    for (GridPoint* hit : hits)
        EndOf(*hit).visited = true;
    // The query also finds the point itself, so fewer than two hits means that no other end is
    // near.
    if (hits.size() < 2)
        return;
    DirectionOrder directions;
    for (GridPoint* hit : hits)
        directions.emplace(EndOf(*hit).direction, EndOf(*hit).link);
    MarkCodirectional(directions, removal);
}

}  // namespace

void RemoveDuplicateLinks(ElementList& links)
{
    if (links.size() < 2)
        return;
    GridPointVector items;
    items.reserve(2 * links.size());
    for (auto link = links.begin(); link != links.end(); ++link) {
        CEndPoints ends;
        // An element that does not give exactly two end points enters no comparison and stays in
        // the list.
        if ((*link)->GetEndPoints(ends) != RESULT_OK || ends.size() != 2)
            continue;
        // The two ends get opposite directions, each pointing away from its own end, so links are
        // compared as seen from the point they share.
        AddEnd(items, ends.front(), link, ends.back() - ends.front());
        AddEnd(items, ends.back(), link, ends.front() - ends.back());
    }
    if (items.empty())
        return;
    ElementGroup removal;
    CPointGrid grid(items);
    for (size_t i = 0; i < items.size(); ++i) {
        // A point that is not a number has no neighbours, not even itself.
        if (!EndOf(items[i]).visited && std::isfinite(items[i].x) && std::isfinite(items[i].y))
            MarkAtEnd(items, i, grid, removal);
        PollAbort();
    }
    grid.Clear();
    // Erasing from a list invalidates only the erased position, so the other iterators held in
    // removal remain usable.
    for (const ElementList::iterator& link : removal) {
        delete *link;
        links.erase(link);
    }
}
