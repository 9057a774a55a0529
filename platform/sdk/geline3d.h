// The host SDK's geline3d.h: unbounded 3D lines.
#pragma once
#include "ge/gecurv3d.h"
