// The engine's reading of drawing entities: an element from a curve or point
// entity of the source list, one reader per entity class.
#include "engine/element/KlvElement.h"

#include <memory>

#include "acadstrc.h"
#include "dbcurve.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbspline.h"
#include "geell2d.h"
#include "gearc2d.h"
#include "geintrvl.h"
#include "gelnsg2d.h"
#include "genurb2d.h"
#include "gepnt2d.h"
#include "gepnt3d.h"
#include "gevec2d.h"
#include "rxobject.h"
#include "engine/common/NonFinite.h"
#include "engine/element/CurveConversion.h"
#include "engine/element/ElementId.h"
#include "engine/element/StraightSpline.h"
#include "engine/run/RunParameters.h"
#include "frame/ErrorBox.h"

namespace {

// Dropping Z projects the geometry, so entities at different heights land in one plane.
AcGePoint2d XY(const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); }

}  // namespace

// The caller owns the result, which comes back even when nothing could be read; it then holds
// neither curve nor point.
CKlvElement* CKlvElement::FromEntity(const SourceList::iterator& source)
{
    // A cancel while the curve is divided leaves no element behind.
    std::unique_ptr<CKlvElement> element(new CKlvElement);
    element->MakeFromEntity(source);
    return element.release();
}

// The source is stored first because the readers may clear it again: lines do not keep their
// entity. Curves are recognised by cast, derived classes included, while a point must be exactly
// AcDbPoint.
void CKlvElement::MakeFromEntity(const SourceList::iterator& source)
{
    m_bNonFinite = false;
    m_Source = source;
    const AcRxObject* entity = *source;
    if (const AcDbCurve* curve = AcDbCurve::cast(entity))
        ReadCurveEntity(*curve);
    else if (entity && entity->isA() == AcDbPoint::desc())
        ReadPointEntity(*static_cast<const AcDbPoint*>(entity));
    if (!m_pCurve && !m_pPoint)
        m_Source = boost::any();  // only elements with geometry keep their entity
    // A non-finite element stops here, without an id and without completed geometry. An entity of
    // an unhandled class does go on and uses up an id.
    if (m_bNonFinite)
        return;
    m_Id = DrawElementId();
    CompleteGeometry();
}

// Checks the ends and the length, then picks a reader by exact class. A curve matching no branch
// leaves the element without geometry.
void CKlvElement::ReadCurveEntity(const AcDbCurve& curve)
{
    AcGeInterval interval(1e-12);
    double startParam = 0.0, endParam = 0.0;
    curve.getStartParam(startParam);
    curve.getEndParam(endParam);
    interval.set(startParam, endParam);
    AcGePoint3d start, end;
    curve.getStartPoint(start);
    curve.getEndPoint(end);
    m_bNonFinite = IsNonFiniteXY(start) || IsNonFiniteXY(end);
    double length = 0.0;
    // A curve that cannot be measured goes on to its class, which decides.
    const bool measured = curve.getDistAtParam(endParam, length) == Acad::eOk;
    // A NaN length fails the comparison below and an infinite one exceeds it, so both reach a
    // class reader, which returns at once on this flag.
    if (measured && IsNonFinite(length))
        m_bNonFinite = true;
    // A curve no longer than the fuzz collapses to its start point, whatever its class. Length is
    // tested, not the distance between the ends, so a full circle is not mistaken for a point.
    // Without the measured test, a failed measurement would leave length at 0 and make a point
    // too.
    if (measured && length <= g_RunParameters.m_SubFuzz) {
        if (!m_bNonFinite)
            SetPoint(XY(start));
    } else if (curve.isA() == AcDbLine::desc()) {
        ReadLineEntity(static_cast<const AcDbLine&>(curve));
    } else if (curve.isA() == AcDbArc::desc()) {
        ReadArcEntity(static_cast<const AcDbArc&>(curve), interval);
    } else if (curve.isA() == AcDbCircle::desc()) {
        ReadCircleEntity(static_cast<const AcDbCircle&>(curve));
    } else if (curve.isA() == AcDbSpline::desc()) {
        ReadSplineEntity(static_cast<const AcDbSpline&>(curve), start, end, interval);
    } else if (curve.isA() == AcDbEllipse::desc()) {
        ReadEllipseEntity(static_cast<const AcDbEllipse&>(curve), interval);
    }
}

void CKlvElement::ReadLineEntity(const AcDbLine& line)
{
    if (m_bNonFinite)
        return;
    m_Kind = ELEMENT_LINE;
    m_pCurve = new AcGeLineSeg2d(XY(line.startPoint()), XY(line.endPoint()));
    // The segment stands on its own, so the link to the entity is dropped.
    m_Source = boost::any();
}

// The ends were checked by the caller, but the arc is built from centre, radius and angles, so
// these are checked as well before anything is allocated.
void CKlvElement::ReadArcEntity(const AcDbArc& arc, const AcGeInterval& interval)
{
    const AcGePoint3d center = arc.center();
    if (IsNonFinite(arc.startAngle()) || IsNonFinite(arc.endAngle()) || IsNonFinite(arc.radius()) ||
        IsNonFiniteXY(center))
        m_bNonFinite = true;
    if (m_bNonFinite)
        return;
    m_Kind = ELEMENT_ARC;
    // Angles count from the X axis, counterclockwise.
    m_pCurve =
        new AcGeCircArc2d(XY(center), arc.radius(), arc.startAngle(), arc.endAngle(), AcGeVector2d::kXAxis, false);
    // Bounds the 2D arc by the entity's own start and end parameters.
    m_pCurve->setInterval(interval);
}

// Needs no interval: centre and radius alone make a full circle.
void CKlvElement::ReadCircleEntity(const AcDbCircle& circle)
{
    if (IsNonFinite(circle.radius()) || IsNonFiniteXY(circle.center()))
        m_bNonFinite = true;
    if (m_bNonFinite)
        return;
    m_Kind = ELEMENT_CIRCLE;
    m_pCurve = new AcGeCircArc2d(XY(circle.center()), circle.radius());
}

void CKlvElement::ReadSplineEntity(const AcDbSpline& spline, const AcGePoint3d& start, const AcGePoint3d& end,
                                   const AcGeInterval& interval)
{
    if (m_bNonFinite)
        return;
    // A straight spline becomes a plain line between its ends and, like a line, forgets its
    // entity.
    if (IsStraightSpline(&spline)) {
        m_Kind = ELEMENT_LINE;
        m_pCurve = new AcGeLineSeg2d(XY(start), XY(end));
        m_Source = boost::any();
    } else if ((m_pCurve = SplineToNurbCurve2d(&spline)) != nullptr) {
        // The kind is set only once the conversion has succeeded, so a failed one never claims to
        // be a spline.
        m_Kind = ELEMENT_SPLINE;
        m_pCurve->setInterval(interval);
    } else {
        ShowErrorBox(L"Error 33-456");
    }
}

// Like the arc reader, it checks the values the curve is built from, here both axes and the
// centre, before converting. The interval then limits the curve to the entity's range.
void CKlvElement::ReadEllipseEntity(const AcDbEllipse& ellipse, const AcGeInterval& interval)
{
    if (IsNonFiniteXY(ellipse.minorAxis()) || IsNonFiniteXY(ellipse.majorAxis()) || IsNonFiniteXY(ellipse.center()))
        m_bNonFinite = true;
    if (m_bNonFinite)
        return;
    if ((m_pCurve = EllipseToEllipArc2d(&ellipse)) != nullptr) {
        m_Kind = ELEMENT_ELLIPTICAL_ARC;
        m_pCurve->setInterval(interval);
    } else {
        ShowErrorBox(L"Error 33-456");
    }
}

void CKlvElement::ReadPointEntity(const AcDbPoint& point)
{
    const AcGePoint3d position = point.position();
    // Assigned rather than accumulated, since no earlier check has run for a point entity.
    m_bNonFinite = IsNonFiniteXY(position);
    if (!m_bNonFinite)
        SetPoint(XY(position));
}
