#include "engine/graph/LoopPieces.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>

namespace {

typedef std::vector<CKlvBoundaryNode> Chain;

LoopBimap Keyed(const Chain& chain)
{
    LoopBimap loop;
    float key = 0.0f;
    for (const CKlvBoundaryNode& entry : chain) {
        loop.insert(LoopBimap::value_type(entry, key));
        key += 1.0f;
    }
    return loop;
}

}  // namespace

std::vector<LoopBimap> SplitAtRepeatedNodes(LoopBimap& loop)
{
    Chain walk;
    for (const LoopBimap::right_value_type& entry : loop.right)
        walk.push_back(entry.second);
    std::vector<LoopBimap> pieces;
    if (walk.empty())
        return pieces;
    // The walk so far, less the parts already cut, and for every node it
    // stands on the height of `open` when it got there. It starts where the
    // last entry arrives.
    Chain open;
    std::map<int32_t, size_t> heights{{walk.back().m_OtherNodeId, 0}};
    std::vector<Chain> parts;
    for (const CKlvBoundaryNode& entry : walk) {
        open.push_back(entry);
        const auto there = heights.find(entry.m_OtherNodeId);
        if (there == heights.end()) {
            heights.emplace(entry.m_OtherNodeId, open.size());
            continue;
        }
        // Back at a node it stood on: the entries since then close a part.
        // The nodes they passed are left behind with it.
        const size_t from = there->second;
        for (size_t k = from; k + 1 < open.size(); ++k)
            heights.erase(open[k].m_OtherNodeId);
        Chain part(open.begin() + static_cast<std::ptrdiff_t>(from), open.end());
        open.resize(from);
        // Key 0 comes back to where the part began, as in a traced loop.
        if (part.front().m_Element != walk.front().m_Element)
            std::rotate(part.begin(), std::prev(part.end()), part.end());
        parts.push_back(part);
    }
    // A single part, or a chain that does not close, stays as it was.
    if (parts.size() < 2 || !open.empty()) {
        pieces.emplace_back();
        pieces.back().swap(loop);
        return pieces;
    }
    loop.clear();
    for (const Chain& part : parts)
        pieces.push_back(Keyed(part));
    return pieces;
}
