// The host SDK's geell2d.h: 2D elliptical arcs.
#pragma once
#include "ge/geelarc2d.h"
