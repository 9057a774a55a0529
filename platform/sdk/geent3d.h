// The host SDK's geent3d.h: 3D geometric entities.
#pragma once
#include "ge/geent3d.h"
