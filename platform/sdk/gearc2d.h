// The host SDK's gearc2d.h: 2D circular arcs.
#pragma once
#include "ge/gecirarc2d.h"
