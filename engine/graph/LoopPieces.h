// A walk that passes a node twice touches itself there: what it walks
// between the two passes is an outline of its own.
#pragma once
#include <vector>

#include "engine/graph/LoopBimap.h"

// The loop cut at every node it arrives at more than once into closed
// chains that pass each node once, in walking order, each keyed 0, 1, 2, ...
// from the entry that arrives where its part of the walk began; the part
// that holds the walk's first entry starts with it. A loop without such a
// node comes back whole with its keys. The loop is left empty.
std::vector<LoopBimap> SplitAtRepeatedNodes(LoopBimap& loop);
