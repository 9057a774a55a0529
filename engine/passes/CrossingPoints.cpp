#include "engine/passes/CrossingPoints.h"

#include <cmath>
#include <functional>
#include <iterator>

#include "engine/run/RunParameters.h"

namespace {

bool IsFinitePoint(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

GridPoint CrossingItem(double x, double y, const ElementList::iterator& a, const ElementList::iterator& b)
{
    GridPoint item;
    item.x = x;
    item.y = y;
    item.payload = SplitPointElements{a, b};
    return item;
}

}  // namespace

CCrossingPoints::CCrossingPoints()
{
    const double fuzz = g_RunParameters.m_ElementalFuzz;
    // A radius that is not a number, or below zero, finds no other point.
    m_Radius = fuzz >= 0.0 && std::isfinite(fuzz) ? fuzz : -1.0;
    // Cells no smaller than the radius: all it reaches is in the 3 x 3 around.
    m_CellSize = m_Radius > 0.0 ? m_Radius : 1.0;
}

size_t CCrossingPoints::CellKeyHash::operator()(const CellKey& key) const
{
    const size_t h = std::hash<double>()(key.first);
    return h ^ (std::hash<double>()(key.second) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

CCrossingPoints::CellKey CCrossingPoints::CellOf(double x, double y) const
{
    return CellKey(std::floor(x / m_CellSize), std::floor(y / m_CellSize));
}

size_t CCrossingPoints::FindEarliestNear(double x, double y) const
{
    size_t earliest = m_Items.size();
    if (m_Radius < 0.0)
        return earliest;
    // Every item is listed in the cells around its own, so one cell holds
    // all that can lie within the radius.
    // Crossings come at one place in runs: the cell of the last query is
    // asked first.
    const CellKey key = CellOf(x, y);
    if (!m_LastCell || key != m_LastKey) {
        const auto cell = m_Cells.find(key);
        if (cell == m_Cells.end())
            return earliest;
        m_LastKey = key;
        m_LastCell = &cell->second;
    }
    const AcGePoint2d p(x, y);
    for (size_t i : *m_LastCell)
        if (i < earliest && AcGePoint2d(m_Items[i].x, m_Items[i].y).distanceTo(p) <= m_Radius)
            earliest = i;
    return earliest;
}

void CCrossingPoints::NoteAdded(const ElementList::iterator& a, const ElementList::iterator& b)
{
    SplitPointElements& elements = boost::any_cast<SplitPointElements&>(m_Items.back().payload);
    m_LastAdded.emplace_back(a, elements.find(b));
}

void CCrossingPoints::ListAround(size_t item)
{
    const CellKey own = CellOf(m_Items[item].x, m_Items[item].y);
    for (double dx = -1.0; dx <= 1.0; dx += 1.0) {
        for (double dy = -1.0; dy <= 1.0; dy += 1.0) {
            std::vector<size_t>& listed = m_Cells[CellKey(own.first + dx, own.second + dy)];
            // Far from the origin neighbouring keys fall together.
            if (listed.empty() || listed.back() != item)
                listed.push_back(item);
        }
    }
}

size_t CCrossingPoints::Members(size_t item) const
{
    return boost::any_cast<const SplitPointElements&>(m_Items[item].payload).size();
}

size_t CCrossingPoints::Add(double x, double y, const ElementList::iterator& a, const ElementList::iterator& b)
{
    if (!IsFinitePoint(x, y)) {
        // A point that is not a number meets no other: an item of its own.
        m_Items.push_back(CrossingItem(x, y, a, b));
        NoteAdded(a, b);
        return m_Items.size() - 1;
    }
    const size_t near = FindEarliestNear(x, y);
    if (near < m_Items.size()) {
        SplitPointElements& elements = boost::any_cast<SplitPointElements&>(m_Items[near].payload);
        // The pair search meets one element with others in ascending id: the
        // first is there already, the other goes right after the last one.
        LastAdded& last = m_LastAdded[near];
        if (last.first != a)
            elements.insert(a);
        last.first = a;
        last.second = elements.insert(std::next(last.second), b);
        return near;
    }
    m_Items.push_back(CrossingItem(x, y, a, b));
    NoteAdded(a, b);
    ListAround(m_Items.size() - 1);
    return m_Items.size() - 1;
}
