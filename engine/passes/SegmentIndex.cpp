#include "engine/passes/SegmentIndex.h"

#include <cmath>
#include <memory>
#include <vector>

#include "gearc2d.h"
#include "gepnt2d.h"
#include "engine/element/ChordBands.h"
#include "engine/element/CurveDivision.h"
#include "engine/element/DivisionLimit.h"
#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

namespace {

// The chord points of an arc or circle: a copy whose radius is raised by half
// the height of one chord, so that its chords straddle the true curve, divided
// into `minPieces` or more equal pieces.
void StraddlingChordPoints(const CKlvElement& element, const double& minPieces, std::vector<AcGePoint2d>& points)
{
    const double length = element.m_Length;
    double pieces = std::ceil(length / g_RunParameters.m_DivCurveLength);
    // A step of zero or not a number would give pieces without end.
    if (!std::isfinite(pieces) || pieces < minPieces)
        pieces = minPieces;
    // Never more chords than the curve's own bend needs.
    const double step = LimitDivisionStep(*element.GetCurve(), false, length, length / pieces);
    const double r = element.AsArc() ? element.AsArc()->radius() : element.AsCircle()->radius();
    // Never the root of a negative: fewer than three pieces of a whole circle.
    const double rise = r - std::sqrt(std::max(0.0, r * r - step * step * 0.25));
    std::unique_ptr<CKlvElement> copy(CKlvElement::Clone(element));
    static_cast<AcGeCircArc2d*>(copy->GetCurve())->setRadius(r + 0.5 * rise);
    ParamPointMap division;
    DivideElementToPointMap(*copy, step, division);
    for (const auto& sample : division)
        points.push_back(sample.second);
}

void ArcEntries(const CKlvElement& element, const double& minPieces, Segment2dList& out)
{
    std::vector<AcGePoint2d> points;
    StraddlingChordPoints(element, minPieces, points);
    std::deque<AcGePoint2d> ends;
    if (element.GetEndPoints(ends) == RESULT_OK && ends.size() == 2 && points.size() >= 2) {
        points.front() = ends.front();
        points.back() = ends.back();
    }
    for (size_t i = 1; i < points.size(); ++i)
        out.emplace_back(points[i - 1], points[i]);
}

void CircleEntries(const CKlvElement& element, const double& minPieces, Segment2dList& out)
{
    std::vector<AcGePoint2d> points;
    StraddlingChordPoints(element, minPieces, points);
    if (points.empty())
        return;
    for (size_t i = 1; i < points.size(); ++i)
        out.emplace_back(points[i - 1], points[i]);
    out.emplace_back(points.back(), points.front());
}

}  // namespace

int DividePointItem(const ElementList::iterator& position, SegmentEntryList& entries, size_t trait,
                    const double& minArc, const double& minCircle)
{
    CKlvElement& element = **position;
    Segment2dList segments;
    switch (element.GetKind()) {
    case ELEMENT_LINE: {
        std::deque<AcGePoint2d> ends;
        if (element.GetEndPoints(ends) == RESULT_OK && ends.size() == 2)
            segments.emplace_back(ends.front(), ends.back());
        break;
    }
    case ELEMENT_ARC:
        if (element.AsArc())
            ArcEntries(element, minArc, segments);
        break;
    case ELEMENT_CIRCLE:
        if (element.AsCircle())
            CircleEntries(element, minCircle, segments);
        break;
    case ELEMENT_POINT:
        ShowErrorBox(L"Error 32-46");
        break;
    case ELEMENT_SPLINE:
    case ELEMENT_ELLIPTICAL_ARC:
        BuildChordSegments(element, segments);
        break;
    default:
        break;
    }
    if (segments.empty())
        return RESULT_OK;
    element.SetBoxFromSegments(segments);
    for (const Segment2d& segment : segments)
        entries.emplace_back(segment, trait);
    return RESULT_OK;
}
