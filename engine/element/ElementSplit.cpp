// Replacing one element by its pieces between cut parameters: lines rebuilt
// from their points, full circles cut into arcs or, where flat, lines, other
// curves cut by the geometry library or by the host on the linked entity.
#include "engine/element/ElementSplit.h"

#include <iterator>
#include <vector>

#include "gearc2d.h"
#include "gecurv2d.h"
#include "geintrvl.h"
#include "gepnt2d.h"
#include "rxobject.h"
#include "engine/common/ArcSagitta.h"
#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"
#include "frame/ResultCodes.h"

namespace {

AcGeInterval IntervalOf(const AcGeCurve2d& curve)
{
    AcGeInterval interval(1e-12);
    curve.getInterval(interval);
    return interval;
}

// A parameter beyond the curve's ends would stretch a rebuilt line past them.
void DropParamsOutside(const AcGeInterval& interval, ParamList& params)
{
    const double lower = interval.lowerBound();
    const double upper = interval.upperBound();
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // removed as well.
    params.remove_if([=](double t) { return !(t >= lower && t <= upper); });
}

int SplitLine(const CKlvElement& element, ParamList& params, ElementList& out)
{
    const AcGeInterval interval = IntervalOf(*element.GetCurve());
    // The two ends join the cuts before thinning, which keeps the first and the last. Cuts 4 and 7
    // on [0, 10] become 0, 4, 7, 10 and give three lines; without cuts the line is rebuilt whole.
    params.push_back(interval.lowerBound());
    params.push_back(interval.upperBound());
    SortAndThinParams(element.GetCurve(), params, element.m_ParamTol);
    for (auto a = params.begin(), b = std::next(a); b != params.end(); a = b++) {
        // Equal neighbours would make a line without length.
        if (*a < *b)
            out.push_back(CKlvElement::FromPoints({element.GetPointAtParam(*a), element.GetPointAtParam(*b)}));
    }
    params.clear();
    return RESULT_OK;
}

int SplitCircle(const CKlvElement& element, ParamList& params, ElementList& out)
{
    const AcGeCircArc2d* circle = element.AsCircle();
    if (!circle)
        return RESULT_FAIL;
    const double subFuzz = g_RunParameters.m_SubFuzz;
    SortAndThinParamsByLength(circle, params, subFuzz);
    const AcGeInterval interval = IntervalOf(*circle);
    const double lower = interval.lowerBound();
    const double upper = interval.upperBound();
    // The piece across the seam is measured too: the two ends of the
    // interval are one point, and a piece between them would have no length.
    const double tol = LengthToParamTol(*circle, subFuzz);
    // With bounds 0 and 6.283, the cuts 0, 3 and 6.283 leave a last piece of 0 + 6.283 - 6.283 = 0
    // across the seam, so 6.283 is dropped and 0 and 3 remain.
    while (params.size() >= 2 && params.front() + (upper - lower) - params.back() < tol)
        params.pop_back();
    // One cut cannot divide a full circle; `out` has not been touched yet.
    if (params.size() < 2)
        return RESULT_FAIL;

    const AcGePoint2d center = circle->center();
    for (auto it = params.begin(); it != params.end(); ++it) {
        const double a = *it;
        // The last piece runs from the last cut across the seam back to the first, so a circle
        // gives as many pieces as it has cuts.
        const double b = std::next(it) == params.end() ? params.front() : *std::next(it);
        const AcGePoint2d pa = element.GetPointAtParam(a);
        const AcGePoint2d pb = element.GetPointAtParam(b);
        // FromPoints makes an arc from three points and a line from two, so a piece whose sagitta
        // is within m_SubFuzz becomes its chord.
        if (ArcSagitta(pa, pb, center) > subFuzz) {
            double middle = (a + b) * 0.5;
            if (a > b) {
                // For the piece across the seam the plain mean would lie on the opposite side of
                // the circle. With bounds 0 and 6.283, a = 6 and b = 1 give (6 + 5.283) * 0.5 + 1
                // = 6.642, which wraps to 0.358.
                middle = ((a - lower) + (upper - b)) * 0.5 + b;
                if (middle > upper)
                    middle = lower + (middle - upper);
            }
            out.push_back(CKlvElement::FromPoints({pa, element.GetPointAtParam(middle), pb}));
        } else {
            out.push_back(CKlvElement::FromPoints({pa, pb}));
        }
    }
    params.clear();
    return RESULT_OK;
}

int SplitCurve(const CKlvElement& element, ParamList& params, ElementList& out)
{
    const AcGeCurve2d* curve = element.GetCurve();
    const AcGeInterval interval = IntervalOf(*curve);
    // The bounds are added only so that thinning drops cuts too close to an end, and are taken off
    // again below. On [0, 10] with tolerance 0.1, cuts 0.05 and 4 become 0, 4, 10 and then just 4.
    params.push_front(interval.lowerBound());
    params.push_back(interval.upperBound());
    SortAndThinParams(curve, params, element.m_ParamTol);
    params.pop_front();
    if (!params.empty())
        params.pop_back();

    if (!element.HasSource()) {
        std::deque<AcGeCurve2d*> pieces;
        if (SplitElementAtParams(curve, params, pieces) != RESULT_OK) {
            params.clear();
            return RESULT_FAIL;
        }
        // FromCurve takes ownership of each piece, so nothing is left to delete here.
        for (AcGeCurve2d* piece : pieces)
            out.push_back(CKlvElement::FromCurve(piece, element.GetKind()));
        params.clear();
        return RESULT_OK;
    }

    AcRxObject* entity = element.GetSourceEntity();
    std::list<AcRxObject*> pieces;
    if (!entity || SplitCurveByArray(entity, params, pieces) != RESULT_OK) {
        params.clear();
        return RESULT_FAIL;
    }
    // FromEntity wants a position in a list, not the entity, hence the iterator loop. The pieces
    // belong to this function and are deleted one by one once their element has been made.
    for (auto piece = pieces.begin(); piece != pieces.end(); ++piece) {
        CKlvElement* part = CKlvElement::FromEntity(piece);
        // The piece dies with this call: the element keeps its 2D curve only.
        part->m_Source = boost::any();
        out.push_back(part);
        delete *piece;
    }
    params.clear();
    return RESULT_OK;
}

int SplitIntoKind(CKlvElement& element, ParamList& params, ElementList& out)
{
    switch (element.GetKind()) {
    case ELEMENT_LINE:
        return SplitLine(element, params, out);
    case ELEMENT_CIRCLE:
        return SplitCircle(element, params, out);
    case ELEMENT_ARC:
    case ELEMENT_SPLINE:
    case ELEMENT_ELLIPTICAL_ARC:
        return SplitCurve(element, params, out);
    default:
        return RESULT_FAIL;
    }
}

}  // namespace

int SplitElementAtStoredParams(CKlvElement& element, ElementList& out)
{
    // A copy, since the set is emptied next and the split changes the list it is given.
    ParamList params(element.m_SplitParams.begin(), element.m_SplitParams.end());
    // Consumed whatever happens: an element that stays has none left.
    element.m_SplitParams.clear();
    if (!element.GetCurve() || params.empty())
        return RESULT_FAIL;
    return SplitElementIntoPieces(element, params, out);
}

int SplitElementIntoPieces(CKlvElement& element, ParamList& params, ElementList& out)
{
    const AcGeCurve2d* curve = element.GetCurve();
    if (!curve)
        return RESULT_FAIL;
    DropParamsOutside(IntervalOf(*curve), params);
    // An open curve is divided by one cut, a closed one needs two: a single cut would only open
    // it.
    if (params.empty() || (element.IsClosed() && params.size() < 2))
        return RESULT_FAIL;
    // The pieces are chorded as the whole was.
    const auto first = out.empty() ? out.end() : std::prev(out.end());
    const int result = SplitIntoKind(element, params, out);
    // Only the pieces added by this call get the step. `first` is the last element `out` had
    // before, or its end when it was empty, and then the walk starts at the beginning.
    for (auto piece = first == out.end() ? out.begin() : std::next(first); piece != out.end(); ++piece)
        if (*piece)
            (*piece)->m_ChordStep = element.m_ChordStep;
    return result;
}
