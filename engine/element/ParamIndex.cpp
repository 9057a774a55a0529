// The sample index of a spline or elliptical arc: entries in parameter order
// and a packed R*-tree of their points, each designating the other.
#include "engine/element/ParamIndex.h"

#include <boost/geometry/index/rtree.hpp>
#include <vector>

#include "gearc2d.h"
#include "gepnt2d.h"
#include "frame/DebugTrace.h"
#include "engine/element/KlvElement.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

void CKlvElement::BuildParamIndex(const std::set<double>& params)
{
    if (params.empty())
        DebugTrace(L"\nIncorrect Set Length 1!");
    else if (params.size() == 1)
        DebugTrace(L"\nIncorrect Set Length 2!");
    IndexParams(params);
}

void CKlvElement::IndexParams(const std::set<double>& params)
{
    // Both containers are filled in place: swapping keeps their elements
    // where they are, so the cross links made below stay valid.
    ParamEntryList entries;
    entries.reserve(params.size());
    for (double t : params)
        entries.emplace_back(t, boost::any());
    m_ParamEntries.swap(entries);

    std::vector<SampleValue> values;
    values.reserve(m_ParamEntries.size());
    for (auto entry = m_ParamEntries.begin(); entry != m_ParamEntries.end(); ++entry) {
        const AcGePoint2d p = m_pCurve ? m_pCurve->evalPoint(entry->first) : AcGePoint2d::kOrigin;
        values.emplace_back(SamplePoint(p.x, p.y), entry);
    }
    SampleTree tree(values.begin(), values.end());
    m_SampleTree.swap(tree);
    for (auto value = m_SampleTree.begin(); value != m_SampleTree.end(); ++value)
        value->second->second = value;
}

namespace {

AcGePoint2d SamplePointOf(const ParamEntry& entry)
{
    // A link of another type is a broken index: boost::any says so.
    const SamplePoint& p = boost::any_cast<SampleTree::const_iterator>(entry.second)->first;
    return AcGePoint2d(p.get<0>(), p.get<1>());
}

}  // namespace

int QueryElementIndex(const CKlvElement& element, std::deque<AcGePoint2d>& points)
{
    if (element.m_ParamEntries.empty())
        return RESULT_OK;
    std::deque<AcGePoint2d> samples;
    for (const ParamEntry& entry : element.m_ParamEntries) {
        if (!entry.second.empty())
            samples.push_back(SamplePointOf(entry));
    }
    points.swap(samples);
    return RESULT_OK;
}

int QueryArcIndex(const CKlvElement& element, std::list<PolylineVertex>& vertices)
{
    vertices.clear();
    if (element.IsArc() || element.IsCircle()) {
        const AcGeCircArc2d* arc = element.IsArc() ? element.AsArc() : element.AsCircle();
        if (!arc)
            return RESULT_OK;
        const AcGePoint2d c = arc->center();
        const double r = arc->radius();
        vertices.push_back({c.x - r, c.y, 1.0});
        vertices.push_back({c.x + r, c.y, 1.0});
        return RESULT_OK;
    }
    if (!element.IsClosed())
        return RESULT_OK;
    if (element.m_ParamEntries.empty()) {
        ShowErrorBox(L"\nError 22-11-09");
        return RESULT_OK;
    }
    std::deque<AcGePoint2d> samples;
    QueryElementIndex(element, samples);
    for (const AcGePoint2d& p : samples)
        vertices.push_back({p.x, p.y, 0.0});
    return RESULT_OK;
}
