#include "engine/loop/ArcJoints.h"

#include <algorithm>
#include <iterator>
#include <vector>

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

AcGePoint2d Leaves(const CKlvBoundaryNode& entry)
{
    const AcGePoint3d p = GetElementEndPoint(entry, static_cast<int16_t>(1 - entry.m_EndFlag));
    return AcGePoint2d(p.x, p.y);
}

AcGePoint2d Arrives(const CKlvBoundaryNode& entry)
{
    const AcGePoint3d p = GetElementEndPoint(entry, entry.m_EndFlag);
    return AcGePoint2d(p.x, p.y);
}

double DistanceToSegment(const AcGePoint2d& p, const AcGePoint2d& a, const AcGePoint2d& b)
{
    const AcGeVector2d ab = b - a;
    const double squared = ab.dotProduct(ab);
    const double t = squared > 0.0 ? std::max(0.0, std::min(1.0, (p - a).dotProduct(ab) / squared)) : 0.0;
    return p.distanceTo(a + ab * t);
}

// Lines join when they run one way and every corner the run would lose,
// `dropped` and where `nxt` leaves, stays within the main tolerance of the
// one line that replaces the run: a long wall's slight bend is kept.
bool Joins(const CKlvBoundaryNode& cur, const CKlvBoundaryNode& nxt, const AcGeTol& tol,
           const std::vector<AcGePoint2d>& dropped)
{
    const CKlvElement* a = cur.GetElement();
    const CKlvElement* b = nxt.GetElement();
    if (!a || !b)
        return false;
    if (a->IsLine() && b->IsLine()) {
        if (!WalkDirection(cur).isCodirectionalTo(WalkDirection(nxt), tol))
            return false;
        const AcGePoint2d from = Leaves(cur), to = Arrives(nxt);
        const double fuzz = g_RunParameters.m_MainFuzz;
        if (DistanceToSegment(Leaves(nxt), from, to) > fuzz)
            return false;
        for (const AcGePoint2d& corner : dropped)
            if (DistanceToSegment(corner, from, to) > fuzz)
                return false;
        return true;
    }
    if (a->IsArc() && b->IsArc()) {
        const AcGeCircArc2d* first = a->AsArc();
        const AcGeCircArc2d* second = b->AsArc();
        return first && second &&
               first->center().distanceTo(second->center()) < g_RunParameters.m_ElementalFuzz;
    }
    return false;
}

// Arcs of one circle that run all the way round to where they leave, with
// more of the loop beside them (circles in a row touching at one point),
// would give one vertex of no chord and a bulge of a full turn: they stay
// apart. A loop that is all one circle joins into that circle.
bool ClosesOnItself(const CKlvBoundaryNode& cur, const CKlvBoundaryNode& nxt, size_t loopSize)
{
    return loopSize > 2 && Leaves(cur).distanceTo(Arrives(nxt)) <= g_RunParameters.m_SubFuzz;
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
    std::vector<AcGePoint2d> dropped;
    while (cur != walk.end()) {
        if (Joins(cur->second, nxt->second, tol, dropped) && !ClosesOnItself(cur->second, nxt->second, walk.size())) {
            dropped.push_back(Leaves(nxt->second));
            merged.push_back(nxt->second.m_Element);
            nxt = wrap(walk.erase(nxt));
            if (nxt == cur)
                break;
        } else {
            ++cur;
            nxt = wrap(std::next(nxt));
            dropped.clear();
        }
        PollAbort();
    }
    return RESULT_OK;
}
