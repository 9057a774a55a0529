// The host SDK's gept2dar.h: arrays of 2D points.
#pragma once
#include "ge/gepnt2d.h"
