// GCC takes the R-tree's removal buffers, filled before they are read, for
// uninitialised once removals are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "engine/passes/SnapAndSplit.h"

#include <boost/geometry.hpp>
#include <deque>
#include <iterator>
#include <list>
#include <vector>

#include "gecurv2d.h"
#include "gepnt2d.h"
#include "getol.h"
#include "engine/element/ClosestPointOnElement.h"
#include "engine/element/ElementGroup.h"
#include "engine/element/ElementListOps.h"
#include "engine/element/ElementQueries.h"
#include "engine/element/ElementSplit.h"
#include "engine/element/KlvElement.h"
#include "engine/common/NonFinite.h"
#include "engine/common/PointNear.h"
#include "engine/passes/RedundantElements.h"
#include "engine/run/RunParameters.h"
#include "engine/passes/SizeClassTrees.h"
#include "frame/Cancellation.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

namespace bgi = boost::geometry::index;

namespace {

// How far a query window reaches beyond what it is built around: a
// tolerance that is not a number, or below zero, reaches nowhere.
double WindowMargin()
{
    const double fuzz = g_RunParameters.m_MainFuzz;
    return fuzz >= 0.0 && !IsNonFinite(fuzz) ? fuzz : 0.0;
}

Box2d SquareAround(const AcGePoint2d& q, double half)
{
    return Box2d(AcGePoint2d(q.x - half, q.y - half), AcGePoint2d(q.x + half, q.y + half));
}

Box2d WidenedBox(const CKlvElement& element, double by)
{
    AcGePoint2d low, high;
    element.GetBox(low, high);
    return Box2d(AcGePoint2d(low.x - by, low.y - by), AcGePoint2d(high.x + by, high.y + by));
}

// Runs one phase of the search: a cancel goes on, any other code only ends
// the phase.
template <class Phase>
void RunPhase(Phase phase)
{
    try {
        phase();
    } catch (const int& code) {
        RethrowAbort(code);
    }
}

// Cuts the element where it comes strictly within m_MainFuzz of q.
void SnapOnto(CKlvElement& element, const AcGePoint2d& q)
{
    ClosestPointResult closest;
    GetClosestPointOnElement(element, closest, q);
    if (IsPointNear(closest.point, q, g_RunParameters.m_MainFuzz))
        GiveClosestParam(element, closest);
}

void SnapEndsOnto(const CKlvElement& from, CKlvElement& onto)
{
    std::deque<AcGePoint2d> ends;
    if (from.GetEndPoints(ends) != RESULT_OK)
        return;
    for (const AcGePoint2d& end : ends)
        SnapOnto(onto, end);
}

// The trees, their copies and the split points of one call.
class CrossingSearch {
public:
    explicit CrossingSearch(ElementList& list) : m_List(list) {}

    void Run(const ElementList& points)
    {
        if (BuildSizeClassTrees(m_List, m_Trees, m_Traits) != RESULT_OK)
            return;
        RunPhase([&] { SnapPoints(points); });
        RunPhase([&] { SnapPairs(); });
        MergeNearPointSets(m_SplitPoints);
        RunPhase([&] { SnapPassingElements(); });
    }

private:
    // The elements of the classes [first, end) whose segments meet the
    // window, each once, by id.
    void Collect(size_t first, size_t end, const Box2d& window, ElementGroup& candidates) const
    {
        m_Trees.Collect(first, end, window, m_Traits, candidates);
    }

    // Phase A: elements that pass by a point element are cut there; the
    // point elements themselves stay as they are.
    void SnapPoints(const ElementList& points)
    {
        for (const CKlvElement* point : points) {
            if (point && point->GetPointPtr() && !IsNonFiniteXY(*point->GetPointPtr())) {
                const AcGePoint2d q = *point->GetPointPtr();
                ElementGroup candidates;
                Collect(0, m_Trees.size(), SquareAround(q, WindowMargin()), candidates);
                for (const ElementList::iterator& element : candidates)
                    SnapOnto(**element, q);
            }
            PollAbort();
        }
    }

    // Phase B: every pair is met once, by the member of the smaller class or,
    // in one class, by the one taken first; an element whose pairs are done
    // is passed over by the later windows. Which one of a class is taken
    // next decides the order of the crossings and so which of two near ones
    // survives the merging: a tree of the class's segments, from which each
    // element taken is removed, keeps that order.
    void SnapPairs()
    {
        m_Done.assign(m_Traits.size(), 0);
        for (size_t c = 0; c < m_Trees.size(); ++c) {
            m_SearchedClasses = c + 1;
            SegmentTree front = m_Trees.SegmentsOf(m_Trees.m_Classes[c]);
            while (!front.empty()) {
                MeetPartnersOfFirst(c, front);
                PollAbort();
            }
            PollAbort();
        }
    }

    void MeetPartnersOfFirst(size_t frontClass, SegmentTree& front)
    {
        const SegmentEntry first = *front.begin();
        const size_t xTrait = first.second;
        const ElementList::iterator x = m_Traits[xTrait].first;
        const Box2d window = WidenedBox(**x, WindowMargin());
        std::vector<SegmentEntry>& own = m_Own;
        own.clear();
        front.query(bgi::intersects(window) &&
                        bgi::satisfies([xTrait](const SegmentEntry& entry) { return entry.second == xTrait; }),
                    std::back_inserter(own));
        if (own.empty()) {
            // Only degenerate coordinates get here; the entry goes, so that
            // the search moves on.
            ShowErrorBox(L"Critical Error #3367");
            front.remove(first);
            return;
        }
        m_Met.clear();
        for (size_t c = frontClass; c < m_Trees.size(); ++c)
            m_Trees.Meeting(m_Trees.m_Classes[c], window, m_Met);
        ElementGroup candidates;
        for (size_t trait : m_Met)
            if (trait != xTrait && !m_Done[trait])
                candidates.insert(m_Traits[trait].first);
        for (const ElementList::iterator& y : candidates)
            MeetPair(x, y);
        front.remove(own.begin(), own.end());
        // Whatever the window missed of the element must not bring it back.
        if (front.count(first) > 0)
            front.remove(first);
        m_Done[xTrait] = 1;
    }

    void MeetPair(const ElementList::iterator& x, const ElementList::iterator& y)
    {
        CKlvElement& a = **x;
        CKlvElement& b = **y;
        std::list<double> paramsA, paramsB;
        const bool crossed = IntersectElements(a, b, paramsA, paramsB);
        if (crossed && paramsA.size() == paramsB.size()) {
            // Crossings at an end are the end snapping's.
            for (auto ta = paramsA.begin(), tb = paramsB.begin(); ta != paramsA.end(); ++ta, ++tb) {
                if (IsNonFinite(*ta) || IsNonFinite(*tb) || !a.IsInteriorParam(*ta) || !b.IsInteriorParam(*tb))
                    continue;
                AddSplitParam(a, *ta);
                AddSplitParam(b, *tb);
                const AcGePoint2d at = a.GetPointAtParam(*ta);
                GridPoint item;
                item.x = at.x;
                item.y = at.y;
                item.payload = SplitPointElements{x, y};
                m_SplitPoints.push_back(item);
            }
        }
        if (!crossed && (a.IsClosed() || b.IsClosed()) && a.GetCurve() && b.GetCurve())
            MeetNearClosed(a, b);
        if (!a.IsClosed())
            SnapEndsOnto(a, b);
        if (!b.IsClosed())
            SnapEndsOnto(b, a);
    }

    // A closed element that only comes near the other is cut at the closest
    // points of the two, the tolerance itself included.
    static void MeetNearClosed(CKlvElement& a, CKlvElement& b)
    {
        AcGePoint2d onB = AcGePoint2d::kOrigin;
        const AcGePoint2d onA = a.GetCurve()->closestPointTo(*b.GetCurve(), onB, AcGeContext::gTol);
        if (!(onA.distanceTo(onB) <= g_RunParameters.m_MainFuzz))
            return;
        double t = 0.0;
        if (a.GetParamAtPoint(onA, t))
            AddSplitParam(a, t);
        if (b.GetParamAtPoint(onB, t))
            AddSplitParam(b, t);
    }

    // Phase C: an element that passes strictly within m_MainFuzz of a
    // crossing of others is cut there too.
    void SnapPassingElements()
    {
        for (const GridPoint& item : m_SplitPoints) {
            const SplitPointElements* crossing = boost::any_cast<SplitPointElements>(&item.payload);
            const AcGePoint2d q(item.x, item.y);
            if (crossing && !crossing->empty() && !IsNonFiniteXY(q)) {
                ElementGroup candidates;
                Collect(0, m_SearchedClasses, SquareAround(q, WindowMargin()), candidates);
                for (const ElementList::iterator& element : candidates)
                    if (crossing->count(element) == 0)
                        SnapOnto(**element, q);
            }
            PollAbort();
        }
    }

    ElementList& m_List;
    MainTreeList m_Trees;
    // The classes phase B got to: those a crossing can have come from.
    size_t m_SearchedClasses = 0;
    // By trait: the elements whose pairs phase B has met.
    std::vector<char> m_Done;
    // Reused by every element phase B takes.
    std::vector<SegmentEntry> m_Own;
    std::vector<size_t> m_Met;
    TraitsDeque m_Traits;
    GridPointVector m_SplitPoints;
};

// Replaces every element that has stored parameters by its pieces, appended
// to `pieces`; an element whose split fails stays where it is.
void CutAtStoredParams(ElementList& list, ElementList& pieces)
{
    for (auto e = list.begin(); e != list.end();) {
        const auto next = std::next(e);
        if (*e && SplitElementAtStoredParams(**e, pieces) == RESULT_OK) {
            delete *e;
            list.erase(e);
        }
        e = next;
        PollAbort();
    }
}

void ForgetSplitParams(ElementList& list)
{
    for (CKlvElement* element : list)
        if (element)
            element->m_SplitParams.clear();
}

}  // namespace

int SnapAndSplitElements(ElementList& list)
{
    ElementList points;
    MoveElementsOfKind(list, ELEMENT_POINT, points);
    if (list.empty()) {
        list.splice(list.end(), points);
        return RESULT_FAIL;
    }
    ElementList pieces;
    try {
        CrossingSearch(list).Run(points);
        CutAtStoredParams(list, pieces);
        if (!pieces.empty())
            RemoveInvalidElements(pieces);
    } catch (const int& code) {
        ForgetSplitParams(list);
        RethrowAbort(code, [&] {
            ClearElementList(pieces);
            ClearElementList(points);
        });
        // Not thrown by the search itself: the list stays whole and the
        // pass decides.
        list.splice(list.end(), pieces);
        list.splice(list.end(), points);
        throw;
    }
    list.splice(list.end(), pieces);
    list.splice(list.end(), points);
    return RESULT_OK;
}
