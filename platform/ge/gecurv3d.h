#pragma once
#include <vector>

#include "ge/geent3d.h"
#include "ge/geintrvl.h"

// Bounded spatial curve C(t) over [lower, upper]; the same conventions and
// numerics as AcGeCurve2d (local coordinates about anchor(), parameter kept by
// setInterval, closest points clamped to the interval).
class AcGeCurve3d : public AcGeEntity3d {
public:
    typedef AcGePoint3d PointType;
    typedef AcGeVector3d VectorType;

    AcGeCurve3d* copy() const override = 0;
    Adesk::Boolean isKindOf(AcGe::EntityId id) const override
    {
        return id == AcGe::kCurve3d || AcGeEntity3d::isKindOf(id);
    }

    void getInterval(AcGeInterval& range) const { range.set(m_lower, m_upper); }
    // Only bounded ranges with lower <= upper are taken.
    virtual Adesk::Boolean setInterval(const AcGeInterval& range);
    AcGePoint3d evalPoint(double param) const;
    AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivatives) const;
    virtual double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const;
    virtual double paramAtLength(double datum, double len, Adesk::Boolean forward = true,
                                 double tol = AcGeContext::gTol.equalPoint()) const;
    double paramOf(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    AcGePoint3d closestPointTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    // As AcGeCurve2d::getSplitCurves: pieces of the same class keeping the
    // parameterisation, a null piece at an end, both null outside or not finite.
    virtual void getSplitCurves(double t, AcGeCurve3d*& piece1, AcGeCurve3d*& piece2) const;
    virtual Adesk::Boolean isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
    // Maps the curve by an affine transform, keeping which parameter belongs to
    // which point (an ellipse's parameter shifts when its axes turn into new
    // principal axes). False, leaving the curve unchanged, for a matrix with a
    // non-finite entry or a map the kind cannot represent: a circular arc whose
    // plane is not scaled uniformly, a singular map of an arc or ellipse.
    virtual Adesk::Boolean transformBy(const AcGeMatrix3d& xform) = 0;

    virtual AcGePoint3d anchor() const = 0;
    virtual void evalLocal(double t, AcGeVector3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const = 0;
    virtual void getBreakParams(double from, double to, std::vector<double>& breaks) const;
    virtual double closestParam(const AcGeVector3d& q) const;

    double lowerParam() const { return m_lower; }
    double upperParam() const { return m_upper; }

protected:
    AcGeCurve3d(double lower, double upper) : m_lower(lower), m_upper(upper) {}
    // A copy of this curve restricted to [a, b]; getSplitCurves uses it.
    virtual AcGeCurve3d* makePiece(double a, double b) const;
    double m_lower;
    double m_upper;
};

// Straight curves. isOn and isColinearTo test the unbounded carrier line
// (AcGeLineSeg3d::isOn tests the segment).
class AcGeLinearEnt3d : public AcGeCurve3d {
public:
    AcGePoint3d pointOnLine() const { return m_base; }
    AcGeVector3d direction() const { return m_dir.normal(); }  // zero for a zero direction
    Adesk::Boolean isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isColinearTo(const AcGeLinearEnt3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isParallelTo(const AcGeLinearEnt3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isValid() const override;
    // Any finite affine map; a singular one may give a zero direction.
    Adesk::Boolean transformBy(const AcGeMatrix3d& xform) override;

    AcGePoint3d anchor() const override { return m_base; }
    void evalLocal(double t, AcGeVector3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const override;
    double closestParam(const AcGeVector3d& q) const override;

protected:
    AcGeLinearEnt3d(const AcGePoint3d& base, const AcGeVector3d& dir, double lower, double upper)
        : AcGeCurve3d(lower, upper), m_base(base), m_dir(dir)
    {
    }
    AcGePoint3d m_base;
    AcGeVector3d m_dir;
};

// Unbounded line through a point; its interval is [-1e100, 1e100].
class AcGeLine3d : public AcGeLinearEnt3d {
public:
    AcGeLine3d();  // the X axis
    AcGeLine3d(const AcGePoint3d& p, const AcGeVector3d& dir);
    AcGeLine3d(const AcGePoint3d& p1, const AcGePoint3d& p2);
    AcGe::EntityId type() const override { return AcGe::kLine3d; }
    AcGeLine3d* copy() const override { return new AcGeLine3d(*this); }
};

// Segment with parameter 0 at the start point and 1 at the end point.
class AcGeLineSeg3d : public AcGeLinearEnt3d {
public:
    AcGeLineSeg3d();
    AcGeLineSeg3d(const AcGePoint3d& start, const AcGePoint3d& end);
    AcGeLineSeg3d& set(const AcGePoint3d& start, const AcGePoint3d& end);
    AcGePoint3d startPoint() const { return evalPoint(m_lower); }
    AcGePoint3d endPoint() const { return evalPoint(m_upper); }
    AcGe::EntityId type() const override { return AcGe::kLineSeg3d; }
    AcGeLineSeg3d* copy() const override { return new AcGeLineSeg3d(*this); }
    // On the segment, not on its carrier line.
    Adesk::Boolean isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const
    {
        return AcGeCurve3d::isOn(p, tol);
    }
};

// Circular arc in the plane through center with the given normal; the
// parameter is the angle from refVec counter-clockwise about the normal.
// Zero radius or a zero normal give isValid() == false.
class AcGeCircArc3d : public AcGeCurve3d {
public:
    AcGeCircArc3d();
    AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec, double radius,
                  double startAngle, double endAngle);
    AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                       double radius, double startAngle, double endAngle);
    AcGePoint3d center() const { return m_center; }
    AcGeVector3d normal() const { return m_normal; }
    AcGeVector3d refVec() const { return m_ref; }
    double radius() const { return m_radius; }
    double startAng() const { return m_lower; }
    double endAng() const { return m_upper; }
    AcGe::EntityId type() const override { return AcGe::kCircArc3d; }
    AcGeCircArc3d* copy() const override { return new AcGeCircArc3d(*this); }
    Adesk::Boolean isValid() const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    // Only maps that scale the arc's plane uniformly (mirrors included).
    Adesk::Boolean transformBy(const AcGeMatrix3d& xform) override;
    AcGePoint3d anchor() const override { return m_center; }
    void evalLocal(double t, AcGeVector3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const override;
    void getBreakParams(double from, double to, std::vector<double>& breaks) const override;

private:
    AcGePoint3d m_center;
    AcGeVector3d m_normal{0, 0, 1}, m_ref{1, 0, 0};
    double m_radius = 1.0;
};

// Elliptical arc; the parameter is the eccentric anomaly as in AcGeEllipArc2d.
class AcGeEllipArc3d : public AcGeCurve3d {
public:
    AcGeEllipArc3d();
    AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                   double majorRadius, double minorRadius, double startAngle = 0.0, double endAngle = AcGe::kTwoPi);
    AcGeEllipArc3d& set(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                        double majorRadius, double minorRadius, double startAngle, double endAngle);
    AcGePoint3d center() const { return m_center; }
    AcGeVector3d majorAxis() const { return m_major; }
    AcGeVector3d minorAxis() const { return m_minor; }
    double majorRadius() const { return m_a; }
    double minorRadius() const { return m_b; }
    AcGe::EntityId type() const override { return AcGe::kEllipArc3d; }
    AcGeEllipArc3d* copy() const override { return new AcGeEllipArc3d(*this); }
    Adesk::Boolean isValid() const override;
    // Any non-singular affine map of the ellipse's plane; the axes become the
    // image's principal axes and the interval shifts with the parameter.
    Adesk::Boolean transformBy(const AcGeMatrix3d& xform) override;
    AcGePoint3d anchor() const override { return m_center; }
    void evalLocal(double t, AcGeVector3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const override;
    void getBreakParams(double from, double to, std::vector<double>& breaks) const override;

private:
    AcGePoint3d m_center;
    AcGeVector3d m_major{1, 0, 0}, m_minor{0, 1, 0};
    double m_a = 1.0, m_b = 1.0;
};
