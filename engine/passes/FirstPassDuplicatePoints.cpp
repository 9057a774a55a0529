#include "engine/passes/FirstPassDuplicatePoints.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/element/ElementListOps.h"
#include "engine/element/KlvElement.h"
#include "engine/run/PointGrid.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace {

// The element of an end, its end code, and whether it repeats an earlier end;
// the grid's items carry no payload: the end of items[i] is ends[i].
struct EndItem {
    ElementList::iterator element;
    signed char code;
    bool repeats;
};

struct EndItems {
    GridPointVector items;
    std::vector<EndItem> ends;

    void Add(const AcGePoint2d& p, ElementList::iterator element, signed char code)
    {
        GridPoint item;
        item.x = p.x;
        item.y = p.y;
        items.push_back(std::move(item));
        ends.push_back(EndItem{element, code, false});
    }
    EndItem& EndOf(const GridPoint* item) { return ends[static_cast<size_t>(item - items.data())]; }
};

void MakeEndItems(ElementList& list, EndItems& out)
{
    CEndPoints ends;
    for (auto e = list.begin(); e != list.end(); ++e) {
        const CKlvElement* element = *e;
        if (!element || element->IsCircle())
            continue;
        if (element->IsPoint()) {
            if (element->GetPointPtr())
                out.Add(*element->GetPointPtr(), e, END_CODE_POINT);
            continue;
        }
        element->GetEndPoints(ends);
        if (ends.empty())
            continue;
        out.Add(ends.front(), e, END_CODE_START);
        out.Add(ends.back(), e, END_CODE_END);
    }
}

void FlagNeighbours(EndItems& all, size_t visited, CPointGrid& grid, double radius, GridHitList& hits)
{
    const GridPoint& item = all.items[visited];
    // Nothing lies within any radius of a point that is not a number.
    if (!std::isfinite(item.x) || !std::isfinite(item.y))
        return;
    grid.Query(visited, radius, hits);
    const ElementList::iterator element = all.ends[visited].element;
    for (const GridPoint* hit : hits) {
        EndItem& end = all.EndOf(hit);
        if (end.element != element)
            end.repeats = true;
    }
}

// CollectDuplicateEndPoints, putting into `out` only the ends of point
// elements when `pointsOnly`: the others are found all the same, as their
// finding decides which points repeat them.
int CollectDuplicateEnds(ElementList& list, const double& radius, DuplicateEndSet& out, bool pointsOnly)
{
    ElementList points;
    MoveElementsOfKind(list, ELEMENT_POINT, points);
    const size_t pointCount = points.size();
    list.splice(list.end(), points);
    const size_t n = pointCount + 2 * (list.size() - pointCount);
    if (n == 0)
        return 0;

    EndItems all;
    all.items.reserve(n);
    all.ends.reserve(n);
    MakeEndItems(list, all);
    // Within a radius below zero or not a number nothing lies, not even the
    // item itself.
    if (!all.items.empty() && radius >= 0.0) {
        CPointGrid grid(all.items);
        grid.SetQueryPoints(&all.items);
        GridHitList hits;
        try {
            for (size_t i = 0; i < all.items.size(); ++i) {
                if (!all.ends[i].repeats)
                    FlagNeighbours(all, i, grid, radius, hits);
                PollAbort();
            }
        } catch (const int& code) {
            RethrowAbort(code, [&] { all.ends.clear(); });
        }
    }
    for (const EndItem& end : all.ends)
        if (end.repeats && (!pointsOnly || end.code == END_CODE_POINT))
            out.insert(ElementEnd(end.element, end.code));
    return static_cast<int>(n) - static_cast<int>(out.size());
}

}  // namespace

int CollectDuplicateEndPoints(ElementList& list, const double& radius, DuplicateEndSet& out)
{
    return CollectDuplicateEnds(list, radius, out, false);
}

int RemoveDuplicatePointElements(ElementList& list)
{
    DuplicateEndSet duplicates;
    try {
        CollectDuplicateEnds(list, 3.0 * g_RunParameters.m_ElementalFuzz, duplicates, true);
        while (!duplicates.empty()) {
            const ElementList::iterator element = duplicates.begin()->first;
            // Out of the set first: its order reads the element.
            duplicates.erase(duplicates.begin());
            if (*element && (*element)->IsPoint()) {
                delete *element;
                list.erase(element);
            }
            PollAbort();
        }
    } catch (const int& code) {
        RethrowAbort(code, [&] { ClearElementList(list); });
    }
    return RESULT_OK;
}
