// The curve of a spline and its arc lengths measured span by span: the curve
// is built once, each knot span is integrated once, and a distance or a
// parameter is then found in its span alone instead of along the whole curve.
#pragma once
#include <memory>
#include <mutex>
#include <vector>

class AcGeNurbCurve3d;

namespace cadhost {
namespace db {

class SplineLengths {
public:
    // The curve must be valid and is owned from here on.
    explicit SplineLengths(std::unique_ptr<AcGeNurbCurve3d> curve);
    ~SplineLengths();

    const AcGeNurbCurve3d& curve() const { return *m_curve; }
    // Not finite when the curve's speed is not.
    double total() const { return m_cumulative.back(); }
    // The length from the start to a parameter, clamped into the range.
    double distAt(double param) const;
    // The parameter at a distance from the start, clamped into [0, total()].
    double paramAt(double dist) const;

private:
    // The length of span i as the library's search along that span alone
    // measures it (a tolerance of its own), measured for all spans at the
    // first search: a division asks every span many times.
    double searchTotal(size_t i) const;

    std::unique_ptr<AcGeNurbCurve3d> m_curve;
    // The span ends from the start parameter to the end parameter, and the
    // length from the start to each of them.
    std::vector<double> m_breaks, m_cumulative;
    mutable std::once_flag m_searchTotalsOnce;
    mutable std::vector<double> m_searchTotals;
};

// The curve of one spline and its lengths, each made by the first reader
// that asks; readers on several threads share them. A copy starts empty: it
// belongs to another object, which builds its own.
class SplineCurveCache {
public:
    SplineCurveCache();
    SplineCurveCache(const SplineCurveCache&);
    ~SplineCurveCache();
    SplineCurveCache& operator=(const SplineCurveCache&)
    {
        reset();
        return *this;
    }

    // Null when make gives no curve. The curve stays valid until reset.
    template <class Make>
    const AcGeNurbCurve3d* curve(Make make) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return curveLocked(make);
    }
    // Null when make gives no curve. The lengths stay valid until reset.
    template <class Make>
    const SplineLengths* lengths(Make make) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_lengths) {
            if (const AcGeNurbCurve3d* c = curveLocked(make))
                m_lengths = std::make_unique<const SplineLengths>(copyOf(*c));
        }
        return m_lengths.get();
    }
    // For every change of the curve; never while another thread reads.
    void reset();

private:
    template <class Make>
    const AcGeNurbCurve3d* curveLocked(Make make) const
    {
        if (!m_curve)
            m_curve = make();
        return m_curve.get();
    }
    static std::unique_ptr<AcGeNurbCurve3d> copyOf(const AcGeNurbCurve3d& curve);

    mutable std::mutex m_mutex;
    mutable std::unique_ptr<AcGeNurbCurve3d> m_curve;
    mutable std::unique_ptr<const SplineLengths> m_lengths;
};

}  // namespace db
}  // namespace cadhost
