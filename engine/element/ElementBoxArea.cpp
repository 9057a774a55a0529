/*
 * Measures element boxes and orders elements by the result. The comparator and the list sort use
 * the same key, taken from the widened area, so they agree on the order.
 */
#include "engine/element/ElementBoxArea.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "frame/DebugTrace.h"
#include "engine/run/RunParameters.h"

// An inverted side makes the product negative; it is traced and its size returned, so -6 becomes
// 6.
double CKlvElement::GetBoxArea() const
{
    const double area = (m_BoxMax.y - m_BoxMin.y) * (m_BoxMax.x - m_BoxMin.x);
    if (area < 0.0) {
        DebugTrace(L"\n--- Area Error");
        DebugTrace(L"\n--- Type: <%d>, Box: (%f, %f) : (%f, %f)", static_cast<int>(m_Kind), m_BoxMin.x, m_BoxMin.y,
                   m_BoxMax.x, m_BoxMax.y);
        return -area;
    }
    return area;
}

// Widening gives flat boxes a size to compare: 10 by 0 with a fuzz of 0.1 becomes 10.2 by 0.2,
// area 2.04.
double CKlvElement::GetWidenedBoxArea() const
{
    const double f = g_RunParameters.m_ElementalFuzz;
    const double area = ((m_BoxMax.y + f) - (m_BoxMin.y - f)) * ((m_BoxMax.x + f) - (m_BoxMin.x - f));
    if (area < 0.0) {
        DebugTrace(L"\nArea Error");
        return -area;
    }
    return area;
}

namespace {

double SortKey(const CKlvElement* element)
{
    const double area = element->GetWidenedBoxArea();
    return std::isnan(area) ? std::numeric_limits<double>::infinity() : area;
}

}  // namespace

bool ElementBoxAreaLess::operator()(const CKlvElement* a, const CKlvElement* b) const
{
    return SortKey(a) < SortKey(b);
}

void SortByBoxArea(ElementList& list)
{
    if (list.size() < 2)
        return;
    std::vector<std::pair<double, ElementList::iterator>> keyed;
    keyed.reserve(list.size());
    for (auto e = list.begin(); e != list.end(); ++e)
        keyed.emplace_back(SortKey(*e), e);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Moving each node to the end in ascending order leaves the list sorted after one round, and
    // splicing keeps the saved iterators valid.
    for (const auto& entry : keyed)
        list.splice(list.end(), list, entry.second);
}
