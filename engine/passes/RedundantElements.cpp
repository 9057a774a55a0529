/*
 * Finds curves that lie on an earlier curve by searching a grid of their middle points, then
 * comparing the ends of those that fall close together. Each curve has one item and one end list
 * under the same index, and the item's payload leads back to its list node. The search only sets
 * flags; the elements are destroyed in one sweep afterwards, as payloads are read through the
 * whole search.
 */
#include "engine/passes/RedundantElements.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/element/ElementQueries.h"
#include "engine/element/KlvElement.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace {

// The element of a middle point, and whether it repeats an earlier element.
typedef boost::tuple<ElementList::iterator, bool> MidPointPayload;

// Gives a reference into the item, so a flag set through it stays set. This cast throws on another
// payload type, so each item must carry a MidPointPayload.
MidPointPayload& PayloadOf(GridPoint& item) { return boost::any_cast<MidPointPayload&>(item.payload); }

// Whether `other`'s ends, the nearer to `ends`' start taken first, lie
// strictly within the tolerance of `ends`.
bool SameEnds(const CEndPoints& ends, CEndPoints other, double tolerance)
{
    if (ends.size() != 2 || other.size() != 2)
        return false;
    // For ends (0,0), (10,0) against (10,0), (0,0) the second is nearer the start, so they are
    // swapped and both distances become 0. `other` is a copy, so the stored ends keep their order.
    if (other[1].distanceTo(ends[0]) < other[0].distanceTo(ends[0]))
        std::swap(other[0], other[1]);
    // Being strict, a tolerance of 0 matches nothing, not even identical ends.
    return ends[0].distanceTo(other[0]) < tolerance && ends[1].distanceTo(other[1]) < tolerance;
}

// `ends` holds every item's element ends, read once, by item.
void FlagRepeats(GridPointVector& items, size_t visited, CPointGrid& grid, double tolerance,
                 const std::vector<CEndPoints>& ends, GridHitList& hits)
{
    GridPoint& item = items[visited];
    // Not even itself lies within any radius of a point that is not a number.
    if (!std::isfinite(item.x) || !std::isfinite(item.y))
        return;
    grid.Query(visited, tolerance, hits);
    const ElementList::iterator element = PayloadOf(item).get<0>();
    for (GridPoint* hit : hits) {
        MidPointPayload& payload = PayloadOf(*hit);
        // The query can return the visited item itself, which must not flag its own element.
        if (payload.get<0>() == element)
            continue;
        if (SameEnds(ends[visited], ends[static_cast<size_t>(hit - items.data())], tolerance))
            payload.get<1>() = true;
    }
}

void RemoveFlagged(ElementList& list, GridPointVector& items)
{
    for (GridPoint& item : items) {
        const MidPointPayload& payload = PayloadOf(item);
        if (payload.get<1>()) {
            delete *payload.get<0>();
            list.erase(payload.get<0>());
        }
    }
    // The payloads of removed elements now name erased nodes, so none may be read again.
    items.clear();
}

}  // namespace

int RemoveRedundantElements(ElementList& list, const double& tolerance)
{
    // Written as a negation so that a tolerance that is not a number is turned away too.
    if (!(tolerance >= 0.0))
        return 0;
    size_t curves = 0;
    for (const CKlvElement* element : list)
        curves += element->IsPoint() ? 0 : 1;
    if (curves == 0)
        return 0;
    const size_t before = list.size();

    GridPointVector items;
    items.reserve(curves);
    std::vector<CEndPoints> ends;
    ends.reserve(curves);
    for (auto e = list.begin(); e != list.end(); ++e) {
        if ((*e)->IsPoint())
            continue;
        const AcGePoint2d middle = GetMidPoint(**e);
        GridPoint item;
        item.x = middle.x;
        item.y = middle.y;
        item.payload = MidPointPayload(e, false);
        items.push_back(std::move(item));
        ends.emplace_back();
        (*e)->GetEndPoints(ends.back());
    }

    CPointGrid grid(items);
    grid.SetQueryPoints(&items);
    GridHitList hits;
    try {
        for (size_t i = 0; i < items.size(); ++i) {
            // A flagged element flags no others. For equal curves shifted to 0, 0.8 and 1.6 with
            // tolerance 1, the first flags the second, and the third stays.
            if (!PayloadOf(items[i]).get<1>())
                FlagRepeats(items, i, grid, tolerance, ends, hits);
            PollAbort();
        }
    } catch (const int&) {
        RemoveFlagged(list, items);
        throw;
    }
    RemoveFlagged(list, items);
    return static_cast<int>(before - list.size());
}
