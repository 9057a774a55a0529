// The points of a loop's ring in the order the loop runs.
#pragma once
#include <vector>

#include "gepnt2d.h"

typedef std::vector<AcGePoint2d> LoopRingPoints;
