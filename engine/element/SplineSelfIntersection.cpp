/*
 * Cuts a spline where it crosses itself by intersecting its 2D curve with a copy, thinning the
 * crossing parameters and splitting the entity at them.
 */
#include "engine/element/SplineSelfIntersection.h"

#include <memory>

#include "dbspline.h"
#include "gecint2d.h"
#include "genurb2d.h"
#include "getol.h"
#include "rxobject.h"
#include "engine/element/CurveConversion.h"
#include "frame/DebugTrace.h"
#include "engine/element/ElementSplit.h"
#include "engine/element/KlvElement.h"
#include "frame/ResultCodes.h"

int SplitSplineAtSelfIntersections(AcDbSpline* spline, std::list<AcRxObject*>& pieces)
{
    if (!AcDbSpline::cast(spline))
        return RESULT_OK;
    const std::unique_ptr<AcGeNurbCurve2d> curve(SplineToNurbCurve2d(spline));
    if (!curve) {
        DebugTrace(L"\n*** Null NURBS! ***");
        return RESULT_OK;
    }
    const std::unique_ptr<AcGeNurbCurve2d> copy(static_cast<AcGeNurbCurve2d*>(curve->copy()));
    const AcGeCurveCurveInt2d crossings(*curve, *copy, AcGeContext::gTol);
    ParamList params;
    for (int i = 0; i < crossings.numIntPoints(); ++i) {
        double t1 = 0.0, t2 = 0.0;
        crossings.getIntParams(i, t1, t2);
        // The curve passes a crossing twice, at t1 and at t2. The copy shares the curve's
        // parameters, so both values are cut positions on the one spline, say 2 and 8 around a
        // single loop.
        params.push_back(t1);
        params.push_back(t2);
    }
    if (params.empty())
        return RESULT_OK;
    // The parameter tolerance an element of this curve would get.
    double length = 0.0, tol = 0.0;
    CKlvElement::ComputeLength(curve.get(), length, tol);
    // The pairs were added crossing by crossing, so the list is sorted here before the cut, and
    // near-equal parameters are merged.
    SortAndThinParams(curve.get(), params, tol);
    SplitCurveByArray(spline, params, pieces);
    return RESULT_OK;
}
