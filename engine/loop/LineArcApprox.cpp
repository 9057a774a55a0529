#include "engine/loop/LineArcApprox.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "gecurv2d.h"
#include "gelnsg2d.h"
#include "gepnt2d.h"
#include "getol.h"
#include "gevec2d.h"
#include "engine/element/CurveDivision.h"
#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace {

// An element of no extent or of points that are not numbers would reach the
// node graph as an edge of no direction.
void AppendUsable(ElementList& out, const std::vector<AcGePoint2d>& points)
{
    if (points.size() == 2 && points.front() == points.back())
        return;
    CKlvElement* element = CKlvElement::FromPoints(points);
    if (element->IsValid())
        out.push_back(element);
    else
        delete element;
}

void TakeBack(ElementList& out, size_t keep)
{
    while (out.size() > keep) {
        delete out.back();
        out.pop_back();
    }
}

}  // namespace

int BuildElementsFromPoints(std::list<AcGePoint2d>& points, ElementList& out)
{
    if (points.size() < 2)
        return RESULT_FAIL;
    const size_t before = out.size();
    const double subFuzz = g_RunParameters.m_SubFuzz;
    auto p0 = points.begin();
    for (auto p1 = std::next(p0); p1 != points.end(); p1 = std::next(p0)) {
        auto p2 = std::next(p1);
        if (p2 == points.end()) {
            AppendUsable(out, {*p0, *p1});
            break;
        }
        const double d1 = p0->distanceTo(*p1);
        const double d2 = p1->distanceTo(*p2);
        const double ratio = std::max(d1, d2) / std::min(d1, d2);
        if (ratio > 2.5) {
            AppendUsable(out, {*p0, *p1});
            p0 = p1;
        } else {
            const AcGeLineSeg2d chord(*p0, *p2);
            const double h = p1->distanceTo(chord.closestPointTo(*p1, AcGeContext::gTol));
            if (h <= subFuzz) {
                AppendUsable(out, {*p0, *p2});
            } else if (h >= 0.4 * p0->distanceTo(*p2)) {
                AppendUsable(out, {*p1, *p2});
                AppendUsable(out, {*p0, *p1});
            } else {
                const AcGeVector2d a = *p0 - *p1;
                const AcGeVector2d b = *p2 - *p1;
                // Every arc runs counter-clockwise from its first point.
                if (a.x * b.y - a.y * b.x <= 0.0)
                    AppendUsable(out, {*p0, *p1, *p2});
                else
                    AppendUsable(out, {*p2, *p1, *p0});
            }
            p0 = p2;
        }
        if (g_AbortFlag) {
            TakeBack(out, before);
            throw ABORT_CODE;
        }
    }
    return RESULT_OK;
}

int ApproximateByArcs(const CKlvElement& element, ElementList& out)
{
    const AcGeCurve2d* curve = element.GetCurve();
    if (!curve || element.m_ParamEntries.empty())
        return RESULT_OK;
    std::list<AcGePoint2d> points;
    for (const ParamEntry& entry : element.m_ParamEntries) {
        points.push_back(curve->evalPoint(entry.first));
        PollAbort();
    }
    SimplifyPointList(points, 0.7 * g_RunParameters.m_MainFuzz);
    BuildElementsFromPoints(points, out);
    return RESULT_OK;
}
