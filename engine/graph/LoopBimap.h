// One traced loop: its node records in walking order, at most one per
// element, keyed 0.0, 1.0, 2.0, ... (exact up to 2 to the 24th entries).
#pragma once
#include <boost/bimap.hpp>
#include <boost/bimap/set_of.hpp>

#include "engine/graph/BoundaryNode.h"

typedef boost::bimap<boost::bimaps::set_of<CKlvBoundaryNode, IterSetNodeComp>, boost::bimaps::set_of<float>>
    LoopBimap;
