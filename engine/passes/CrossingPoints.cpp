#include "engine/passes/CrossingPoints.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/run/RunParameters.h"

namespace {

bool IsFinitePoint(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// The bits of a key coordinate, zero of either sign alike (they are equal keys).
uint64_t KeyBits(double k)
{
    uint64_t bits = 0;
    if (k != 0.0)
        std::memcpy(&bits, &k, sizeof bits);
    return bits;
}

size_t HashOf(const std::pair<double, double>& key)
{
    uint64_t h = KeyBits(key.first) * 0x9e3779b97f4a7c15ull;
    h ^= KeyBits(key.second) + 0x632be59bd9b4e019ull + (h << 6) + (h >> 2);
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return static_cast<size_t>(h);
}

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

CCrossingPoints::CellKey CCrossingPoints::CellOf(double x, double y) const
{
    return CellKey(std::floor(x / m_CellSize), std::floor(y / m_CellSize));
}

size_t CCrossingPoints::FindSlot(const CellKey& key) const
{
    if (m_Slots.empty())
        return kNone;
    const size_t mask = m_Slots.size() - 1;
    for (size_t s = HashOf(key) & mask;; s = (s + 1) & mask) {
        if (m_Slots[s].head == kNone)
            return kNone;
        if (m_Slots[s].key == key)
            return s;
    }
}

size_t CCrossingPoints::SlotFor(const CellKey& key)
{
    if (2 * (m_UsedSlots + 1) > m_Slots.size())
        GrowTable();
    const size_t mask = m_Slots.size() - 1;
    size_t s = HashOf(key) & mask;
    while (m_Slots[s].head != kNone && !(m_Slots[s].key == key))
        s = (s + 1) & mask;
    if (m_Slots[s].head == kNone) {
        // A used slot always lists an item: the caller adds it right away.
        m_Slots[s].key = key;
        ++m_UsedSlots;
    }
    return s;
}

void CCrossingPoints::GrowTable()
{
    std::vector<CellSlot> old(m_Slots.empty() ? 64 : 2 * m_Slots.size());
    old.swap(m_Slots);
    const size_t mask = m_Slots.size() - 1;
    for (const CellSlot& slot : old) {
        if (slot.head == kNone)
            continue;
        size_t s = HashOf(slot.key) & mask;
        while (m_Slots[s].head != kNone)
            s = (s + 1) & mask;
        m_Slots[s] = slot;
    }
    m_LastSlot = kNone;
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
    if (m_LastSlot == kNone || key != m_LastKey) {
        const size_t slot = FindSlot(key);
        if (slot == kNone)
            return earliest;
        m_LastKey = key;
        m_LastSlot = slot;
    }
    const AcGePoint2d p(x, y);
    for (size_t link = m_Slots[m_LastSlot].head; link != kNone; link = m_Links[link].next) {
        const size_t i = m_Links[link].item;
        if (i < earliest && AcGePoint2d(m_Items[i].x, m_Items[i].y).distanceTo(p) <= m_Radius)
            earliest = i;
    }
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
            const size_t slot = SlotFor(CellKey(own.first + dx, own.second + dy));
            size_t& head = m_Slots[slot].head;
            // Far from the origin neighbouring keys fall together.
            if (head == kNone || m_Links[head].item != item) {
                m_Links.push_back(CellLink{item, head});
                head = m_Links.size() - 1;
            }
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
