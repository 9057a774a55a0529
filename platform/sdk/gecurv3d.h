// The host SDK's gecurv3d.h: 3D curves.
#pragma once
#include "ge/gecurv3d.h"
