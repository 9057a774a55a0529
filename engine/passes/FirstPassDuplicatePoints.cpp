#include "engine/passes/FirstPassDuplicatePoints.h"

#include <boost/tuple/tuple.hpp>
#include <cmath>
#include <utility>

#include "engine/element/ElementListOps.h"
#include "engine/element/KlvElement.h"
#include "engine/run/PointGrid.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace {

// The element of an end, its end code, and whether it repeats an earlier end.
typedef boost::tuple<ElementList::iterator, signed char, bool> EndItemPayload;

EndItemPayload& PayloadOf(GridPoint& item) { return boost::any_cast<EndItemPayload&>(item.payload); }

void AddItem(GridPointVector& items, const AcGePoint2d& p, ElementList::iterator element, signed char code)
{
    GridPoint item;
    item.x = p.x;
    item.y = p.y;
    item.payload = EndItemPayload(element, code, false);
    items.push_back(std::move(item));
}

void MakeEndItems(ElementList& list, GridPointVector& items)
{
    CEndPoints ends;
    for (auto e = list.begin(); e != list.end(); ++e) {
        const CKlvElement* element = *e;
        if (!element || element->IsCircle())
            continue;
        if (element->IsPoint()) {
            if (element->GetPointPtr())
                AddItem(items, *element->GetPointPtr(), e, END_CODE_POINT);
            continue;
        }
        element->GetEndPoints(ends);
        if (ends.empty())
            continue;
        AddItem(items, ends.front(), e, END_CODE_START);
        AddItem(items, ends.back(), e, END_CODE_END);
    }
}

void FlagNeighbours(GridPointVector& items, size_t visited, CPointGrid& grid, double radius, GridHitList& hits)
{
    GridPoint& item = items[visited];
    // Nothing lies within any radius of a point that is not a number.
    if (!std::isfinite(item.x) || !std::isfinite(item.y))
        return;
    grid.Query(visited, radius, hits);
    const ElementList::iterator element = PayloadOf(item).get<0>();
    for (GridPoint* hit : hits) {
        EndItemPayload& payload = PayloadOf(*hit);
        if (payload.get<0>() != element)
            payload.get<2>() = true;
    }
}

}  // namespace

int CollectDuplicateEndPoints(ElementList& list, const double& radius, DuplicateEndSet& out)
{
    ElementList points;
    MoveElementsOfKind(list, ELEMENT_POINT, points);
    const size_t pointCount = points.size();
    list.splice(list.end(), points);
    const size_t n = pointCount + 2 * (list.size() - pointCount);
    if (n == 0)
        return 0;

    GridPointVector items;
    items.reserve(n);
    MakeEndItems(list, items);
    // Within a radius below zero or not a number nothing lies, not even the
    // item itself.
    if (!items.empty() && radius >= 0.0) {
        CPointGrid grid(items);
        grid.SetQueryPoints(&items);
        GridHitList hits;
        try {
            for (size_t i = 0; i < items.size(); ++i) {
                if (!PayloadOf(items[i]).get<2>())
                    FlagNeighbours(items, i, grid, radius, hits);
                PollAbort();
            }
        } catch (const int& code) {
            RethrowAbort(code, [&] { items.clear(); });
        }
    }
    for (GridPoint& item : items) {
        const EndItemPayload& payload = PayloadOf(item);
        if (payload.get<2>())
            out.insert(ElementEnd(payload.get<0>(), payload.get<1>()));
    }
    return static_cast<int>(n) - static_cast<int>(out.size());
}

int RemoveDuplicatePointElements(ElementList& list)
{
    DuplicateEndSet duplicates;
    try {
        CollectDuplicateEndPoints(list, 3.0 * g_RunParameters.m_ElementalFuzz, duplicates);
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
