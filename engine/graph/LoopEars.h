// Cleaning a traced loop of what no outline has: runs out along a dangling
// end and back, and edges too short to give two vertices.
#pragma once
#include "engine/graph/LoopBimap.h"

// Cuts every part of the loop between two visits of one node that stays
// within the main tolerance of that node (the ear two overshooting ends make
// with the link that closes them, a spike out to an end and back), and every
// entry whose ends lie closer than the elemental tolerance. The chain stays
// closed and is keyed 0, 1, 2, ... again. Whether anything went.
bool CutLoopEars(LoopBimap& loop);
