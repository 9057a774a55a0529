/*
 * Two searches over nearby points share one grid walk: one flags curve and point ends that repeat
 * another, the other gathers the elements of neighbouring split points into one set. Item order
 * decides who wins, because an item that was flagged or emptied no longer acts as a seed when its
 * turn comes. The visits change payloads only; the vector must not grow meanwhile, since the hits
 * point into it.
 */
#include <cmath>

#include "frame/DebugTrace.h"
#include "engine/element/KlvElement.h"
#include "engine/passes/RedundantElements.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace {

bool IsFinitePoint(const GridPoint& item) { return std::isfinite(item.x) && std::isfinite(item.y); }

// Builds a grid over the items, visits each with `visit(index, grid, hits)`
// (one hit list for all the visits) and moves the items back into drawing
// coordinates. On a cancel the items are emptied, payloads and all.
template <class Visit>
void VisitInGrid(GridPointVector& items, Visit visit)
{
    CPointGrid grid(items);
    grid.SetQueryPoints(&items);
    GridHitList hits;
    try {
        for (size_t i = 0; i < items.size(); ++i) {
            // A point that is not a number finds nothing, not even itself.
            if (IsFinitePoint(items[i]))
                visit(i, grid, hits);
            PollAbort();
        }
    } catch (const int&) {
        // Emptied, the items cannot be mistaken for points in drawing coordinates, which are
        // restored only after a complete walk.
        items.clear();
        throw;
    }
    CPointGrid::ToWorld(items, grid.m_BasePoint);
}

void FlagRepeatedEnds(GridPointVector& items, size_t visited, CPointGrid& grid, GridHitList& hits)
{
    // The pointer form of the cast gives null for an empty or different payload, so such an item
    // is passed over without a throw.
    const EndPointPayload* end = boost::any_cast<EndPointPayload>(&items[visited].payload);
    if (!end || end->get<0>())
        return;
    const GridPoint& point = items[visited];
    const ElementList::iterator element = end->get<1>();
    const bool pointElement = (*element)->IsPoint();
    // The search uses the wider reach for every kind; two curve ends must also pass the stricter
    // test below. With m_ElementalFuzz 0.1 and m_SubFuzz 0.01, a point element 0.05 from a curve's
    // end is flagged, but another curve's end there is not.
    grid.Query(visited, g_RunParameters.m_ElementalFuzz, hits);
    for (GridPoint* hit : hits) {
        if (hit->payload.empty()) {
            DebugTrace(L"\nError 12-12");
            continue;
        }
        EndPointPayload* other = boost::any_cast<EndPointPayload>(&hit->payload);
        if (!other) {
            DebugTrace(L"\nError 12-11");
            continue;
        }
        // Both ends of a curve carry the same iterator, so a very short curve does not flag its
        // own other end, nor an end itself.
        if (other->get<1>() == element)
            continue;
        const CKlvElement& otherElement = **other->get<1>();
        if (pointElement) {
            // A point element repeats only other points; a curve's end next
            // to it stays a seed.
            if (otherElement.IsPoint())
                other->get<0>() = true;
            else if (!other->get<0>())
                DebugTrace(L"\n---Type: %d ", static_cast<int>(otherElement.GetKind()));
        } else if (otherElement.IsPoint()) {
            other->get<0>() = true;
        } else if (AcGePoint2d(point.x, point.y).distanceTo(AcGePoint2d(hit->x, hit->y)) <
                   g_RunParameters.m_SubFuzz) {
            other->get<0>() = true;
        }
    }
}

void MergeSetsNear(GridPointVector& items, size_t visited, CPointGrid& grid, GridHitList& hits)
{
    // An earlier seed has already taken this point's elements.
    if (items[visited].payload.empty())
        return;
    grid.Query(visited, g_RunParameters.m_ElementalFuzz, hits);
    // The point finds itself, so a single hit means there is no neighbour and its set stays as it
    // is.
    if (hits.size() < 2)
        return;
    SplitPointElements merged;
    for (GridPoint* hit : hits) {
        if (const SplitPointElements* elements = boost::any_cast<SplitPointElements>(&hit->payload)) {
            merged.insert(elements->begin(), elements->end());
            // The visited point is among the hits and is emptied here too, so the merged set can
            // be stored only after the loop. With {A} at the seed and {B} beside it, the seed ends
            // with A and B and the neighbour with nothing.
            hit->payload = boost::any();
        }
    }
    items[visited].payload = merged;
}

}  // namespace

int AlignAndCountRedundant(GridPointVector& items)
{
    // A lone point has no neighbour, and as no grid is built its coordinates need no moving back.
    if (items.size() < 2)
        return RESULT_OK;
    VisitInGrid(items,
                [&items](size_t i, CPointGrid& grid, GridHitList& hits) { FlagRepeatedEnds(items, i, grid, hits); });
    return RESULT_OK;
}

int MergeNearPointSets(GridPointVector& items)
{
    if (items.size() < 2)
        return RESULT_OK;
    VisitInGrid(items,
                [&items](size_t i, CPointGrid& grid, GridHitList& hits) { MergeSetsNear(items, i, grid, hits); });
    return RESULT_OK;
}
