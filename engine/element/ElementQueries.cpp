/*
 * Answers geometric questions about one element and drops the elements too short to keep. Where an
 * element has a source entity, parameters, closure and the paired end points come from that
 * entity; otherwise the 2D curve answers over the bounds CurveInterval reads. GetStartPoint and
 * GetEndPoint are the exception and evaluate the 2D curve in both cases. A query that can't be
 * answered gives the origin, false or a result code, so callers must check the element's kind or
 * the result before they use a point.
 */
#include "engine/element/ElementQueries.h"

#include <cmath>

#include "acadstrc.h"
#include "dbcurve.h"
#include "gearc2d.h"
#include "gecurv2d.h"
#include "geell2d.h"
#include "geintrvl.h"
#include "gepnt2d.h"
#include "gepnt3d.h"
#include "getol.h"
#include "gevec3d.h"
#include "frame/DebugTrace.h"
#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

boost::mutex gEndPointMutex;

namespace {

AcGeInterval CurveInterval(const AcGeCurve2d& curve)
{
    AcGeInterval interval(1e-12);
    curve.getInterval(interval);
    return interval;
}

}  // namespace

AcGePoint2d CKlvElement::GetPointAtParam(double param) const
{
    if (!m_pCurve)
        return m_Kind == ELEMENT_POINT && m_pPoint ? *m_pPoint : AcGePoint2d::kOrigin;
    // With a source the parameter belongs to the entity, so the host evaluates it; the result is
    // flattened to x and y. A failed cast or evaluation ends at the origin below.
    if (!HasSource())
        return m_pCurve->evalPoint(param);
    const AcDbCurve* source = AcDbCurve::cast(GetSourceEntity());
    AcGePoint3d point;
    if (source && source->getPointAtParam(param, point) == Acad::eOk)
        return AcGePoint2d(point.x, point.y);
    return AcGePoint2d::kOrigin;
}

bool CKlvElement::GetParamAtPoint(const AcGePoint2d& point, double& param) const
{
    if (!m_pCurve)
        return false;
    if (HasSource()) {
        const AcDbCurve* source = AcDbCurve::cast(GetSourceEntity());
        return source && source->getParamAtPoint(AcGePoint3d(point.x, point.y, 0.0), param) == Acad::eOk;
    }
    // paramOf alone would give a parameter for a point off the curve too, so isOn has to accept
    // the point first. On a refusal here `param` keeps the caller's value.
    if (!m_pCurve->isOn(point, AcGeContext::gTol))
        return false;
    param = m_pCurve->paramOf(point, gEngineTol);
    return true;
}

AcGePoint2d CKlvElement::GetStartPoint() const
{
    if (m_Kind == ELEMENT_POINT && m_pPoint)
        return *m_pPoint;
    return m_pCurve ? m_pCurve->evalPoint(CurveInterval(*m_pCurve).lowerBound()) : AcGePoint2d::kOrigin;
}

AcGePoint2d CKlvElement::GetEndPoint() const
{
    // boost::mutex is not recursive: a thread that already holds gEndPointMutex would deadlock in
    // this call.
    boost::mutex::scoped_lock lock(gEndPointMutex);
    if (m_Kind == ELEMENT_POINT && m_pPoint)
        return *m_pPoint;
    return m_pCurve ? m_pCurve->evalPoint(CurveInterval(*m_pCurve).upperBound()) : AcGePoint2d::kOrigin;
}

int CKlvElement::GetEndPoints(std::deque<AcGePoint2d>& out) const
{
    CEndPoints ends;
    const int result = GetEndPoints(ends);
    out.assign(ends.begin(), ends.end());
    return result;
}

int CKlvElement::GetEndPoints(CEndPoints& out) const
{
    out.clear();
    // Without a curve the list has one point for a point element and none for an element without
    // geometry. The second case still returns RESULT_OK, so callers have to look at the size, as
    // GetBulge does.
    if (!m_pCurve) {
        if (m_Kind != ELEMENT_POINT || !m_pPoint)
            return RESULT_OK;
        out.push_back(*m_pPoint);
        return RESULT_FAIL;
    }
    if (!HasSource()) {
        const AcGeInterval interval = CurveInterval(*m_pCurve);
        out.push_back(m_pCurve->evalPoint(interval.lowerBound()));
        out.push_back(m_pCurve->evalPoint(interval.upperBound()));
        return RESULT_OK;
    }
    const AcDbCurve* source = AcDbCurve::cast(GetSourceEntity());
    if (!source)
        return RESULT_FAIL;
    AcGePoint3d start, end;
    source->getStartPoint(start);
    source->getEndPoint(end);
    out.emplace_back(start.x, start.y);
    out.emplace_back(end.x, end.y);
    return RESULT_OK;
}

AcGePoint2d CKlvElement::GetCenter() const
{
    if (const AcGeCircArc2d* arc = AsArc())
        return arc->center();
    if (const AcGeCircArc2d* circle = AsCircle())
        return circle->center();
    if (const AcGeEllipArc2d* ellipse = AsEllipticalArc())
        return ellipse->center();
    return AcGePoint2d::kOrigin;
}

// The bulge is the tangent of a quarter of the swept angle. A counterclockwise quarter arc from
// (1, 0) to (0, 1) about the origin sweeps 90 degrees and gives tan(22.5) = 0.414; a half circle
// gives 1.
double CKlvElement::GetBulge() const
{
    const AcGeCircArc2d* arc = AsArc();
    if (!arc)
        return 0.0;
    CEndPoints ends;
    GetEndPoints(ends);
    if (ends.size() < 2)
        return 0.0;
    const AcGePoint2d c = arc->center();
    // Both vectors run from the centre to an end point. Measured about the z axis, the angle
    // between them covers the full turn, so arcs longer than a half circle keep their real sweep.
    const AcGeVector3d u(ends.front().x - c.x, ends.front().y - c.y, 0.0);
    const AcGeVector3d v(ends.back().x - c.x, ends.back().y - c.y, 0.0);
    // A clockwise arc (three points turning clockwise) sweeps the other way
    // round: its bulge is negative, as a polyline's is.
    if (arc->isClockWise())
        return -std::tan(v.angleTo(u, AcGeVector3d::kZAxis) * 0.25);
    return std::tan(u.angleTo(v, AcGeVector3d::kZAxis) * 0.25);
}

bool CKlvElement::IsClosed() const
{
    // A point has no closure, whatever the entity it was made from.
    if (!m_pCurve)
        return false;
    bool closed = false;
    int traceCase = 2;
    if (HasSource()) {
        const AcDbCurve* source = AcDbCurve::cast(GetSourceEntity());
        closed = source && source->isClosed();
        traceCase = 1;
    } else {
        closed = m_pCurve->isClosed(gClosureTol);
    }
    // A closed arc is only traced, with the number of the branch that found it; the answer stays
    // true.
    if (closed && m_Kind == ELEMENT_ARC)
        DebugTrace(traceCase == 1 ? L"\n---ARC_WRONG-1--" : L"\n---ARC_WRONG-2--");
    return closed;
}

AcGePoint2d GetMidPoint(const CKlvElement& element)
{
    const AcGeCurve2d* curve = element.GetCurve();
    if (!curve)
        return AcGePoint2d(0.0, 0.0);
    if (!element.HasSource()) {
        const AcGeInterval interval = CurveInterval(*curve);
        // On a spline equal parameter steps are not equal lengths, so half of m_Length is walked
        // from the lower bound; m_Length must therefore be up to date. Other curves take the mean:
        // bounds 1 and 2 give 1.5.
        const double param = element.IsSpline()
                                 ? curve->paramAtLength(interval.lowerBound(), 0.5 * element.m_Length, true,
                                                        AcGeContext::gTol.equalPoint())
                                 : (interval.lowerBound() + interval.upperBound()) / 2.0;
        return curve->evalPoint(param);
    }
    const AcDbCurve* source = AcDbCurve::cast(element.GetSourceEntity());
    if (!source)
        return AcGePoint2d(0.0, 0.0);
    AcGePoint3d point;
    if (element.IsSpline()) {
        double endParam = 0.0, length = 0.0, param = 0.0;
        // Each call needs the value the one before it wrote, and the chain stops at the first
        // failure.
        if (source->getEndParam(endParam) == Acad::eOk && source->getDistAtParam(endParam, length) == Acad::eOk &&
            source->getParamAtDist(length / 2.0, param) == Acad::eOk &&
            source->getPointAtParam(param, point) == Acad::eOk)
            return AcGePoint2d(point.x, point.y);
        return AcGePoint2d(0.0, 0.0);
    }
    double startParam = 0.0, endParam = 0.0;
    source->getStartParam(startParam);
    source->getEndParam(endParam);
    if (source->getPointAtParam((startParam + endParam) / 2.0, point) == Acad::eOk)
        return AcGePoint2d(point.x, point.y);
    DebugTrace(L"\nMidPoint Error 2. StartParam: %f, EndParam: %f", startParam, endParam);
    return AcGePoint2d(0.0, 0.0);
}

int RemoveShortElements(ElementList& elements)
{
    if (elements.empty())
        return RESULT_FAIL;
    int removed = 0;
    for (auto it = elements.begin(); it != elements.end();) {
        CKlvElement* element = *it;
        // Points have length 0 and are kept by the kind test; null entries are kept too. The
        // negated comparison also removes an element whose length is NaN, which `<=` would let
        // through.
        if (element && !element->IsPoint() && !(element->m_Length > g_RunParameters.m_ElementalFuzz)) {
            delete element;
            it = elements.erase(it);
            ++removed;
        } else {
            ++it;
        }
        // Polled once the iterator has moved on, so a cancel leaves a list without a destroyed
        // element in it.
        PollAbort();
    }
    return removed;
}
