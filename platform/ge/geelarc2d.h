#pragma once
#include "ge/gecurv2d.h"

// Elliptical arc C(t) = center + a cos t * major + b sin t * minor, with major
// and minor the unit axis directions and a, b the radii. The parameter t is the
// eccentric anomaly, not the polar angle of the point: the two agree only on
// the axes. The interval is [startAng, endAng] in that parameter, endAng >
// startAng; set() adds whole turns to an end below the start and limits the
// sweep to one turn.
//
// Degenerate input: a radius that is not positive, a zero or non-finite axis,
// or parallel axes give isValid() == false; evaluation still returns the
// formula's value.
class AcGeEllipArc2d : public AcGeCurve2d {
public:
    AcGeEllipArc2d();  // unit circle about the origin
    AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                   double majorRadius, double minorRadius);
    // Axes may have any length; only their directions are used.
    AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                   double majorRadius, double minorRadius, double startAngle, double endAngle);

    AcGeEllipArc2d& set(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                        double majorRadius, double minorRadius);
    AcGeEllipArc2d& set(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                        double majorRadius, double minorRadius, double startAngle, double endAngle);

    AcGePoint2d center() const { return m_center; }
    AcGeVector2d majorAxis() const { return m_major; }
    AcGeVector2d minorAxis() const { return m_minor; }
    double majorRadius() const { return m_a; }
    double minorRadius() const { return m_b; }
    double startAng() const { return m_lower; }
    double endAng() const { return m_upper; }
    AcGePoint2d startPoint() const { return evalPoint(m_lower); }
    AcGePoint2d endPoint() const { return evalPoint(m_upper); }
    // The minor axis is a quarter turn clockwise from the major one.
    Adesk::Boolean isClockWise() const { return m_major.crossProduct(m_minor) < 0.0; }
    Adesk::Boolean isCircular(const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeEllipArc2d& setCenter(const AcGePoint2d& c);
    AcGeEllipArc2d& setAxes(const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis);
    AcGeEllipArc2d& setMajorRadius(double a);
    AcGeEllipArc2d& setMinorRadius(double b);
    AcGeEllipArc2d& setAngles(double startAngle, double endAngle);

    // Coordinates (cos t, sin t)-like of a local point in the frame that maps
    // the ellipse onto the unit circle; false when the frame is singular.
    Adesk::Boolean toCircleFrame(const AcGeVector2d& local, AcGeVector2d& uv) const;
    // theta plus the whole turns that bring it into [startAng, startAng + 2 pi).
    double wrapParam(double theta) const;

    AcGe::EntityId type() const override { return AcGe::kEllipArc2d; }
    AcGeEllipArc2d* copy() const override { return new AcGeEllipArc2d(*this); }
    Adesk::Boolean isValid() const override;
    Adesk::Boolean transformBy(const AcGeMatrix2d& xform) override;
    Adesk::Boolean isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;

    AcGePoint2d anchor() const override { return m_center; }
    void evalLocal(double t, AcGeVector2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const override;
    void getBreakParams(double from, double to, std::vector<double>& breaks) const override;

private:
    AcGePoint2d m_center;
    AcGeVector2d m_major = AcGeVector2d::kXAxis;
    AcGeVector2d m_minor = AcGeVector2d::kYAxis;
    double m_a = 1.0;
    double m_b = 1.0;
};
