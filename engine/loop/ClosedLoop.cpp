#include "engine/loop/ClosedLoop.h"

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/algorithms/expand.hpp>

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

}  // namespace

CKlvClosedLoop CKlvClosedLoop::FromTracedLoop(LoopBimap& loop)
{
    CKlvClosedLoop record;
    if (loop.size() < 2) {
        ShowErrorBox(L"Error 222-13");
        return record;
    }
    record.m_Entries.swap(loop);
    LoopPointMap points;
    BuildLoopRing(record.m_Entries, points);
    // The walk runs clockwise around an outer outline: reversed, the ring
    // runs counter-clockwise.
    FillRingFromPointMap(points, record.m_Polygon.outer(), false);
    if (g_pSettings && g_pSettings->m_optimize_boundary > 0)
        FindArcJoints(record.m_Entries, record.m_MergedElements);
    record.MeasureTracedPolygon();
    return record;
}

void CKlvClosedLoop::MeasureTracedPolygon()
{
    m_Area = bg::area(m_Polygon);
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
        LoopPointMap points;
        DivideCircleElement(element, points);
        if (points.empty())
            DebugTrace(L"\nCritical Error TmpPointMap!");
        FillRingFromPointMap(points, record.m_Polygon.outer(), true);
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
    bg::correct(record.m_Polygon);
    record.m_Area = bg::area(record.m_Polygon);
    record.m_InnerPoint = LoopCentroid(record.m_Polygon, record.m_InnerPoint);
    record.m_Envelope = ElementBox(element);
    return record;
}
