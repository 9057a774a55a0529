// The host SDK's gevec3d.h: 3D vectors.
#pragma once
#include "ge/gevec3d.h"
