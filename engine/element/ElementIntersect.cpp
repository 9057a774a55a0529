/*
 * Finds where one element meets another and appends the curve parameters to the caller's
 * containers, which are not cleared first. The two elements are not interchangeable: the first
 * must be a curve, while the second may be a point. Lists and vectors share one template.
 */
#include "engine/element/ElementQueries.h"

#include "gecint2d.h"
#include "gecurv2d.h"
#include "gepnt2d.h"
#include "getol.h"
#include "engine/element/KlvElement.h"
#include "frame/ErrorBox.h"

namespace {

template <class Params>
bool AppendCrossings(const CKlvElement& a, const CKlvElement& b, Params& firstParams, Params& secondParams)
{
    if (a.IsPoint()) {
        ShowErrorBox(L"Critical elemental error!");
        return false;
    }
    const AcGeCurve2d* curveA = a.GetCurve();
    if (!curveA)
        return false;
    if (b.IsPoint()) {
        if (!b.m_pPoint)
            return false;
        // The point is projected onto the curve whatever its distance, and only the first
        // container receives a parameter.
        const AcGePoint2d closest = curveA->closestPointTo(*b.m_pPoint, AcGeContext::gTol);
        firstParams.push_back(curveA->paramOf(closest, AcGeContext::gTol));
        return true;
    }
    const AcGeCurve2d* curveB = b.GetCurve();
    if (!curveB)
        return false;
    const AcGeCurveCurveInt2d intersector(*curveA, *curveB, AcGeContext::gTol);
    const int count = intersector.numIntPoints();
    if (count == 0)
        return false;
    // Both containers grow together, so the parameters of one crossing sit at matching places
    // among those added.
    for (int i = 0; i < count; ++i) {
        double paramA = 0.0, paramB = 0.0;
        intersector.getIntParams(i, paramA, paramB);
        firstParams.push_back(paramA);
        secondParams.push_back(paramB);
    }
    return true;
}

}  // namespace

bool IntersectElements(const CKlvElement& a, const CKlvElement& b, std::list<double>& firstParams,
                       std::list<double>& secondParams)
{
    return AppendCrossings(a, b, firstParams, secondParams);
}

bool IntersectElements(const CKlvElement& a, const CKlvElement& b, std::vector<double>& firstParams,
                       std::vector<double>& secondParams)
{
    return AppendCrossings(a, b, firstParams, secondParams);
}
