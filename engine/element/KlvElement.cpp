/*
 * Makes, copies and destroys elements and computes the data derived from their geometry. The
 * static makers allocate an empty element and hand it to a Make method, which sets geometry, kind
 * and id and then fills in length, parameter tolerance and box. Splines and elliptical arcs also
 * get a sample index, and their box is read from it, so the index has to be built first. The typed
 * accessors all go through CurveOf. An element owns its curve and its point but not its source
 * entity, which it reaches through a list position kept in m_Source.
 */
#include "engine/element/KlvElement.h"

#include <cfloat>
#include <cmath>
#include <memory>

#include "acadstrc.h"
#include "dbcurve.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbspline.h"
#include "gearc2d.h"
#include "gecurv2d.h"
#include "geell2d.h"
#include "gegbl.h"
#include "geintrvl.h"
#include "gelnsg2d.h"
#include "genurb2d.h"
#include "gepnt2d.h"
#include "gepnt3d.h"
#include "gevec2d.h"
#include "rxobject.h"
#include "engine/element/CurveDivision.h"
#include "frame/DebugTrace.h"
#include "engine/element/ElementId.h"
#include "engine/common/NonFinite.h"
#include "engine/run/RunParameters.h"
#include "frame/ResultCodes.h"

namespace {

bool IsCurveKind(int16_t kind)
{
    return kind == ELEMENT_LINE || kind == ELEMENT_ARC || kind == ELEMENT_CIRCLE || kind == ELEMENT_SPLINE ||
           kind == ELEMENT_ELLIPTICAL_ARC;
}

// fmin and fmax return the other operand when one is NaN, so a NaN coordinate does not displace a
// finite corner.
void Envelope(AcGePoint2d& boxMin, AcGePoint2d& boxMax, const AcGePoint2d& p)
{
    boxMin.set(std::fmin(boxMin.x, p.x), std::fmin(boxMin.y, p.y));
    boxMax.set(std::fmax(boxMax.x, p.x), std::fmax(boxMax.y, p.y));
}

}  // namespace

CKlvElement* CKlvElement::FromCurve(AcGeCurve2d* curve, int16_t kind)
{
    // A cancel while the curve is divided leaves no element behind.
    std::unique_ptr<CKlvElement> element(new CKlvElement);
    element->MakeFromCurve(curve, kind);
    return element.release();
}

// Any count other than two or three gives an element of kind ELEMENT_NONE without a curve, for
// which IsValid is false. The caller gets an object even then and has to destroy it.
CKlvElement* CKlvElement::FromPoints(const std::vector<AcGePoint2d>& points)
{
    CKlvElement* element = new CKlvElement;
    element->MakeFromPoints(points);
    return element;
}

CKlvElement* CKlvElement::FromPoints3d(const std::vector<AcGePoint3d>& points)
{
    std::vector<AcGePoint2d> flat;
    CopyItemPoints(points, flat);
    return FromPoints(flat);
}

CKlvElement* CKlvElement::FromPoint(const AcGePoint2d& point)
{
    CKlvElement* element = new CKlvElement;
    element->MakeFromPoint(point);
    return element;
}

void CKlvElement::MakeFromCurve(AcGeCurve2d* curve, int16_t kind)
{
    // Ownership passes before anything can throw, so an element given up on a cancel takes the
    // curve with it. Curve and kind must both be set before the checks below, since AsArc and its
    // siblings read them.
    m_pCurve = curve;
    // A kind that names no curve would make the element's queries misread it.
    m_Kind = curve && IsCurveKind(kind) ? static_cast<ElementKind>(kind) : ELEMENT_NONE;
    m_Id = DrawElementId();
    m_bNonFinite = false;
    if (!curve)
        return;
    // Arcs, circles and elliptical arcs are tested by their defining values; other curves, such as
    // lines and splines, by the points at their two ends.
    if (const AcGeCircArc2d* arc = AsArc()) {
        m_bNonFinite = IsNonFinite(arc->startAng()) || IsNonFinite(arc->endAng()) || IsNonFinite(arc->radius()) ||
                       IsNonFiniteXY(arc->center());
    } else if (const AcGeCircArc2d* circle = AsCircle()) {
        m_bNonFinite = IsNonFinite(circle->radius()) || IsNonFiniteXY(circle->center());
    } else if (const AcGeEllipArc2d* ellipse = AsEllipticalArc()) {
        m_bNonFinite = IsNonFiniteXY(ellipse->minorAxis()) || IsNonFiniteXY(ellipse->majorAxis()) ||
                       IsNonFiniteXY(ellipse->center());
    } else {
        AcGeInterval interval(1e-12);
        curve->getInterval(interval);
        m_bNonFinite = IsNonFiniteXY(curve->evalPoint(interval.upperBound())) ||
                       IsNonFiniteXY(curve->evalPoint(interval.lowerBound()));
    }
    // Length, index and box stay at their initial values, as dividing or measuring a non-finite
    // curve would have no meaning; IsValid reports the element as unusable.
    if (m_bNonFinite)
        return;
    CompleteGeometry();
}

void CKlvElement::MakeFromPoints(const std::vector<AcGePoint2d>& points)
{
    if (points.empty())
        return;
    SetGeometryFromPoints(points);
    // Lines and arcs need no sample index, so CompleteGeometry is not called here.
    ComputeBoundingBox();
    ComputeLength(m_pCurve, m_Length, m_ParamTol);
}

void CKlvElement::MakeFromPoint(const AcGePoint2d& point)
{
    SetPoint(point);
    m_Id = DrawElementId();
    m_bNonFinite = IsNonFiniteXY(point);
    if (m_bNonFinite)
        return;
    ComputeBoundingBox();
    // m_pCurve is null for a point, which gives length 0 and tolerance 0.
    ComputeLength(m_pCurve, m_Length, m_ParamTol);
}

void CKlvElement::SetPoint(const AcGePoint2d& point)
{
    m_Kind = ELEMENT_POINT;
    m_pPoint = new AcGePoint2d(point);
    // The box of a point is the point; ComputeBoundingBox leaves it so.
    m_BoxMin = point;
    m_BoxMax = point;
}

void CKlvElement::SetGeometryFromPoints(const std::vector<AcGePoint2d>& points)
{
    m_bNonFinite = false;
    for (const AcGePoint2d& p : points)
        m_bNonFinite = m_bNonFinite || IsNonFiniteXY(p);
    // Existing geometry is kept: a new pointer written over it would leak the old object.
    if (m_pCurve || m_pPoint)
        return;
    if (points.size() == 2) {
        m_pCurve = new AcGeLineSeg2d(points.front(), points.back());
        m_Kind = ELEMENT_LINE;
        m_Id = DrawElementId();
    } else if (points.size() == 3) {
        // The points are the start, a point on the way and the end, so their order fixes the
        // direction of the arc.
        m_pCurve = new AcGeCircArc2d(points[0], points[1], points[2]);
        m_Kind = ELEMENT_ARC;
        m_Id = DrawElementId();
    }
}

void CKlvElement::CompleteGeometry()
{
    ComputeLength(m_pCurve, m_Length, m_ParamTol);
    if (m_pCurve && (m_Kind == ELEMENT_SPLINE || m_Kind == ELEMENT_ELLIPTICAL_ARC)) {
        std::set<double> params;
        // The samples are taken at a length step of three times m_MainFuzz: a fuzz of 0.5 gives
        // 1.5.
        DivideElementByLength(*this, 3.0 * g_RunParameters.m_MainFuzz, params);
        if (m_Kind == ELEMENT_ELLIPTICAL_ARC)
            SimplifyCurveParams(*this, params);
        BuildParamIndex(params);
    }
    // Last, because the box of a spline or elliptical arc is the bounds of the sample tree just
    // built.
    ComputeBoundingBox();
}

// Deep copy: curve and point are duplicated, so both elements can be destroyed independently.
// m_SplitParams and m_Source are left empty, and the copy therefore answers from its own 2D curve.
CKlvElement::CKlvElement(const CKlvElement& other)
{
    if (other.m_pCurve && other.m_Kind != ELEMENT_POINT)
        m_pCurve = static_cast<AcGeCurve2d*>(other.m_pCurve->copy());
    if (other.m_pPoint && other.m_Kind == ELEMENT_POINT)
        m_pPoint = new AcGePoint2d(*other.m_pPoint);
    m_Kind = other.m_Kind;
    m_bNonFinite = other.m_bNonFinite;
    m_BoxMin = other.m_BoxMin;
    m_BoxMax = other.m_BoxMax;
    m_Length = other.m_Length;
    m_ParamTol = other.m_ParamTol;
    m_ChordStep = other.m_ChordStep;
    // Copied links would still designate the other element's index: the copy
    // indexes the same parameters on its own curve.
    if (!other.m_ParamEntries.empty()) {
        std::set<double> params;
        for (const ParamEntry& entry : other.m_ParamEntries)
            params.insert(entry.first);
        // Runs after the curve and the kind are in place, since the samples are taken on this
        // element's curve.
        IndexParams(params);
    }
    m_Id = DrawElementId();
}

// The source entity is not deleted: m_Source holds only a position in a list owned elsewhere.
CKlvElement::~CKlvElement()
{
    delete m_pCurve;
    delete m_pPoint;
}

// paramTol is 0.45 of m_ElementalFuzz turned into parameter units at the curve's average speed.
// With fuzz 0.1, length 10 and a span of 2 it is 0.1 / 10 * 2 * 0.45 = 0.009, a length of 0.045,
// so the margins at both ends together stay below one fuzz.
void CKlvElement::ComputeLength(const AcGeCurve2d* curve, double& length, double& paramTol)
{
    length = 0.0;
    paramTol = 0.0;
    if (!curve)
        return;
    AcGeInterval interval(1e-12);
    curve->getInterval(interval);
    const double span = interval.upperBound() - interval.lowerBound();
    length = curve->length(interval.lowerBound(), interval.upperBound(), gEngineTol.equalPoint());
    // A curve without length has no interior: its whole range is within
    // tolerance of its ends (the formula would divide by zero).
    if (length > 0.0 && std::isfinite(length))
        paramTol = g_RunParameters.m_ElementalFuzz / length * span * 0.45;
    else
        paramTol = span;
}

void CKlvElement::ComputeBoundingBox()
{
    switch (m_Kind) {
    case ELEMENT_LINE:
    case ELEMENT_ARC: {
        CEndPoints ends;
        GetEndPoints(ends);
        if (ends.empty())
            return;
        m_BoxMin = m_BoxMax = ends.front();
        for (const AcGePoint2d& p : ends)
            Envelope(m_BoxMin, m_BoxMax, p);
        if (const AcGeCircArc2d* arc = AsArc()) {
            const AcGePoint2d c = arc->center();
            const double r = arc->radius();
            // An arc can reach beyond its end points only at the four axis extremes of its circle,
            // and only those on the arc count. A unit arc from 45 to 135 degrees has both ends at
            // y = 0.707, but (0, 1) lies on it and raises the top to 1.
            for (const AcGePoint2d& p : {AcGePoint2d(c.x - r, c.y), AcGePoint2d(c.x + r, c.y),
                                         AcGePoint2d(c.x, c.y - r), AcGePoint2d(c.x, c.y + r)}) {
                if (arc->isOn(p, gEngineTol))
                    Envelope(m_BoxMin, m_BoxMax, p);
            }
        }
        break;
    }
    case ELEMENT_CIRCLE:
        if (const AcGeCircArc2d* circle = AsCircle()) {
            const AcGePoint2d c = circle->center();
            const double r = circle->radius();
            m_BoxMin.set(c.x - r, c.y - r);
            m_BoxMax.set(c.x + r, c.y + r);
        }
        break;
    case ELEMENT_SPLINE:
    case ELEMENT_ELLIPTICAL_ARC:
        // The box encloses the samples, not the exact curve. Without samples the tree has no
        // meaningful bounds, so the box stays as it was.
        if (!m_ParamEntries.empty()) {
            const auto bounds = m_SampleTree.bounds();
            namespace bg = boost::geometry;
            m_BoxMin.set(bg::get<bg::min_corner, 0>(bounds), bg::get<bg::min_corner, 1>(bounds));
            m_BoxMax.set(bg::get<bg::max_corner, 0>(bounds), bg::get<bg::max_corner, 1>(bounds));
        }
        break;
    default:
        break;
    }
}

// Both tests are needed for the static_casts of the accessors. Arc and circle share the type
// kCircArc2d and differ only by kind, while the kind given to FromCurve is the caller's word and
// says nothing certain about the object's class.
AcGeCurve2d* CKlvElement::CurveOf(ElementKind kind, int type) const
{
    return m_Kind == kind && m_pCurve && m_pCurve->type() == type ? m_pCurve : nullptr;
}

AcGeLineSeg2d* CKlvElement::AsLine() const
{
    return static_cast<AcGeLineSeg2d*>(CurveOf(ELEMENT_LINE, AcGe::kLineSeg2d));
}

AcGeCircArc2d* CKlvElement::AsArc() const
{
    return static_cast<AcGeCircArc2d*>(CurveOf(ELEMENT_ARC, AcGe::kCircArc2d));
}

AcGeCircArc2d* CKlvElement::AsCircle() const
{
    return static_cast<AcGeCircArc2d*>(CurveOf(ELEMENT_CIRCLE, AcGe::kCircArc2d));
}

AcGeNurbCurve2d* CKlvElement::AsSpline() const
{
    return static_cast<AcGeNurbCurve2d*>(CurveOf(ELEMENT_SPLINE, AcGe::kNurbCurve2d));
}

AcGeEllipArc2d* CKlvElement::AsEllipticalArc() const
{
    return static_cast<AcGeEllipArc2d*>(CurveOf(ELEMENT_ELLIPTICAL_ARC, AcGe::kEllipArc2d));
}

AcRxObject* CKlvElement::GetSourceEntity() const
{
    if (m_Source.empty())
        return nullptr;
    // The pointer form of any_cast gives null for another content type instead of throwing.
    const SourceList::iterator* position = boost::any_cast<SourceList::iterator>(&m_Source);
    if (!position) {
        DebugTrace(L"\n---- IterError! ----");
        return nullptr;
    }
    // The first dereference gives the iterator, the second the entity in the list node, so the
    // node must still exist when this is called.
    return **position;
}

int CopyItemPoints(const std::vector<AcGePoint3d>& points, std::vector<AcGePoint2d>& out)
{
    // Earlier content of `out` is replaced, not extended.
    out.clear();
    out.reserve(points.size());
    for (const AcGePoint3d& p : points)
        out.emplace_back(p.x, p.y);
    return RESULT_OK;
}
