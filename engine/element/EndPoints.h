// The end points an element gives: none, the point of a point element, or
// the start and the end of a curve. Held in place: every pass asks for them
// per element, and a heap container per call costs more than the query.
#pragma once
#include <cstddef>

#include "gepnt2d.h"

class CEndPoints {
public:
    size_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }
    void clear() { m_Count = 0; }
    // No element gives more than two; a third point is dropped.
    void push_back(const AcGePoint2d& point)
    {
        if (m_Count < 2)
            m_Points[m_Count++] = point;
    }
    void emplace_back(double x, double y) { push_back(AcGePoint2d(x, y)); }

    const AcGePoint2d& operator[](size_t i) const { return m_Points[i]; }
    AcGePoint2d& operator[](size_t i) { return m_Points[i]; }
    const AcGePoint2d& front() const { return m_Points[0]; }
    const AcGePoint2d& back() const { return m_Points[m_Count - 1]; }
    const AcGePoint2d* begin() const { return m_Points; }
    const AcGePoint2d* end() const { return m_Points + m_Count; }

private:
    AcGePoint2d m_Points[2];
    size_t m_Count = 0;
};
