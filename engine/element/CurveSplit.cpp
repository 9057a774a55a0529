// Cutting a 2D curve, or the drawing curve an element was made from, at
// ascending parameters.
#include <boost/thread/mutex.hpp>

#include "acadstrc.h"
#include "dbcurve.h"
#include "dbmain.h"
#include "gecurv2d.h"
#include "gedblar.h"
#include "geintrvl.h"
#include "rxobject.h"
#include "frame/DebugTrace.h"
#include "engine/element/ElementQueries.h"
#include "engine/element/ElementSplit.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

int SplitElementAtParams(const AcGeCurve2d* curve, ParamList& params, std::deque<AcGeCurve2d*>& out)
{
    if (!curve || params.empty())
        return RESULT_FAIL;
    AcGeInterval bounds(1e-12);
    curve->getInterval(bounds);
    if (params.front() == bounds.lowerBound())
        params.pop_front();
    if (params.empty())
        return RESULT_FAIL;
    if (params.back() == bounds.upperBound())
        params.pop_back();
    if (params.empty())
        return RESULT_FAIL;

    // The remainder keeps the input's parameterisation, so each later
    // parameter is cut from it as it stands.
    const AcGeCurve2d* remainder = curve;
    AcGeCurve2d* ownedRemainder = nullptr;
    bool remainderIsPiece = false;
    std::deque<AcGeCurve2d*> pieces;
    for (double p : params) {
        AcGeInterval interval(1e-12);
        remainder->getInterval(interval);
        if (!interval.contains(p))
            continue;
        AcGeCurve2d* first = nullptr;
        AcGeCurve2d* second = nullptr;
        remainder->getSplitCurves(p, first, second);
        if (!first) {
            delete second;  // a copy of the remainder: p is at its start
            continue;
        }
        pieces.push_back(first);
        if (!second) {
            // The first piece is the whole remainder: it stands for it.
            ShowErrorBox(L"Error 33-458");
            remainderIsPiece = false;
            continue;
        }
        delete ownedRemainder;
        remainder = ownedRemainder = second;
        remainderIsPiece = true;
    }
    if (remainderIsPiece)
        pieces.push_back(ownedRemainder);
    else
        delete ownedRemainder;
    if (pieces.empty())
        return RESULT_FAIL;
    out.insert(out.end(), pieces.begin(), pieces.end());
    return RESULT_OK;
}

int SplitCurveByArray(AcRxObject* entity, ParamList& params, std::list<AcRxObject*>& out)
{
    const AcDbCurve* curve = AcDbCurve::cast(entity);
    if (params.empty() || !curve)
        return RESULT_FAIL;
    double startParam = 0.0, endParam = 0.0;
    curve->getStartParam(startParam);
    curve->getEndParam(endParam);
    if (params.front() == startParam)
        params.pop_front();
    if (!params.empty() && params.back() == endParam)
        params.pop_back();
    if (params.empty())
        return RESULT_FAIL;
    AcGeDoubleArray cuts(0, 8);
    for (double p : params)
        cuts.append(p);

    AcDbVoidPtrArray segments;
    boost::mutex::scoped_lock lock(gEndPointMutex);
    if (curve->getSplitCurves(cuts, segments) != Acad::eOk) {
        // Whatever the host made before it failed belongs to nobody else.
        for (int i = 0; i < segments.length(); ++i)
            delete static_cast<AcDbEntity*>(segments[i]);
        DebugTrace(L"\n*** Error: non-splittable object! ***");
        return RESULT_FAIL;
    }
    for (int i = 0; i < segments.length(); ++i)
        out.push_back(static_cast<AcDbEntity*>(segments[i]));
    return RESULT_OK;
}
