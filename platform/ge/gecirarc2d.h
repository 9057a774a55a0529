#pragma once
#include "ge/gecurv2d.h"

// Circular arc C(t) = center + r (cos t * ref + sin t * perp), where perp is
// ref turned a quarter counter-clockwise, or clockwise for a clockwise arc.
// The parameter is the angle from ref in the arc's sense, so it is linear in
// arc length; the interval is [startAng, endAng] with endAng > startAng.
//
// set() adds whole turns to an end angle below the start angle and limits the
// sweep to one turn. A full circle runs over [0, 2 pi] from ref (+X by default).
//
// Degenerate input: a radius that is not positive or a non-finite value gives
// isValid() == false (evaluation still returns the formula's value). Three
// collinear or coincident points give an arc of radius 0 centred at the start
// point over [0, 0], with isValid() == false.
class AcGeCircArc2d : public AcGeCurve2d {
public:
    AcGeCircArc2d();  // unit circle about the origin
    AcGeCircArc2d(const AcGePoint2d& center, double radius);
    AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                  const AcGeVector2d& refVec = AcGeVector2d::kXAxis, Adesk::Boolean isClockWise = false);
    // Through start, a point on the arc and end; the parameter rises from start
    // to end whether the points turn clockwise or not; ref is +X.
    AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint);

    AcGeCircArc2d& set(const AcGePoint2d& center, double radius);
    AcGeCircArc2d& set(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                       const AcGeVector2d& refVec = AcGeVector2d::kXAxis, Adesk::Boolean isClockWise = false);
    AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint);

    AcGePoint2d center() const { return m_center; }
    double radius() const { return m_radius; }
    double startAng() const { return m_lower; }
    double endAng() const { return m_upper; }
    Adesk::Boolean isClockWise() const { return m_clockwise; }
    AcGeVector2d refVec() const { return m_ref; }
    AcGePoint2d startPoint() const { return evalPoint(m_lower); }
    AcGePoint2d endPoint() const { return evalPoint(m_upper); }

    AcGeCircArc2d& setCenter(const AcGePoint2d& c);
    AcGeCircArc2d& setRadius(double r);
    AcGeCircArc2d& setAngles(double startAngle, double endAngle);
    AcGeCircArc2d& setRefVec(const AcGeVector2d& v);

    // Angle of a direction from the centre, measured like the parameter, in [-pi, pi].
    double angleOfLocal(const AcGeVector2d& fromCenter) const;
    // theta plus the whole turns that bring it into [startAng, startAng + 2 pi).
    double wrapParam(double theta) const;

    AcGe::EntityId type() const override { return AcGe::kCircArc2d; }
    AcGeCircArc2d* copy() const override { return new AcGeCircArc2d(*this); }
    Adesk::Boolean isValid() const override;
    Adesk::Boolean transformBy(const AcGeMatrix2d& xform) override;
    Adesk::Boolean isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;

    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    double paramAtLength(double datum, double len, Adesk::Boolean forward = true,
                         double tol = AcGeContext::gTol.equalPoint()) const override;
    AcGePoint2d anchor() const override { return m_center; }
    void evalLocal(double t, AcGeVector2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const override;
    void getBreakParams(double from, double to, std::vector<double>& breaks) const override;
    double closestParam(const AcGeVector2d& q) const override;

private:
    AcGeVector2d perp() const { return m_clockwise ? -m_ref.perpVector() : m_ref.perpVector(); }

    AcGePoint2d m_center;
    double m_radius = 1.0;
    AcGeVector2d m_ref = AcGeVector2d::kXAxis;
    bool m_clockwise = false;
    bool m_degenerate = false;
};
