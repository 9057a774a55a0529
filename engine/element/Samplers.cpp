/*
 * Turns an element's curve into points by evaluating it at chosen parameters and appending the
 * results, so earlier entries of `out` stay. SampleElementByCount steps evenly in parameter. The
 * other two get their parameters from DivideElementByLength through a std::set, which hands them
 * over ascending and without repeats.
 */
#include "engine/element/Samplers.h"

#include <cmath>
#include <memory>
#include <set>

#include "gearc2d.h"
#include "gecurv2d.h"
#include "geintrvl.h"
#include "gepnt2d.h"
#include "gepnt3d.h"
#include "engine/element/CurveDivision.h"
#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"
#include "frame/ResultCodes.h"

int SampleElementByCount(const CKlvElement& element, const int& count, PointList& out)
{
    const AcGeCurve2d* curve = element.GetCurve();
    if (!curve)
        return RESULT_OK;
    AcGeInterval interval(1e-12);
    curve->getInterval(interval);
    const double lower = interval.lowerBound();
    out.push_back(curve->evalPoint(lower));
    if (interval.length() > 0.0) {
        // A range of 0 to 10 with count 4 gives a step of 2.5 and inner points at 2.5, 5 and 7.5.
        // A count of 1 or less skips the loop, leaving just the two ends.
        const double step = interval.length() / count;
        double t = lower + step;
        for (int i = 1; i < count; ++i, t += step)
            out.push_back(curve->evalPoint(t));
    }
    out.push_back(curve->evalPoint(interval.upperBound()));
    return RESULT_OK;
}

int SampleElementBySpacing(const CKlvElement& element, const double& spacing, PointList& out)
{
    const AcGeCurve2d* curve = element.GetCurve();
    if (!curve)
        return RESULT_OK;
    const double length = element.m_Length;
    // A spacing of zero, below zero or NaN has no whole number of pieces: one piece.
    const double pieces = std::floor(length / spacing + 0.5);
    // Length 10 with spacing 3 gives floor(3.83) = 3 pieces, so the step becomes 3.33 and leaves
    // no short remainder.
    const double step = spacing > 0.0 && pieces > 1.0 ? length / pieces : length;
    std::set<double> params;
    DivideElementByLength(element, step, params);
    for (double t : params)
        out.push_back(curve->evalPoint(t));
    return RESULT_OK;
}

int DivideCircleElement(const CKlvElement& element, LoopRingPoints& out)
{
    std::unique_ptr<CKlvElement> circle;
    const CKlvElement* divided = &element;
    if (element.IsArc()) {
        const AcGeCircArc2d* arc = element.AsArc();
        if (!arc)
            return RESULT_OK;
        // An arc is divided as its full circle. `circle` owns this temporary element, so it must
        // outlive every use of `divided`.
        circle.reset(CKlvElement::FromCurve(new AcGeCircArc2d(arc->center(), arc->radius()), ELEMENT_CIRCLE));
        divided = circle.get();
    } else if (!element.IsCircle() || !element.GetCurve()) {
        return RESULT_OK;
    }
    // A circle of non-finite input has no points to give.
    if (!divided->IsValid())
        return RESULT_OK;
    const double length = divided->m_Length;
    // For a length of 6 and a step of 2.5, three steps would need 7.5, so the step drops to 2.
    double step = g_RunParameters.m_DivPolygonLength;
    // At least three pieces, also when the run has no polygon step.
    if (!(step > 0.0) || 3.0 * step > length)
        step = length / 3.0;
    std::set<double> params;
    DivideElementByLength(*divided, step, params);
    for (double t : params)
        out.push_back(divided->GetPointAtParam(t));
    return RESULT_OK;
}
