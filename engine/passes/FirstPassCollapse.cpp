/*
 * Turns elements too small to matter into point elements. GetCollapsePoints picks a rule by kind
 * and answers with points, where an empty answer means that the element stays.
 * CollapseSmallElements then destroys each element that got points and adds the new ones at the
 * end of the list.
 */
#include "engine/passes/FirstPassCollapse.h"

#include <cmath>

#include "gearc2d.h"
#include "gepnt2d.h"
#include "engine/element/ElementListOps.h"
#include "engine/element/ElementQueries.h"
#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace {

void CollapseArc(const CKlvElement& element, PointList& out)
{
    const AcGeCircArc2d* arc = element.AsArc();
    if (!arc)
        return;
    const double subFuzz = g_RunParameters.m_SubFuzz;
    const AcGePoint2d middle = GetMidPoint(element);
    if (element.m_Length <= subFuzz || arc->radius() <= subFuzz) {
        out.push_back(middle);
        return;
    }
    CEndPoints ends;
    element.GetEndPoints(ends);
    // One end is enough to test, as the middle of an arc is equally far from both.
    if (ends.size() == 2 && middle.distanceTo(ends.front()) <= g_RunParameters.m_MainFuzz) {
        out.push_back(middle);
        out.push_back(ends.front());
        out.push_back(ends.back());
    }
}

void CollapseCircle(const CKlvElement& element, PointList& out)
{
    const AcGeCircArc2d* circle = element.AsCircle();
    if (!circle)
        return;
    // With m_MainFuzz 1 and a smaller m_ElementalFuzz, radius 0.7 has an inscribed square of side
    // 0.99 and gives its corners; radius 0.8 has one of side 1.13 and the circle stays.
    const double radius = circle->radius();
    if (radius <= g_RunParameters.m_ElementalFuzz) {
        out.push_back(circle->center());
    } else if (radius * std::sqrt(2.0) <= g_RunParameters.m_MainFuzz) {
        // The corners of the inscribed square; the last sample repeats the first.
        SampleElementByCount(element, 4, out);
        if (!out.empty())
            out.pop_back();
    }
}

void CollapseOpenCurve(const CKlvElement& element, PointList& out)
{
    if (!element.GetCurve())
        return;
    const double length = element.m_Length;
    if (length <= g_RunParameters.m_ElementalFuzz) {
        out.push_back(GetMidPoint(element));
        return;
    }
    // A closed curve around a gap of the main tolerance is no boundary worth
    // tracing; its extent is about a fifth of its length.
    const double extent = element.IsClosed() ? 0.2 * length : length;
    // With m_MainFuzz 1, a closed curve of length 4 counts as 0.8 and becomes points, while an
    // open one of that length stays.
    if (extent <= g_RunParameters.m_MainFuzz)
        SampleElementBySpacing(element, 0.5 * g_RunParameters.m_MainFuzz, out);
}

}  // namespace

int GetCollapsePoints(const CKlvElement& element, PointList& out)
{
    out.clear();
    switch (element.GetKind()) {
    case ELEMENT_ARC:
        CollapseArc(element, out);
        break;
    case ELEMENT_CIRCLE:
        CollapseCircle(element, out);
        break;
    case ELEMENT_POINT:
        // A point answers with itself, so CollapseSmallElements remakes it and counts it too.
        if (element.GetPointPtr())
            out.push_back(*element.GetPointPtr());
        break;
    case ELEMENT_LINE:
    case ELEMENT_SPLINE:
    case ELEMENT_ELLIPTICAL_ARC:
        CollapseOpenCurve(element, out);
        break;
    default:
        break;
    }
    return RESULT_OK;
}

int CollapseSmallElements(ElementList& list)
{
    PointList points;
    // Kept apart from the list until the walk ends: a point collapses to itself, so points
    // appended to the list at once would be met and remade without end.
    ElementList made;
    int count = 0;
    try {
        for (auto it = list.begin(); it != list.end();) {
            points.clear();
            if (*it)
                GetCollapsePoints(**it, points);
            if (points.empty()) {
                ++it;
            } else {
                delete *it;
                it = list.erase(it);
                while (!points.empty()) {
                    made.push_back(CKlvElement::FromPoint(points.front()));
                    points.pop_front();
                    ++count;
                }
            }
            PollAbort();
        }
        if (!made.empty())
            RemoveInvalidElements(made);
    } catch (const int& code) {
        // The list does not hold these points yet, so clearing it would not reach them.
        ClearElementList(made);
        RethrowAbort(code, [&] { ClearElementList(list); });
        return count;
    }
    if (!made.empty())
        list.splice(list.end(), made);
    return count;
}
