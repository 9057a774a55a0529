// The points of a loop's ring by running index, z = 0.
#pragma once
#include <map>

#include "gepnt3d.h"

typedef std::map<int, AcGePoint3d> LoopPointMap;
