#pragma once
#include <vector>

#include "ge/geent2d.h"
#include "ge/geintrvl.h"

// A bounded planar curve C(t) over the interval [lower, upper].
//
// Every curve keeps its parameterisation: setInterval() trims or extends the
// range without changing which point belongs to which parameter, and
// evalPoint() also answers slightly outside the interval (lines, arcs and
// ellipses by their formula, NURBS by extending their end spans).
//
// The numerics work in coordinates relative to anchor(), a point near the
// curve, so that results stay accurate far from the origin: a point returned by
// closestPointTo() passes isOn() with AcGeContext::gTol even near 1e6.
//
// Non-finite input never loops or crashes: results are then NaN or the
// fallbacks stated with each operation.
class AcGeCurve2d : public AcGeEntity2d {
public:
    typedef AcGePoint2d PointType;
    typedef AcGeVector2d VectorType;

    AcGeCurve2d* copy() const override = 0;
    Adesk::Boolean isKindOf(AcGe::EntityId id) const override
    {
        return id == AcGe::kCurve2d || AcGeEntity2d::isKindOf(id);
    }

    void getInterval(AcGeInterval& range) const;  // keeps range's tolerance
    void getInterval(AcGeInterval& range, AcGePoint2d& start, AcGePoint2d& end) const;
    // Only bounded ranges with lower <= upper are taken; false otherwise.
    virtual Adesk::Boolean setInterval(const AcGeInterval& range);
    Adesk::Boolean hasStartPoint(AcGePoint2d& p) const;
    Adesk::Boolean hasEndPoint(AcGePoint2d& p) const;

    AcGePoint2d evalPoint(double param) const;
    // Point and the first numDeriv derivatives (at most 2 are computed; higher ones are zero).
    AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2dArray& derivatives) const;

    // Arc length between two parameters (either order), to within tol.
    virtual double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const;
    // The parameter at arc length len from datum, forward (rising parameter) or
    // backward. A length beyond the interval's end gives that end; len <= 0 gives datum.
    virtual double paramAtLength(double datum, double len, Adesk::Boolean forward = true,
                                 double tol = AcGeContext::gTol.equalPoint()) const;
    // Parameter of the curve point closest to p, always inside [lower, upper]
    // (closed curves give the parameter inside their own interval).
    virtual double paramOf(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isOn(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    Adesk::Boolean isOn(const AcGePoint2d& p, double& param, const AcGeTol& tol = AcGeContext::gTol) const;
    // evalPoint(paramOf(p)).
    AcGePoint2d closestPointTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    // Closest pair of points of two curves: returns the point on this curve and
    // writes the point on the other. Crossing curves give a crossing point.
    AcGePoint2d closestPointTo(const AcGeCurve2d& other, AcGePoint2d& pntOnOtherCrv,
                               const AcGeTol& tol = AcGeContext::gTol) const;
    double distanceTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;

    // Pieces [lower, t] and [t, upper] of the same class and parameterisation,
    // owned by the caller. t within 1e-12 (relative to the range) of lower gives
    // piece1 = null and piece2 = a copy; of upper, piece1 = a copy and piece2 =
    // null; outside the interval or not finite, both null.
    virtual void getSplitCurves(double t, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const;
    // Start and end point within tol.equalPoint().
    virtual Adesk::Boolean isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
    // As AcGeCurve3d::transformBy: the parameterisation is kept (an ellipse's
    // shifts with its new principal axes); false and unchanged for a
    // non-finite matrix, a non-uniform scale of a circular arc, or a singular
    // map of an arc or ellipse. A mirror turns an arc's sense.
    virtual Adesk::Boolean transformBy(const AcGeMatrix2d& xform) = 0;

    // Numerical core shared by all algorithms of the library.
    virtual AcGePoint2d anchor() const = 0;
    // C(t) - anchor() and, when asked, C'(t) and C''(t).
    virtual void evalLocal(double t, AcGeVector2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const = 0;
    // Ascending parameters from..to (both included) between which the curve is
    // smooth and turns by at most about a quarter turn.
    virtual void getBreakParams(double from, double to, std::vector<double>& breaks) const;
    // Parameter in [lower, upper] of the point closest to anchor() + q.
    virtual double closestParam(const AcGeVector2d& q) const;

    double lowerParam() const { return m_lower; }
    double upperParam() const { return m_upper; }

protected:
    AcGeCurve2d(double lower, double upper) : m_lower(lower), m_upper(upper) {}
    // A copy of this curve restricted to [a, b]; getSplitCurves uses it.
    virtual AcGeCurve2d* makePiece(double a, double b) const;

    double m_lower;
    double m_upper;
};
