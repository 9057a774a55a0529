// The host SDK's gept3dar.h: arrays of 3D points.
#pragma once
#include "ge/gepnt3d.h"
