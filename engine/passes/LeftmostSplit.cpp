/*
 * Cuts open curved elements at their point of smallest x: an arc at the left extreme of its
 * circle, a spline or elliptical arc at one of its stored samples. The driver walks the list,
 * destroys each element that was cut and gathers the pieces in a list of their own. That list
 * joins the end only after the walk, so no piece is itself visited and cut again.
 */
#include "engine/passes/LeftmostSplit.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <iterator>
#include <vector>

#include "gearc2d.h"
#include "gepnt2d.h"
#include "engine/element/ElementListOps.h"
#include "engine/element/ElementSplit.h"
#include "engine/element/KlvElement.h"
#include "engine/common/NonFinite.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

namespace {

bool SplitAt(CKlvElement& element, double t, ElementList& pieces)
{
    ParamList params(1, t);
    return SplitElementIntoPieces(element, params, pieces) == RESULT_OK;
}

// With centre (5, 2) and radius 3 the candidate is (2, 2). An arc over the left half of that
// circle has it in its interior and is cut; one over the right half does not pass through it and
// stays whole.
bool SplitArc(CKlvElement& element, ElementList& pieces)
{
    const AcGeCircArc2d* arc = element.AsArc();
    if (!arc)
        return false;
    const AcGePoint2d c = arc->center();
    const AcGePoint2d leftmost(c.x - arc->radius(), c.y);
    if (!arc->isOn(leftmost, gEngineTol))
        return false;
    const double t = arc->paramOf(leftmost, gEngineTol);
    if (!element.IsInteriorParam(t))
        return false;
    return SplitAt(element, t, pieces);
}

bool SplitSampledCurve(CKlvElement& element, ElementList& pieces)
{
    if (element.IsClosed() || element.m_SampleTree.empty())
        return false;
    // The box corners become the query segment below; distances to a segment that is not finite
    // could not be ordered.
    if (IsNonFiniteXY(element.m_BoxMin) || IsNonFiniteXY(element.m_BoxMax))
        return false;
    namespace bg = boost::geometry;
    namespace bgi = boost::geometry::index;
    // The samples' box is the element's: the sample nearest its left edge
    // is one of smallest x.
    bg::model::linestring<SamplePoint> leftEdge;
    leftEdge.push_back(SamplePoint(element.m_BoxMin.x, element.m_BoxMin.y));
    leftEdge.push_back(SamplePoint(element.m_BoxMin.x, element.m_BoxMax.y));
    std::vector<SampleValue> nearest;
    // The value found leads to the sample's parameter, so the cut falls on a sample and not on an
    // extreme between two samples.
    element.m_SampleTree.query(bgi::nearest(leftEdge, 1), std::back_inserter(nearest));
    if (nearest.empty())
        return false;
    // An end sample leaves no interior parameter: the split then fails.
    return SplitAt(element, nearest.front().second->first, pieces);
}

}  // namespace

bool SplitElementAtLeftmostPoint(CKlvElement& element, ElementList& pieces)
{
    switch (element.GetKind()) {
    case ELEMENT_ARC:
        return SplitArc(element, pieces);
    case ELEMENT_SPLINE:
    case ELEMENT_ELLIPTICAL_ARC:
        return SplitSampledCurve(element, pieces);
    default:
        return false;
    }
}

int SplitAtLeftmostPoints(ElementList& list)
{
    ElementList pieces;
    try {
        for (auto it = list.begin(); it != list.end();) {
            if (*it && SplitElementAtLeftmostPoint(**it, pieces)) {
                delete *it;
                // The list holds raw pointers, so the element is destroyed before its node goes;
                // erase gives the next node to visit.
                it = list.erase(it);
            } else {
                ++it;
            }
            PollAbort();
        }
        if (!pieces.empty())
            RemoveInvalidElements(pieces);
    } catch (const int& code) {
        // The pieces are in no other list yet, so they have to be destroyed here.
        ClearElementList(pieces);
        RethrowAbort(code);
        return RESULT_OK;
    }
    if (!pieces.empty())
        list.splice(list.end(), pieces);
    return RESULT_OK;
}
