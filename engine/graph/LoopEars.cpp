/*
 * Removes useless parts from a traced loop. CutLoopEars copies the records out in key order, lets
 * CutOnce make one cut at a time until it finds none, and refills the loop with fresh keys.
 * CutOnce tries short entries first, then pairs of entries arriving at the same node.
 */
#include "engine/graph/LoopEars.h"

#include <algorithm>
#include <vector>

#include "engine/element/KlvElement.h"
#include "engine/run/RunParameters.h"

namespace {

// The end flag names the end at the node the walk goes to, so the opposite end is the one it
// leaves from.
AcGePoint2d ArrivalPoint(const CKlvBoundaryNode& entry)
{
    const AcGePoint3d p = GetElementEndPoint(entry, entry.m_EndFlag);
    return AcGePoint2d(p.x, p.y);
}

AcGePoint2d LeavingPoint(const CKlvBoundaryNode& entry)
{
    const AcGePoint3d p = GetElementEndPoint(entry, static_cast<int16_t>(1 - entry.m_EndFlag));
    return AcGePoint2d(p.x, p.y);
}

bool WithinOf(const CKlvBoundaryNode& entry, const AcGePoint2d& node, double fuzz)
{
    const CKlvElement* element = entry.GetElement();
    if (!element)
        return false;
    AcGePoint2d low, high;
    element->GetBox(low, high);
    // This is the farthest reach of the element's box from the node along either axis. For a node
    // at (0, 0) and a box from (-1, 0) to (3, 2) it is 3, so a fuzz below 3 rejects the element.
    return std::max({node.x - low.x, high.x - node.x, node.y - low.y, high.y - node.y}) <= fuzz;
}

// Entries from..to (cyclic, both included) all stay near `node`.
bool PartWithin(const std::vector<CKlvBoundaryNode>& entries, size_t from, size_t count, const AcGePoint2d& node,
                double fuzz)
{
    for (size_t k = 0; k < count; ++k)
        if (!WithinOf(entries[(from + k) % entries.size()], node, fuzz))
            return false;
    return true;
}

// One cut; whether one was made.
bool CutOnce(std::vector<CKlvBoundaryNode>& entries)
{
    const double elemental = g_RunParameters.m_ElementalFuzz;
    // An entry is dropped only while more than two remain. Returning after each erase restarts the
    // scan, so no index is used on a changed vector.
    for (size_t i = 0; i < entries.size() && entries.size() > 2; ++i) {
        if (LeavingPoint(entries[i]).distanceTo(ArrivalPoint(entries[i])) < elemental) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    const double fuzz = g_RunParameters.m_MainFuzz;
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (entries[j].m_OtherNodeId != entries[i].m_OtherNodeId)
                continue;
            const AcGePoint2d node = ArrivalPoint(entries[i]);
            // Between the visits, or the rest of the loop around them.
            const size_t inner = j - i;
            std::vector<size_t> cut;
            if (PartWithin(entries, i + 1, inner, node, fuzz)) {
                for (size_t k = 0; k < inner; ++k)
                    cut.push_back((i + 1 + k) % n);
            } else if (PartWithin(entries, j + 1, n - inner, node, fuzz)) {
                for (size_t k = 0; k < n - inner; ++k)
                    cut.push_back((j + 1 + k) % n);
            }
            // At least two entries must survive, so a cut of 3 out of 4 is refused and the next
            // pair is tried.
            if (cut.empty() || cut.size() + 2 > n)
                continue;
            // Highest index first: each erase then leaves the positions still to be cut unmoved.
            std::sort(cut.rbegin(), cut.rend());
            for (size_t k : cut)
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(k));
            return true;
        }
    }
    return false;
}

}  // namespace

bool CutLoopEars(LoopBimap& loop)
{
    std::vector<CKlvBoundaryNode> entries;
    for (const LoopBimap::right_value_type& entry : loop.right)
        entries.push_back(entry.second);
    bool cut = false;
    // Every cut shortens the vector, so the loop ends; one cut can also expose another, which the
    // next pass picks up.
    while (CutOnce(entries))
        cut = true;
    if (!cut)
        return false;
    // Keys 0, 1, 2, ... again: no gap reads as a merged run.
    loop.clear();
    float key = 0.0f;
    for (const CKlvBoundaryNode& entry : entries) {
        loop.insert(LoopBimap::value_type(entry, key));
        key += 1.0f;
    }
    return true;
}
