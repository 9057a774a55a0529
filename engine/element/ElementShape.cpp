// Where an element may be cut, and a closed arc turned into its circle.
#include "gearc2d.h"
#include "geintrvl.h"
#include "engine/element/KlvElement.h"

bool CKlvElement::IsInteriorParam(const double& t) const
{
    return m_pCurve && IsInteriorParam(t, IsClosed());
}

bool CKlvElement::IsInteriorParam(const double& t, bool closed) const
{
    if (!m_pCurve)
        return false;
    if (closed)
        return true;
    AcGeInterval interval(1e-12);
    m_pCurve->getInterval(interval);
    // Both comparisons are strict: on [0, 10] with m_ParamTol 0.5, a cut at 0.5 is refused and one
    // at 0.6 accepted.
    return interval.lowerBound() + m_ParamTol < t && t < interval.upperBound() - m_ParamTol;
}

void CKlvElement::ArcToCircle()
{
    const AcGeCircArc2d* arc = AsArc();
    if (!arc)
        return;
    // Built before the delete, because `arc` points at m_pCurve itself.
    AcGeCircArc2d* circle = new AcGeCircArc2d(arc->center(), arc->radius());
    delete m_pCurve;
    m_pCurve = circle;
    m_Kind = ELEMENT_CIRCLE;
    // A link left here would keep answering queries from the arc's entity.
    m_Source = boost::any();
}
