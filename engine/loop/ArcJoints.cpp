#include "engine/loop/ArcJoints.h"

#include <iterator>

#include "gearc2d.h"
#include "getol.h"
#include "gevec3d.h"
#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace {

typedef LoopBimap::right_map::iterator EntryIter;

// The direction of a line from the end it leaves toward the end it arrives at.
AcGeVector3d WalkDirection(const CKlvBoundaryNode& entry)
{
    return GetEndDirection(entry, static_cast<int16_t>(1 - entry.m_EndFlag));
}

bool Joins(const CKlvBoundaryNode& cur, const CKlvBoundaryNode& nxt, const AcGeTol& tol)
{
    const CKlvElement* a = cur.GetElement();
    const CKlvElement* b = nxt.GetElement();
    if (!a || !b)
        return false;
    if (a->IsLine() && b->IsLine())
        return WalkDirection(cur).isCodirectionalTo(WalkDirection(nxt), tol);
    if (a->IsArc() && b->IsArc()) {
        const AcGeCircArc2d* first = a->AsArc();
        const AcGeCircArc2d* second = b->AsArc();
        return first && second &&
               first->center().distanceTo(second->center()) < g_RunParameters.m_ElementalFuzz;
    }
    return false;
}

}  // namespace

int FindArcJoints(LoopBimap& loop, std::deque<ElementList::iterator>& merged)
{
    if (loop.size() <= 1)
        return RESULT_OK;
    const double fuzz = g_RunParameters.m_CappedAbsoluteFuzz;
    const AcGeTol tol(fuzz, fuzz);
    LoopBimap::right_map& walk = loop.right;
    const auto wrap = [&walk](EntryIter it) { return it == walk.end() ? walk.begin() : it; };
    EntryIter cur = walk.begin();
    EntryIter nxt = std::next(cur);
    while (cur != walk.end()) {
        if (Joins(cur->second, nxt->second, tol)) {
            merged.push_back(nxt->second.m_Element);
            nxt = wrap(walk.erase(nxt));
            if (nxt == cur)
                break;
        } else {
            ++cur;
            nxt = wrap(std::next(nxt));
        }
        PollAbort();
    }
    return RESULT_OK;
}
