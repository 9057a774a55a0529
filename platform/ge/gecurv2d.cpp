/*
 * Gives planar curves their default behaviour, built on a few virtual methods each curve kind
 * supplies. A point query subtracts anchor(), passes the local vector to closestParam() and turns
 * the parameter found back into a point with evalPoint(). Measuring, splitting and curve-to-curve
 * search go to shared helpers that receive the curve itself.
 */
#include "ge/gecurv2d.h"

#include "ge/gecurvenum.h"
#include "ge/gecurveops.h"
#include "ge/gecurvepair.h"

void AcGeCurve2d::getInterval(AcGeInterval& range) const { range.set(m_lower, m_upper); }

void AcGeCurve2d::getInterval(AcGeInterval& range, AcGePoint2d& start, AcGePoint2d& end) const
{
    getInterval(range);
    start = evalPoint(m_lower);
    end = evalPoint(m_upper);
}

Adesk::Boolean AcGeCurve2d::setInterval(const AcGeInterval& range)
{
    return AcGeCurveOps::takeInterval(range, m_lower, m_upper);
}

Adesk::Boolean AcGeCurve2d::hasStartPoint(AcGePoint2d& p) const
{
    p = evalPoint(m_lower);
    return true;
}

Adesk::Boolean AcGeCurve2d::hasEndPoint(AcGePoint2d& p) const
{
    p = evalPoint(m_upper);
    return true;
}

AcGePoint2d AcGeCurve2d::evalPoint(double t) const { return AcGeCurveOps::evalPoint(*this, t); }

AcGePoint2d AcGeCurve2d::evalPoint(double t, int numDeriv, AcGeVector2dArray& derivs) const
{
    return AcGeCurveOps::evalPoint(*this, t, numDeriv, derivs);
}

double AcGeCurve2d::length(double from, double to, double tol) const { return AcGeNum::arcLength(*this, from, to, tol); }

double AcGeCurve2d::paramAtLength(double datum, double len, Adesk::Boolean forward, double tol) const
{
    return AcGeNum::paramAtLength(*this, datum, len, forward, tol);
}

void AcGeCurve2d::getBreakParams(double from, double to, std::vector<double>& breaks) const
{
    // One piece without inner breaks; a kind that turns by more than about a quarter turn must
    // override this.
    breaks.assign({from, to});
}

double AcGeCurve2d::closestParam(const AcGeVector2d& q) const { return AcGeNum::closestParam(*this, q); }

double AcGeCurve2d::paramOf(const AcGePoint2d& p, const AcGeTol&) const { return closestParam(p - anchor()); }

Adesk::Boolean AcGeCurve2d::isOn(const AcGePoint2d& p, double& param, const AcGeTol& tol) const
{
    return AcGeCurveOps::isOn(*this, p, tol.equalPoint(), param);
}

Adesk::Boolean AcGeCurve2d::isOn(const AcGePoint2d& p, const AcGeTol& tol) const
{
    double t;
    return isOn(p, t, tol);
}

AcGePoint2d AcGeCurve2d::closestPointTo(const AcGePoint2d& p, const AcGeTol&) const
{
    // Calls closestParam() directly, so an override meant to change both this and paramOf()
    // belongs there.
    return evalPoint(closestParam(p - anchor()));
}

double AcGeCurve2d::distanceTo(const AcGePoint2d& p, const AcGeTol& tol) const
{
    return closestPointTo(p, tol).distanceTo(p);
}

AcGePoint2d AcGeCurve2d::closestPointTo(const AcGeCurve2d& other, AcGePoint2d& pntOnOther, const AcGeTol& tol) const
{
    double t1, t2;
    AcGeCurvePair::closestPair(*this, other, tol.equalPoint(), t1, t2);
    // t1 belongs to this curve and t2 to the other; each is evaluated on its own curve.
    pntOnOther = other.evalPoint(t2);
    return evalPoint(t1);
}

AcGeCurve2d* AcGeCurve2d::makePiece(double a, double b) const
{
    // copy() keeps the class and parameterisation. The bounds are then written directly, without
    // setInterval()'s checks, so a and b must already be in order.
    AcGeCurve2d* c = copy();
    c->m_lower = a;
    c->m_upper = b;
    return c;
}

void AcGeCurve2d::getSplitCurves(double t, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const
{
    // The lambda lets the shared helper reach the protected, virtual makePiece().
    AcGeCurveOps::split(*this, t, [this](double a, double b) { return makePiece(a, b); }, piece1, piece2);
}

Adesk::Boolean AcGeCurve2d::isClosed(const AcGeTol& tol) const
{
    return AcGeCurveOps::isClosed(*this, tol.equalPoint());
}
