// GCC takes the R-tree's removal buffers, filled before they are read, for
// uninitialised once removals are inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "engine/passes/SnapAndSplit.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <cmath>
#include <iterator>
#include <list>
#include <utility>
#include <vector>

#include "gearc2d.h"
#include "gecurv2d.h"
#include "geintrvl.h"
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
#include "engine/passes/CrossingPoints.h"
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

// Whether q lies so far outside the box of a line that no point of the line
// comes within m_MainFuzz of it: twice the tolerance, and a margin for the
// rounding of the closest point, leave no doubt. Only a line's box is its
// curve's exact envelope.
bool IsFarFromLine(const CKlvElement& line, const AcGePoint2d& q)
{
    const double fuzz = g_RunParameters.m_MainFuzz;
    if (!line.IsLine() || !(fuzz >= 0.0) || IsNonFinite(fuzz) || IsNonFiniteXY(q))
        return false;
    AcGePoint2d low, high;
    line.GetBox(low, high);
    const double scale = std::fabs(low.x) + std::fabs(low.y) + std::fabs(high.x) + std::fabs(high.y) +
                         std::fabs(q.x) + std::fabs(q.y);
    const double reach = 2.0 * fuzz + 1e-9 * scale;
    return q.x < low.x - reach || q.x > high.x + reach || q.y < low.y - reach || q.y > high.y + reach;
}

// The end points of an element, or none when it gives no ends.
CEndPoints EndsOf(const CKlvElement& element)
{
    CEndPoints ends;
    if (element.GetEndPoints(ends) != RESULT_OK)
        ends.clear();
    return ends;
}

void SnapEndsOnto(const CEndPoints& ends, CKlvElement& onto)
{
    for (const AcGePoint2d& end : ends)
        if (!IsFarFromLine(onto, end))
            SnapOnto(onto, end);
}

// Elements met by a query, each once, in ascending id: sorting the hits
// costs less than a set when a window meets many elements.
typedef std::vector<ElementList::iterator> CandidateList;

// Sorts by keys read once, not looked up behind the positions per compare,
// and keeps one item per key: equal keys are one element.
template <class Item, class Key>
void SortUniqueBy(std::vector<Item>& items, Key key)
{
    std::vector<std::pair<int32_t, Item>> keyed;
    keyed.reserve(items.size());
    for (const Item& item : items)
        keyed.emplace_back(key(item), item);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    items.clear();
    for (size_t i = 0; i < keyed.size(); ++i)
        if (i == 0 || keyed[i - 1].first != keyed[i].first)
            items.push_back(keyed[i].second);
}

void SortCandidates(CandidateList& candidates)
{
    SortUniqueBy(candidates, [](const ElementList::iterator& c) { return (*c)->GetId(); });
}

// The trees, their copies and the split points of one call.
class CrossingSearch {
public:
    explicit CrossingSearch(ElementList& list) : m_List(list) {}

    void Run(const ElementList& points)
    {
        if (BuildSizeClassTrees(m_List, m_Trees, m_Traits) != RESULT_OK)
            return;
        m_Met.resize(m_Traits.size());
        RunPhase([&] { SnapPoints(points); });
        RunPhase([&] { SnapPairs(); });
        // Bringing the points back from the merge's grid moves them as it
        // always has; the merge itself finds nothing left to join.
        MergeNearPointSets(m_Crossings.Items());
        RunPhase([&] { SnapPassingElements(); });
        CutTouchedAcross();
    }

private:
    // The elements of the classes [first, end) whose segments meet the
    // window, each once, by id.
    void Collect(size_t first, size_t end, const Box2d& window, CandidateList& candidates) const
    {
        std::vector<size_t> met;
        for (size_t c = first; c < end && c < m_Trees.size(); ++c)
            m_Trees.Meeting(m_Trees.m_Classes[c], window, met);
        for (size_t trait : met)
            candidates.push_back(m_Traits[trait].first);
        SortCandidates(candidates);
    }

    // Phase A: elements that pass by a point element are cut there; the
    // point elements themselves stay as they are.
    void SnapPoints(const ElementList& points)
    {
        for (const CKlvElement* point : points) {
            if (point && point->GetPointPtr() && !IsNonFiniteXY(*point->GetPointPtr())) {
                const AcGePoint2d q = *point->GetPointPtr();
                CandidateList candidates;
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

    // What the pair search asks of an element with every partner, asked once:
    // its ends and closure do not change while the pairs are met.
    struct MetElement {
        bool known = false;
        bool closed = false;
        CEndPoints ends;
        // The last crossing of a crowd of elements it takes part in.
        size_t crowd = kNoCrowd;
    };
    static constexpr size_t kNoCrowd = static_cast<size_t>(-1);
    // So many elements crossing at one place are a crowd: beyond what any
    // ordinary drawing makes meet at one point.
    static constexpr size_t kCrowd = 64;

    const MetElement& Met(size_t trait)
    {
        MetElement& met = m_Met[trait];
        if (!met.known) {
            const CKlvElement& element = **m_Traits[trait].first;
            met.closed = element.IsClosed();
            met.ends = EndsOf(element);
            met.known = true;
        }
        return met;
    }

    void MeetPartnersOfFirst(size_t frontClass, SegmentTree& front)
    {
        const SegmentEntry first = *front.begin();
        const size_t xTrait = first.second;
        const ElementList::iterator x = m_Traits[xTrait].first;
        const Box2d window = WidenedBox(**x, WindowMargin());
        std::vector<SegmentEntry>& own = m_Own;
        own.clear();
        // An element of one segment (a line) has that entry alone in the
        // tree: the query would find just the first one.
        const bool single = m_Trees.m_Chords.Count(xTrait) == 1;
        if (single && boost::geometry::intersects(first.first, window))
            own.push_back(first);
        else
            // Nodes are pruned by the window alone; an entry of another
            // element is passed over before its segment is tested.
            front.query(bgi::satisfies([xTrait](const SegmentEntry& entry) { return entry.second == xTrait; }) &&
                            bgi::intersects(window),
                        std::back_inserter(own));
        if (own.empty()) {
            // Only degenerate coordinates get here; the entry goes, so that
            // the search moves on.
            ShowErrorBox(L"Critical Error #3367");
            front.remove(first);
            return;
        }
        m_Meeting.clear();
        for (size_t c = frontClass; c < m_Trees.size(); ++c)
            m_Trees.Meeting(m_Trees.m_Classes[c], window, m_Meeting);
        // Partners by their traits, one trait per element, in ascending id.
        std::vector<size_t>& partners = m_Partners;
        partners.clear();
        for (size_t trait : m_Meeting)
            if (trait != xTrait && !m_Done[trait])
                partners.push_back(trait);
        SortUniqueBy(partners, [this](size_t trait) { return (*m_Traits[trait].first)->GetId(); });
        for (size_t y : partners)
            MeetPair(xTrait, y);
        const size_t removed = front.remove(own.begin(), own.end());
        // Whatever the window missed of the element must not bring it back.
        // The window meets every copy of the first entry or none: with one
        // among those found and all of them removed, none is left.
        const bool firstFound =
            std::any_of(own.begin(), own.end(), [&first](const SegmentEntry& e) { return SegmentEntryEqual()(e, first); });
        if (!(removed == own.size() && firstFound) && front.count(first) > 0)
            front.remove(first);
        m_Done[xTrait] = 1;
    }

    void MeetPair(size_t xTrait, size_t yTrait)
    {
        const ElementList::iterator& x = m_Traits[xTrait].first;
        const ElementList::iterator& y = m_Traits[yTrait].first;
        CKlvElement& a = **x;
        CKlvElement& b = **y;
        const MetElement& metA = Met(xTrait);
        const MetElement& metB = Met(yTrait);
        if (metA.crowd != kNoCrowd && metA.crowd == metB.crowd && a.IsLine() && b.IsLine()) {
            // Two lines that both cross a crowd of others at one place meet
            // there too: both are cut there already.
            SnapEndsOnto(metA.ends, b);
            SnapEndsOnto(metB.ends, a);
            return;
        }
        std::vector<double>& paramsA = m_ParamsA;
        std::vector<double>& paramsB = m_ParamsB;
        paramsA.clear();
        paramsB.clear();
        const bool crossed = IntersectElements(a, b, paramsA, paramsB);
        size_t met = 0;
        if (crossed && paramsA.size() == paramsB.size()) {
            // Crossings at an end are the end snapping's.
            for (auto ta = paramsA.begin(), tb = paramsB.begin(); ta != paramsA.end(); ++ta, ++tb) {
                if (IsNonFinite(*ta) || IsNonFinite(*tb) || !a.IsInteriorParam(*ta, metA.closed) ||
                    !b.IsInteriorParam(*tb, metB.closed))
                    continue;
                AddSplitParam(a, *ta);
                AddSplitParam(b, *tb);
                const AcGePoint2d at = a.GetPointAtParam(*ta);
                const size_t item = m_Crossings.Add(at.x, at.y, x, y);
                if (m_Crossings.Members(item) >= kCrowd) {
                    m_Met[xTrait].crowd = item;
                    m_Met[yTrait].crowd = item;
                }
                ++met;
            }
        }
        if (!crossed && (metA.closed || metB.closed) && a.GetCurve() && b.GetCurve())
            met = MeetNearClosed(a, b) ? 1 : 0;
        if (met == 1 && AreTouchingCircles(a, b)) {
            m_TouchedClosed.push_back(x);
            m_TouchedClosed.push_back(y);
        }
        if (!metA.closed)
            SnapEndsOnto(metA.ends, b);
        if (!metB.closed)
            SnapEndsOnto(metB.ends, a);
    }

    // A closed element that only comes near the other is cut at the closest
    // points of the two, the tolerance itself included; whether it was.
    static bool MeetNearClosed(CKlvElement& a, CKlvElement& b)
    {
        AcGePoint2d onB = AcGePoint2d::kOrigin;
        const AcGePoint2d onA = a.GetCurve()->closestPointTo(*b.GetCurve(), onB, AcGeContext::gTol);
        if (!(onA.distanceTo(onB) <= g_RunParameters.m_MainFuzz))
            return false;
        double t = 0.0;
        if (a.GetParamAtPoint(onA, t))
            AddSplitParam(a, t);
        if (b.GetParamAtPoint(onB, t))
            AddSplitParam(b, t);
        return true;
    }

    // Two circles about different centres that met at one point touch there;
    // one circle drawn twice meets itself everywhere.
    static bool AreTouchingCircles(const CKlvElement& a, const CKlvElement& b)
    {
        const AcGeCircArc2d* first = a.IsCircle() ? a.AsCircle() : nullptr;
        const AcGeCircArc2d* second = b.IsCircle() ? b.AsCircle() : nullptr;
        return first && second && first->center().distanceTo(second->center()) > g_RunParameters.m_ElementalFuzz;
    }

    // A circle cut at one point only stays whole, a boundary of its own. One
    // that touches another circle there (circles in a row) is cut across
    // from that point as well, so that both become arcs that meet at the
    // touching point and the outline runs round them together, as round two
    // squares that share a corner.
    void CutTouchedAcross()
    {
        for (const ElementList::iterator& e : m_TouchedClosed) {
            CKlvElement& element = **e;
            const AcGeCurve2d* curve = element.GetCurve();
            if (!curve || element.m_SplitParams.size() != 1)
                continue;
            AcGeInterval interval(1e-12);
            curve->getInterval(interval);
            const double lower = interval.lowerBound(), upper = interval.upperBound();
            double across = *element.m_SplitParams.begin() + 0.5 * (upper - lower);
            if (across > upper)
                across -= upper - lower;
            AddSplitParam(element, across);
        }
    }

    // Phase C: an element that passes strictly within m_MainFuzz of a
    // crossing of others is cut there too.
    void SnapPassingElements()
    {
        for (const GridPoint& item : m_Crossings.Items()) {
            const SplitPointElements* crossing = boost::any_cast<SplitPointElements>(&item.payload);
            const AcGePoint2d q(item.x, item.y);
            if (crossing && !crossing->empty() && !IsNonFiniteXY(q)) {
                CandidateList candidates;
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
    std::vector<size_t> m_Meeting, m_Partners;
    // Reused by every pair.
    std::vector<double> m_ParamsA, m_ParamsB;
    TraitsDeque m_Traits;
    std::vector<MetElement> m_Met;
    // Circles that touched another circle at a single point.
    std::vector<ElementList::iterator> m_TouchedClosed;
    CCrossingPoints m_Crossings;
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
