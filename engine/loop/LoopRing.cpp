#include "engine/loop/LoopRing.h"

#include <cmath>
#include <deque>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "engine/element/CurveDivision.h"
#include "engine/element/DivisionLimit.h"
#include "frame/DebugTrace.h"
#include "engine/element/KlvElement.h"
#include "engine/element/ParamIndex.h"
#include "engine/run/RunParameters.h"
#include "engine/element/Samplers.h"
#include "frame/Cancellation.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

namespace {

typedef LoopBimap::right_map::const_iterator EntryIter;

class RingPoints {
public:
    explicit RingPoints(LoopRingPoints& out) : m_Out(out) {}
    void Add(const AcGePoint2d& p) { m_Out.push_back(p); }
    void Add(const AcGePoint3d& p) { Add(AcGePoint2d(p.x, p.y)); }

private:
    LoopRingPoints& m_Out;
};

int16_t OtherEnd(const CKlvBoundaryNode& entry) { return static_cast<int16_t>(1 - entry.m_EndFlag); }

// The arc an entry stands for: when entries were merged away after it, the
// arc through its ends and the point where `runsTo` leaves, kept in `joined`,
// stands for the whole run.
const CKlvElement* DividedArc(const CKlvBoundaryNode& entry, const CKlvBoundaryNode* runsTo,
                              std::shared_ptr<CKlvElement>& joined)
{
    joined.reset();
    const CKlvElement* divided = entry.GetElement();
    if (runsTo) {
        joined.reset(CKlvElement::FromPoints3d({GetElementEndPoint(entry, OtherEnd(entry)),
                                                GetElementEndPoint(entry, entry.m_EndFlag),
                                                GetElementEndPoint(*runsTo, OtherEnd(*runsTo))}));
        // Three points on one line make no arc: the entry's own arc is used.
        if (joined && joined->IsArc() && joined->IsValid())
            divided = joined.get();
    }
    return divided;
}

// The arc that stands for an arc entry of the ring, and what holds it when
// it was made for the entry.
struct RingArc {
    std::shared_ptr<CKlvElement> joined;
    const CKlvElement* divided = nullptr;
};

// An arc entry from the end it leaves toward the end it arrives at, of the
// arcs along a ring of `ringLength`.
void AddArc(const CKlvBoundaryNode& entry, const CKlvElement& divided, double ringLength, RingPoints& ring,
            std::vector<double>& params, std::vector<AcGePoint2d>& points)
{
    const AcGePoint3d leaves = GetElementEndPoint(entry, OtherEnd(entry));
    double step = g_RunParameters.m_DivPolygonLength;
    if (divided.GetCurve())
        step = LimitRingArcStep(*divided.GetCurve(), divided.m_Length, ringLength, step);
    DivideElementToPoints(divided, step, params, points);
    if (points.size() < 2)
        return;
    const AcGePoint2d first = points.front();
    if (AcGePoint3d(first.x, first.y, 0.0).distanceTo(leaves) < g_RunParameters.m_SubFuzz) {
        for (auto p = points.begin(); p != std::prev(points.end()); ++p)
            ring.Add(*p);
    } else {
        for (auto p = points.rbegin(); p != std::prev(points.rend()); ++p)
            ring.Add(*p);
    }
}

void AddIndexPoints(const CKlvBoundaryNode& entry, RingPoints& ring)
{
    const CKlvElement& element = *entry.GetElement();
    std::deque<AcGePoint2d> samples;
    QueryElementIndex(element, samples);
    const size_t n = samples.size();
    if (n <= 1) {
        DebugTrace(L"\nPointDeque Size: %d, Type: %d", static_cast<int>(n), static_cast<int>(element.GetKind()));
        ShowErrorBox(L"Error 182-12");
        return;
    }
    const AcGePoint3d leaves = GetElementEndPoint(entry, OtherEnd(entry));
    const AcGePoint3d arrives = GetElementEndPoint(entry, entry.m_EndFlag);
    const double tolerance = g_RunParameters.m_SubFuzz;
    if (samples.front().distanceTo(AcGePoint2d(leaves.x, leaves.y)) < tolerance) {
        for (size_t i = 0; i + 1 < n; ++i)
            ring.Add(samples[i]);
    } else if (samples.front().distanceTo(AcGePoint2d(arrives.x, arrives.y)) < tolerance) {
        for (size_t i = n - 1; i >= 1; --i)
            ring.Add(samples[i]);
    } else {
        ShowErrorBox(L"Error 182-11");
    }
}

// The entry where a run of arcs merged away after `it` ends; null when none
// was. Merged entries leave gaps in the keys; after the last entry the run
// ends at the first, where the walk closes, unless both ends lie in one
// node: the ends a node holds lie up to twice the elemental tolerance apart.
const CKlvBoundaryNode* MergedRunEnd(const LoopBimap& loop, const EntryIter& it)
{
    const EntryIter next = std::next(it);
    if (next != loop.right.end())
        return next->first - it->first > 1.0f ? &next->second : nullptr;
    const CKlvBoundaryNode& first = loop.right.begin()->second;
    const AcGePoint3d arrives = GetElementEndPoint(it->second, it->second.m_EndFlag);
    const double reach = 2.0 * g_RunParameters.m_ElementalFuzz;
    return GetElementEndPoint(first, OtherEnd(first)).distanceTo(arrives) > reach ? &first : nullptr;
}

}  // namespace

int BuildLoopRing(LoopBimap& loop, LoopRingPoints& out)
{
    if (loop.size() <= 1) {
        if (loop.size() == 1) {
            const CKlvElement* element = loop.right.begin()->second.GetElement();
            if (element && element->IsArc())
                DivideCircleElement(*element, out);
        }
        return RESULT_OK;
    }
    RingPoints ring(out);
    // The arcs come first: each one's division takes its share of the whole.
    std::vector<RingArc> arcs;
    double ringLength = 0.0;
    for (EntryIter it = loop.right.begin(); it != loop.right.end(); ++it) {
        const CKlvElement* element = it->second.GetElement();
        if (!element || element->GetKind() != ELEMENT_ARC)
            continue;
        RingArc arc;
        arc.divided = DividedArc(it->second, MergedRunEnd(loop, it), arc.joined);
        if (std::isfinite(arc.divided->m_Length))
            ringLength += arc.divided->m_Length;
        arcs.push_back(std::move(arc));
        PollAbort();
    }
    auto nextArc = arcs.begin();
    std::vector<double> params;
    std::vector<AcGePoint2d> points;
    const EntryIter end = loop.right.end();
    for (EntryIter it = loop.right.begin(); it != end; ++it) {
        const CKlvBoundaryNode& entry = it->second;
        const CKlvElement* element = entry.GetElement();
        if (!element)
            continue;
        switch (element->GetKind()) {
        case ELEMENT_LINE:
            ring.Add(GetElementEndPoint(entry, OtherEnd(entry)));
            break;
        case ELEMENT_ARC:
            AddArc(entry, *(nextArc++)->divided, ringLength, ring, params, points);
            break;
        case ELEMENT_SPLINE:
        case ELEMENT_ELLIPTICAL_ARC:
            AddIndexPoints(entry, ring);
            break;
        default:
            break;
        }
        PollAbort();
    }
    return RESULT_OK;
}

int FillRingFromPoints(const LoopRingPoints& points, LoopRing& outerRing, const bool& forward)
{
    if (points.empty())
        return RESULT_OK;
    if (forward)
        outerRing.insert(outerRing.end(), points.begin(), points.end());
    else
        outerRing.insert(outerRing.end(), points.rbegin(), points.rend());
    outerRing.push_back(outerRing.front());
    return RESULT_OK;
}
