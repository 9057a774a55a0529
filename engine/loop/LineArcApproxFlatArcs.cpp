/*
 * Walks the list once and puts a line element in the slot of each arc that hardly bulges, so the
 * order and number of elements stay the same. Null entries are passed over.
 */
#include <cmath>

#include "gearc2d.h"
#include "gecurv2d.h"
#include "geintrvl.h"
#include "gelnsg2d.h"
#include "gepnt2d.h"
#include "getol.h"
#include "engine/element/KlvElement.h"
#include "engine/loop/LineArcApprox.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

int StraightenFlatArcs(ElementList& list)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        const CKlvElement* element = *it;
        const AcGeCurve2d* curve = element ? element->AsArc() : nullptr;
        if (curve) {
            AcGeInterval interval(1e-12);
            curve->getInterval(interval);
            const double lower = interval.lowerBound();
            const double upper = interval.upperBound();
            const AcGePoint2d a = curve->evalPoint(lower);
            const AcGePoint2d b = curve->evalPoint(upper);
            const AcGePoint2d m = curve->evalPoint((lower + upper) * 0.5);
            // The distance to the chord is the arc's rise: radius 10 over 0.2 rad rises about
            // 0.05, so an m_SubFuzz of 0.1 straightens it and 0.01 keeps it.
            const AcGePoint2d foot = AcGeLineSeg2d(a, b).closestPointTo(m, AcGeContext::gTol);
            if (foot.distanceTo(m) <= g_RunParameters.m_SubFuzz) {
                *it = CKlvElement::FromPoints({a, b});
                delete element;
            }
        }
        PollAbort();
    }
    return RESULT_OK;
}
