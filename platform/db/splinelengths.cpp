#include "db/splinelengths.h"

#include "ge/acge.h"
#include "ge/gecurvenum.h"

#include <algorithm>
#include <cmath>

namespace cadhost {
namespace db {

namespace {

// The curve over one span, for the geometry library's search, which runs up
// to the end of the curve it is given.
class SpanView {
public:
    typedef AcGeVector3d VectorType;
    SpanView(const AcGeNurbCurve3d& curve, double lower, double upper)
        : m_curve(curve), m_lower(lower), m_upper(upper)
    {
    }
    void evalLocal(double t, AcGeVector3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const
    {
        m_curve.evalLocal(t, p, d1, d2);
    }
    void getBreakParams(double from, double to, std::vector<double>& breaks) const
    {
        m_curve.getBreakParams(from, to, breaks);
    }
    double lowerParam() const { return m_lower; }
    double upperParam() const { return m_upper; }

private:
    const AcGeNurbCurve3d& m_curve;
    double m_lower, m_upper;
};

// The geometry library shares its tolerance among the spans of a length:
// with the same share a span's length is the one it adds to the whole.
double SpanTolerance(size_t breaks) { return 2.0 * AcGeContext::gTol.equalPoint() / static_cast<double>(breaks); }

}  // namespace

SplineLengths::SplineLengths(std::unique_ptr<AcGeNurbCurve3d> curve) : m_curve(std::move(curve))
{
    m_curve->getBreakParams(m_curve->lowerParam(), m_curve->upperParam(), m_breaks);
    const double tol = SpanTolerance(m_breaks.size());
    double sum = 0.0;
    m_cumulative.push_back(sum);
    for (size_t i = 0; i + 1 < m_breaks.size(); ++i) {
        if (m_breaks[i + 1] > m_breaks[i])
            sum += m_curve->length(m_breaks[i], m_breaks[i + 1], tol);
        m_cumulative.push_back(sum);
    }
}

SplineLengths::~SplineLengths() = default;

SplineCurveCache::SplineCurveCache() = default;

SplineCurveCache::SplineCurveCache(const SplineCurveCache&) {}

SplineCurveCache::~SplineCurveCache() = default;

void SplineCurveCache::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lengths.reset();
    m_curve.reset();
}

std::unique_ptr<AcGeNurbCurve3d> SplineCurveCache::copyOf(const AcGeNurbCurve3d& curve)
{
    return std::make_unique<AcGeNurbCurve3d>(curve);
}

double SplineLengths::distAt(double param) const
{
    const double t = std::fmin(std::fmax(param, m_breaks.front()), m_breaks.back());
    if (!(t < m_breaks.back()))
        return total();
    const size_t i = static_cast<size_t>(std::upper_bound(m_breaks.begin(), m_breaks.end(), t) - m_breaks.begin()) - 1;
    return m_cumulative[i] + m_curve->length(m_breaks[i], t, SpanTolerance(i + 2));
}

double SplineLengths::paramAt(double dist) const
{
    const double whole = total();
    // Without a finite length the library's search gives the end, and so do we.
    if (!std::isfinite(whole))
        return m_breaks.back();
    const double d = dist > 0.0 ? std::fmin(dist, whole) : 0.0;
    const size_t found =
        static_cast<size_t>(std::lower_bound(m_cumulative.begin() + 1, m_cumulative.end(), d) - m_cumulative.begin());
    const size_t i = std::min(found, m_cumulative.size() - 1) - 1;
    // The library's search over the span, with its length measured once.
    const double datum = m_breaks[i], end = m_breaks[i + 1], len = d - m_cumulative[i];
    if (!std::isfinite(datum) || !std::isfinite(len) || len <= 0.0 || !(end - datum > 0.0))
        return datum;
    const SpanView span(*m_curve, datum, end);
    return AcGeNum::searchLength(span, datum, end, len, searchTotal(i), AcGeContext::gTol.equalPoint());
}

double SplineLengths::searchTotal(size_t i) const
{
    std::call_once(m_searchTotalsOnce, [this] {
        m_searchTotals.resize(m_breaks.size() - 1);
        for (size_t k = 0; k + 1 < m_breaks.size(); ++k) {
            const SpanView span(*m_curve, m_breaks[k], m_breaks[k + 1]);
            m_searchTotals[k] =
                AcGeNum::arcLength(span, m_breaks[k], m_breaks[k + 1], AcGeContext::gTol.equalPoint());
        }
    });
    return m_searchTotals[i];
}

}  // namespace db
}  // namespace cadhost
