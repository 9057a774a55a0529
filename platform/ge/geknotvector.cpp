/*
 * Edits a knot sequence and answers questions about repeated knots. The tolerance decides when two
 * knots are the same, while insertion and the order check compare exact values. Interval counting
 * is built on the list of distinct knots.
 */
#include "ge/geknotvector.h"

#include <cmath>

AcGeKnotVector::AcGeKnotVector(int arraySize, int growSize) : m_knots(arraySize, growSize) {}

AcGeKnotVector::AcGeKnotVector(int size, const double source[], double tol) : m_tol(tol)
{
    // Testing source in the loop condition makes a null pointer give an empty vector, whatever
    // size says.
    for (int i = 0; i < size && source; ++i)
        m_knots.append(source[i]);
}

AcGeKnotVector::AcGeKnotVector(const AcGeDoubleArray& source, double tol) : m_knots(source), m_tol(tol) {}

AcGeKnotVector& AcGeKnotVector::insertAt(int i, double knot, int multiplicity)
{
    for (int k = 0; k < multiplicity; ++k)
        m_knots.insertAt(i, knot);
    return *this;
}

AcGeKnotVector& AcGeKnotVector::insert(double knot)
{
    int i = 0;
    // Using <= puts the new knot after its equals and keeps the order: 1 goes into 0, 1, 1, 2 at
    // index 3.
    while (i < length() && m_knots[i] <= knot)
        ++i;
    m_knots.insertAt(i, knot);
    return *this;
}

int AcGeKnotVector::multiplicityAt(int i) const
{
    if (i < 0 || i >= length())
        return 0;
    return multiplicityAt(m_knots[i]);
}

int AcGeKnotVector::multiplicityAt(double param) const
{
    int m = 0;
    for (int k = 0; k < length(); ++k)
        if (std::fabs(m_knots[k] - param) <= m_tol)
            ++m;
    return m;
}

int AcGeKnotVector::numIntervals() const
{
    AcGeDoubleArray d;
    getDistinctKnots(d);
    return d.length() > 0 ? d.length() - 1 : 0;
}

void AcGeKnotVector::getDistinctKnots(AcGeDoubleArray& knots, AcGeIntArray* multiplicity) const
{
    knots.removeAll();
    if (multiplicity)
        multiplicity->removeAll();
    for (int k = 0; k < length(); ++k) {
        // Each knot is compared with the first of its group, not with its neighbour, so a chain of
        // close knots can split. At tolerance 1e-9, the knots 0, 0.8e-9 and 1.6e-9 give two
        // distinct values, 0 and 1.6e-9.
        if (!knots.isEmpty() && std::fabs(m_knots[k] - knots.last()) <= m_tol) {
            if (multiplicity)
                ++multiplicity->last();
            continue;
        }
        knots.append(m_knots[k]);
        if (multiplicity)
            multiplicity->append(1);
    }
}

Adesk::Boolean AcGeKnotVector::contains(double param) const
{
    return !isEmpty() && param >= startParam() - m_tol && param <= endParam() + m_tol;
}

Adesk::Boolean AcGeKnotVector::isValid() const
{
    // Equal neighbours pass, since repeated knots are legal, and an empty vector passes too.
    for (int k = 0; k < length(); ++k) {
        if (!std::isfinite(m_knots[k]))
            return false;
        if (k > 0 && m_knots[k] < m_knots[k - 1])
            return false;
    }
    return true;
}

Adesk::Boolean AcGeKnotVector::isEqualTo(const AcGeKnotVector& o) const
{
    if (o.length() != length())
        return false;
    for (int k = 0; k < length(); ++k)
        if (std::fabs(m_knots[k] - o.m_knots[k]) > m_tol)
            return false;
    return true;
}
