/*
 * Answers geometric questions about one end of the element behind a node record: where the end
 * lies and which way the element leaves it. Each query starts from the record's element and reads
 * its 2D curve at a bound of the parameter interval or a quarter of the range inside it.
 * GetEndTangent falls back on GetEndDirection for kinds without a tangent of their own here, and
 * GetEndDirection builds on GetElementEndPoint. The comparator at the end orders records by
 * element alone.
 */
#include "engine/graph/BoundaryNode.h"

#include <climits>

#include "acadstrc.h"
#include "dbcurve.h"
#include "gecurv2d.h"
#include "geintrvl.h"
#include "gepnt2d.h"
#include "gepnt3d.h"
#include "gevec3d.h"
#include "engine/element/ElementQueries.h"
#include "engine/element/KlvElement.h"

namespace {

AcGeInterval CurveInterval(const AcGeCurve2d& curve)
{
    AcGeInterval interval(1e-12);
    curve.getInterval(interval);
    return interval;
}

// A point element has the same position at both ends. Without a point or a curve the origin is
// returned, which a caller can't tell from a real end there.
AcGePoint2d EndOf(const CKlvElement& element, bool upper)
{
    if (element.IsPoint() && element.m_pPoint)
        return *element.m_pPoint;
    const AcGeCurve2d* curve = element.GetCurve();
    if (!curve)
        return AcGePoint2d::kOrigin;
    const AcGeInterval interval = CurveInterval(*curve);
    return curve->evalPoint(upper ? interval.upperBound() : interval.lowerBound());
}

}  // namespace

AcGePoint3d GetElementEndPoint(const CKlvBoundaryNode& record, int16_t end)
{
    const CKlvElement* element = record.GetElement();
    if (!element || (end != 0 && end != 1))
        return AcGePoint3d::kOrigin;
    AcGePoint2d p;
    if (end == 0) {
        p = EndOf(*element, false);
    } else {
        boost::mutex::scoped_lock lock(gEndPointMutex);
        p = EndOf(*element, true);
    }
    return AcGePoint3d(p.x, p.y, 0.0);
}

AcGeVector3d GetEndDirection(const CKlvBoundaryNode& record, const int16_t& end)
{
    const CKlvElement* element = record.GetElement();
    if (!element || (end != 0 && end != 1) || !element->GetCurve())
        return AcGeVector3d(0.0, 0.0, 0.0);
    AcGePoint3d target;
    if (element->IsLine()) {
        target = GetElementEndPoint(record, static_cast<int16_t>(1 - end));
    } else if (element->IsArc() || element->IsSpline() || element->IsEllipticalArc()) {
        const AcGeInterval interval = CurveInterval(*element->GetCurve());
        // With a range of 2 to 10, end 0 looks at parameter 4 and end 1 at 8, so both look inward
        // from their own end.
        const double param = interval.lowerBound() + (end == 0 ? 0.25 : 0.75) * interval.length();
        // The source entity is asked at the parameter taken from the 2D curve, which relies on
        // both sharing one parameter range. Z is dropped to keep the result flat.
        if (element->HasSource()) {
            const AcDbCurve* source = AcDbCurve::cast(element->GetSourceEntity());
            AcGePoint3d point;
            if (source && source->getPointAtParam(param, point) == Acad::eOk)
                target.set(point.x, point.y, 0.0);
        } else {
            const AcGePoint2d p = element->GetCurve()->evalPoint(param);
            target.set(p.x, p.y, 0.0);
        }
    } else {
        return AcGeVector3d(0.0, 0.0, 0.0);
    }
    const AcGePoint3d from = GetElementEndPoint(record, end);
    return AcGeVector3d(target.x - from.x, target.y - from.y, 0.0);
}

AcGeVector3d GetEndTangent(const CKlvBoundaryNode& record, const int16_t& end)
{
    const CKlvElement* element = record.GetElement();
    if (!element || (end != 0 && end != 1) || !element->GetCurve())
        return AcGeVector3d(0.0, 0.0, 0.0);
    // Lines take the chord to their other end; a circle or any remaining kind gets the zero vector
    // from there.
    if (!element->IsArc() && !element->IsSpline() && !element->IsEllipticalArc())
        return GetEndDirection(record, end);
    const AcGeInterval interval = CurveInterval(*element->GetCurve());
    AcGeVector2dArray derivatives;
    element->GetCurve()->evalPoint(end == 0 ? interval.lowerBound() : interval.upperBound(), 1, derivatives);
    if (derivatives.length() < 1 || derivatives[0].length() <= 0.0)
        return AcGeVector3d(0.0, 0.0, 0.0);
    // The first derivative points towards rising parameters, which leads out of the element at end
    // 1, so it is negated there. The result keeps the derivative's length and is not a unit
    // vector.
    const AcGeVector2d d = end == 0 ? derivatives[0] : -derivatives[0];
    return AcGeVector3d(d.x, d.y, 0.0);
}

// End flag, other node and payload play no part: two records of one element are equivalent, so a
// set with this order holds just one of them.
bool IterSetNodeComp::operator()(const CKlvBoundaryNode& a, const CKlvBoundaryNode& b) const
{
    const CKlvElement* ea = a.GetElement();
    const CKlvElement* eb = b.GetElement();
    // A record without an element sorts first.
    const int32_t idA = ea ? ea->m_Id : INT32_MIN;
    const int32_t idB = eb ? eb->m_Id : INT32_MIN;
    return idA < idB;
}
