/*
 * Holds a parameter range as two numbers, a bounded flag for each side and a tolerance. The
 * default object is open on both sides, and a bound takes effect once its flag is on. The setters
 * do not compare the two numbers, so a lower bound above the upper one is stored as given.
 */
#pragma once
#include "ge/adesk.h"

// A parameter range. contains() accepts values up to tolerance() outside the
// bounds; an unbounded side accepts everything.
class AcGeInterval {
public:
    explicit AcGeInterval(double tol = 1.0e-12) : m_tol(tol) {}
    AcGeInterval(double lower, double upper, double tol = 1.0e-12)
        : m_lower(lower), m_upper(upper), m_tol(tol), m_boundedBelow(true), m_boundedAbove(true)
    {
    }
    // One-sided range: true makes bound the lower limit and leaves the top open, false makes it
    // the upper limit.
    AcGeInterval(Adesk::Boolean boundedBelow, double bound, double tol = 1.0e-12);

    // Returns the stored number even when this side is open, so ask isBoundedBelow() first.
    double lowerBound() const { return m_lower; }
    double upperBound() const { return m_upper; }
    void getBounds(double& lower, double& upper) const
    {
        lower = m_lower;
        upper = m_upper;
    }
    double tolerance() const { return m_tol; }
    AcGeInterval& setTolerance(double tol)
    {
        m_tol = tol;
        return *this;
    }
    // Keeps the tolerance.
    AcGeInterval& set(double lower, double upper);
    AcGeInterval& setLower(double lower);
    AcGeInterval& setUpper(double upper);
    AcGeInterval& set(Adesk::Boolean boundedBelow, double bound);
    AcGeInterval& set();  // unbounded on both sides

    Adesk::Boolean isBounded() const { return m_boundedBelow && m_boundedAbove; }
    Adesk::Boolean isBoundedBelow() const { return m_boundedBelow; }
    Adesk::Boolean isBoundedAbove() const { return m_boundedAbove; }
    Adesk::Boolean isUnBounded() const { return !m_boundedBelow && !m_boundedAbove; }
    // upper - lower; -1 for an interval that is not bounded on both sides.
    double length() const { return isBounded() ? m_upper - m_lower : -1.0; }
    Adesk::Boolean contains(double v) const;
    Adesk::Boolean isEqualAtLower(double v) const;
    Adesk::Boolean isEqualAtUpper(double v) const;
    // With the default tolerance, [0, 1e-13] is a singleton and [0, 1e-11] is not.
    Adesk::Boolean isSingleton() const { return isBounded() && m_upper - m_lower <= m_tol; }
    Adesk::Boolean isEqualTo(const AcGeInterval& other) const;

private:
    double m_lower = 0.0;
    double m_upper = 0.0;
    double m_tol;
    bool m_boundedBelow = false;
    bool m_boundedAbove = false;
};
