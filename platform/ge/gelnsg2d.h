#pragma once
#include "ge/gecurv2d.h"

// Straight segment C(t) = start + t (end - start): parameter 0 at the first
// point, 1 at the second. A zero-length segment is valid and behaves as a point.
class AcGeLineSeg2d : public AcGeCurve2d {
public:
    AcGeLineSeg2d();  // from the origin to (1, 0)
    AcGeLineSeg2d(const AcGePoint2d& start, const AcGePoint2d& end);
    AcGeLineSeg2d(const AcGePoint2d& start, const AcGeVector2d& span);  // to start + span

    AcGeLineSeg2d& set(const AcGePoint2d& start, const AcGePoint2d& end);
    AcGeLineSeg2d& set(const AcGePoint2d& start, const AcGeVector2d& span);

    // Points at the ends of the current interval.
    AcGePoint2d startPoint() const { return evalPoint(m_lower); }
    AcGePoint2d endPoint() const { return evalPoint(m_upper); }
    AcGePoint2d midPoint() const { return evalPoint(0.5 * (m_lower + m_upper)); }
    AcGePoint2d pointOnLine() const { return m_base; }
    // Unit direction; the zero vector for a zero-length segment.
    AcGeVector2d direction() const { return m_span.normal(); }
    using AcGeCurve2d::length;
    double length() const { return length(m_lower, m_upper); }

    AcGe::EntityId type() const override { return AcGe::kLineSeg2d; }
    AcGeLineSeg2d* copy() const override { return new AcGeLineSeg2d(*this); }
    Adesk::Boolean isValid() const override;
    Adesk::Boolean transformBy(const AcGeMatrix2d& xform) override;

    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    double paramAtLength(double datum, double len, Adesk::Boolean forward = true,
                         double tol = AcGeContext::gTol.equalPoint()) const override;
    AcGePoint2d anchor() const override { return m_base; }
    void evalLocal(double t, AcGeVector2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const override;
    double closestParam(const AcGeVector2d& q) const override;

    AcGeVector2d span() const { return m_span; }  // C'(t)

private:
    AcGePoint2d m_base;
    AcGeVector2d m_span;
};
