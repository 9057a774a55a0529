// The host SDK's gelnsg2d.h: 2D line segments.
#pragma once
#include "ge/gelnsg2d.h"
