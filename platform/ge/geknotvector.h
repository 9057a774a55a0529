/*
 * Wraps an array of doubles as a knot vector, adding a tolerance and the queries that depend on
 * it. Only insert() looks for the place that keeps the sequence sorted; the other edits take the
 * caller's value or index as it is, and isValid() tells whether the order still holds.
 */
#pragma once
#include "ge/acarray.h"
#include "ge/geintrvl.h"

// Non-decreasing sequence of knots. Two knots closer than tolerance() count as
// one knot of higher multiplicity.
class AcGeKnotVector {
public:
    static constexpr double globalKnotTolerance = 1.0e-9;

    explicit AcGeKnotVector(int arraySize = 0, int growSize = 8);
    AcGeKnotVector(int size, const double source[], double tol = globalKnotTolerance);
    explicit AcGeKnotVector(const AcGeDoubleArray& source, double tol = globalKnotTolerance);

    // Gives write access with no order check, so a caller that changes a knot must keep it between
    // its neighbours.
    double& operator[](int i) { return m_knots[i]; }
    double operator[](int i) const { return m_knots[i]; }
    int length() const { return m_knots.length(); }
    int logicalLength() const { return m_knots.length(); }
    Adesk::Boolean isEmpty() const { return m_knots.isEmpty(); }
    // An empty vector reports 0 for both ends, which looks like a real range; contains() tests
    // isEmpty() first for that reason.
    double startParam() const { return isEmpty() ? 0.0 : m_knots.first(); }
    double endParam() const { return isEmpty() ? 0.0 : m_knots.last(); }
    double tolerance() const { return m_tol; }
    AcGeKnotVector& setTolerance(double tol)
    {
        m_tol = tol;
        return *this;
    }

    int append(double knot) { return m_knots.append(knot); }
    AcGeKnotVector& insertAt(int i, double knot, int multiplicity = 1);
    AcGeKnotVector& insert(double knot);
    AcGeKnotVector& removeAt(int i)
    {
        m_knots.removeAt(i);
        return *this;
    }
    AcGeKnotVector& setLogicalLength(int n)
    {
        m_knots.setLogicalLength(n);
        return *this;
    }

    // Multiplicity of the knot at index i (counting knots within tolerance()).
    int multiplicityAt(int i) const;
    // The argument type picks the overload: multiplicityAt(1) asks about the second knot,
    // multiplicityAt(1.0) about the value 1.
    int multiplicityAt(double param) const;
    // Counts the spans between distinct knots: 0, 0, 0, 1, 2, 2, 2 gives 2.
    int numIntervals() const;
    void getDistinctKnots(AcGeDoubleArray& knots, AcGeIntArray* multiplicity = nullptr) const;
    Adesk::Boolean contains(double param) const;
    Adesk::Boolean isOn(double knot) const { return multiplicityAt(knot) > 0; }
    // Non-decreasing and finite.
    Adesk::Boolean isValid() const;
    Adesk::Boolean isEqualTo(const AcGeKnotVector& other) const;
    const double* getPtr() const { return m_knots.asArrayPtr(); }
    const AcGeDoubleArray& asArray() const { return m_knots; }

private:
    AcGeDoubleArray m_knots;
    double m_tol = globalKnotTolerance;
};
