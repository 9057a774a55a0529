#pragma once
// Tolerances. Two points are equal when their distance is at most equalPoint();
// two directions are equal when their unit vectors differ by at most equalVector().

class AcGeTol {
public:
    constexpr AcGeTol() : m_point(1.0e-10), m_vector(1.0e-12) {}
    constexpr AcGeTol(double point, double vector) : m_point(point), m_vector(vector) {}
    constexpr double equalPoint() const { return m_point; }
    constexpr double equalVector() const { return m_vector; }
    void setEqualPoint(double v) { m_point = v; }
    void setEqualVector(double v) { m_vector = v; }

private:
    double m_point;
    double m_vector;
};

// gTol is constexpr so that program globals copied from it while other
// translation units are still initialising already see its values. It is
// immutable on purpose: curves are evaluated on worker threads.
struct AcGeContext {
    static constexpr AcGeTol gTol{1.0e-10, 1.0e-12};
};
