#include <boost/geometry.hpp>
#include <deque>
#include <iterator>
#include <vector>

#include "frame/DebugTrace.h"
#include "engine/hull/HullOperations.h"
#include "engine/hull/HullPostProcessSteps.h"
#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace {

Box2d Widened(const Box2d& box, double by)
{
    const AcGePoint2d& low = box.min_corner();
    const AcGePoint2d& high = box.max_corner();
    return Box2d(AcGePoint2d(low.x - by, low.y - by), AcGePoint2d(high.x + by, high.y + by));
}

// A line from the point of `second` to the point of `first` where the two
// come closer than `reach`. Points closer than m_ElementalFuzz are one
// point already: no line there.
void LinkPair(const CKlvConvexHull& first, const CKlvConvexHull& second, double reach, ElementList& links)
{
    if (HullsTouch(first, second))
        return;
    std::deque<AcGePoint2d> link;
    if (FindNearestLink(first, second, link) != RESULT_OK || link.size() != 2)
        return;
    const double gap = link.front().distanceTo(link.back());
    if (gap < reach && !(gap < g_RunParameters.m_ElementalFuzz))
        links.push_back(CKlvElement::FromPoints({link.front(), link.back()}));
}

void LinkFirstEntry(CHullGroups& groups, double reach, ElementList& links)
{
    HullGroupTree& front = groups.m_Groups.front();
    const HullGroupEntry first = *front.begin();
    const CKlvConvexHull* own = &groups.HullOf(first);
    const Box2d window = Widened(first.first, reach);
    std::vector<HullGroupEntry> removal;
    std::vector<HullGroupEntry> candidates;
    for (const HullGroupTree& group : groups.m_Groups) {
        std::vector<HullGroupEntry> hits;
        group.query(boost::geometry::index::intersects(window), std::back_inserter(hits));
        for (const HullGroupEntry& hit : hits)
            (&groups.HullOf(hit) == own ? removal : candidates).push_back(hit);
    }
    for (const HullGroupEntry& candidate : candidates) {
        LinkPair(*own, groups.HullOf(candidate), reach, links);
        PollAbort();
    }
    if (removal.size() > 1)
        DebugTrace(L"\nErased Deque: <%d>", static_cast<int>(removal.size()));
    // A window that is not a number finds not even its own hull, which must
    // leave the tree all the same.
    if (removal.empty())
        removal.push_back(first);
    size_t removed = 0;
    for (const HullGroupEntry& entry : removal)
        removed += front.remove(entry);
    if (removed == 0)
        front.clear();
}

}  // namespace

void LinkNearbyHulls(CHullGroups& groups, ElementList& links)
{
    const double reach = g_RunParameters.m_MainFuzz + g_RunParameters.m_ElementalFuzz;
    while (!groups.m_Groups.empty()) {
        while (!groups.m_Groups.front().empty()) {
            LinkFirstEntry(groups, reach, links);
            PollAbort();
        }
        groups.m_Groups.pop_front();
    }
}
