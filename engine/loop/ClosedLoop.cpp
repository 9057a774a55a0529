/*
 * Builds boundary records along two paths. Traced loops and closed chains become ordered entries,
 * from which the ring is built and then measured; a closed element is sampled instead, with a
 * circle's area and centre taken from its exact geometry. FromClosedChain reads the walk's
 * direction from the sign of the area and walks again the other way when it is negative. Records
 * refer to elements by pointer or list iterator, so the elements must outlive them.
 */
#include "engine/loop/ClosedLoop.h"

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/algorithms/expand.hpp>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "gearc2d.h"
#include "gepnt2d.h"
#include "engine/loop/ArcJoints.h"
#include "frame/DebugTrace.h"
#include "engine/element/KlvElement.h"
#include "engine/loop/LoopInnerPoint.h"
#include "engine/loop/LoopRing.h"
#include "engine/element/ParamIndex.h"
#include "engine/element/Samplers.h"
#include "frame/ErrorBox.h"
#include "frame/SettingsData.h"

namespace bg = boost::geometry;

namespace {

const double kPi = 3.141592653589793;

Box2d ElementBox(const CKlvElement& element)
{
    AcGePoint2d low;
    AcGePoint2d high;
    element.GetBox(low, high);
    return Box2d(low, high);
}

// The envelope of the outer ring, or of the inner rings when it is empty;
// no point at all leaves `box` as it is.
void RingEnvelope(const LoopPolygon& polygon, Box2d& box)
{
    if (!polygon.outer().empty()) {
        bg::envelope(polygon.outer(), box);
        return;
    }
    // The first non-empty ring overwrites the box and later ones widen it; expanding from the
    // start would pull in whatever the box held before, such as the zero default of m_Envelope.
    bool any = false;
    for (const LoopRing& inner : polygon.inners()) {
        if (inner.empty())
            continue;
        if (!any)
            bg::envelope(inner, box);
        else
            bg::expand(box, bg::return_envelope<Box2d>(inner));
        any = true;
    }
}

// Each element with the end the walk arrives at: 1 for its end point, 0 for its start point.
typedef std::vector<std::pair<ElementList::iterator, int16_t>> ChainWalk;

// The chain walked from `start`, each element from its end nearer to where
// the one before arrived: an arc always runs counter-clockwise.
ChainWalk WalkChain(ElementList& chain, const AcGePoint2d& start)
{
    ChainWalk walk;
    AcGePoint2d at = start;
    for (auto e = chain.begin(); e != chain.end(); ++e) {
        const CKlvElement& element = **e;
        // Standing at (0,0), an element from (5,0) to (0,0) is 5 away by its start and 0 by its
        // end, so it is walked backward and the walk goes on from (5,0). A tie counts as forward.
        const bool forward = element.GetStartPoint().distanceTo(at) <= element.GetEndPoint().distanceTo(at);
        walk.emplace_back(e, static_cast<int16_t>(forward ? 1 : 0));
        at = forward ? element.GetEndPoint() : element.GetStartPoint();
    }
    return walk;
}

LoopBimap WalkEntries(const ChainWalk& walk)
{
    LoopBimap loop;
    float key = 0.0f;
    // The rising key is what keeps the walk's order in the map; the joint search steps through the
    // loop by it.
    for (const auto& step : walk)
        loop.insert(LoopBimap::value_type(CKlvBoundaryNode(-1, step.first, step.second, boost::any()), key++));
    return loop;
}

}  // namespace

CKlvClosedLoop CKlvClosedLoop::FromClosedChain(ElementList& chain, const AcGePoint2d& start)
{
    if (chain.size() < 2)
        return CKlvClosedLoop();
    ChainWalk walk = WalkChain(chain, start);
    LoopBimap loop = WalkEntries(walk);
    CKlvClosedLoop record = FromTracedLoop(loop);
    if (record.m_Area >= 0.0)
        return record;
    // Walked counter-clockwise: the other way round is the outline.
    std::reverse(walk.begin(), walk.end());
    // Reversing the order alone is not enough: each element is now left where it was arrived at,
    // so its flag flips too.
    for (auto& step : walk)
        step.second = static_cast<int16_t>(1 - step.second);
    // The first loop's entries went into the discarded record, where joints may already have been
    // erased, so the loop is rebuilt from the walk.
    loop = WalkEntries(walk);
    return FromTracedLoop(loop);
}

CKlvClosedLoop CKlvClosedLoop::FromTracedLoop(LoopBimap& loop)
{
    CKlvClosedLoop record;
    if (loop.size() < 2) {
        ShowErrorBox(L"Error 222-13");
        return record;
    }
    record.m_Entries.swap(loop);
    LoopRingPoints points;
    BuildLoopRing(record.m_Entries, points);
    // The walk runs clockwise around an outer outline: reversed, the ring
    // runs counter-clockwise.
    FillRingFromPoints(points, record.m_Polygon.outer(), false);
    // Runs after the ring is built, so joining entries changes m_Entries but not the outline or
    // the area measured from it. Without settings nothing is joined.
    if (g_pSettings && g_pSettings->m_optimize_boundary > 0)
        FindArcJoints(record.m_Entries, record.m_MergedElements);
    record.MeasureTracedPolygon();
    return record;
}

void CKlvClosedLoop::MeasureTracedPolygon()
{
    m_Area = bg::area(m_Polygon);
    // The envelope has to be ready before the inner point, which is searched with it.
    RingEnvelope(m_Polygon, m_Envelope);
    m_InnerPoint = LoopInnerPoint(m_Polygon, m_Envelope, m_InnerPoint);
}

CKlvClosedLoop CKlvClosedLoop::FromClosedElement(CKlvElement& element)
{
    CKlvClosedLoop record;
    if (!element.IsClosed())
        return record;
    record.m_SourceElement = &element;
    // A closed arc is the whole circle it lies on.
    const AcGeCircArc2d* circle = element.IsCircle() ? element.AsCircle() : element.IsArc() ? element.AsArc() : nullptr;
    if (circle) {
        LoopRingPoints points;
        DivideCircleElement(element, points);
        if (points.empty())
            DebugTrace(L"\nCritical Error TmpPointMap!");
        FillRingFromPoints(points, record.m_Polygon.outer(), true);
        // Taken from the radius, since the ring of chords only approximates the circle.
        record.m_Area = kPi * circle->radius() * circle->radius();
        record.m_InnerPoint = circle->center();
        record.m_Envelope = ElementBox(element);
        return record;
    }
    std::deque<AcGePoint2d> samples;
    QueryElementIndex(element, samples);
    if (samples.empty()) {
        DebugTrace(L"Type: %d", static_cast<int>(element.GetKind()));
        ShowErrorBox(L"Critical Error 222-13.2");
        return record;
    }
    record.m_Polygon.outer().assign(samples.begin(), samples.end());
    // Closes the ring and reverses it if it runs the wrong way, so that the area below does not
    // depend on the direction of the samples.
    bg::correct(record.m_Polygon);
    record.m_Area = bg::area(record.m_Polygon);
    record.m_InnerPoint = LoopCentroid(record.m_Polygon, record.m_InnerPoint);
    record.m_Envelope = ElementBox(element);
    return record;
}
