// The host SDK's gemat3d.h: 3D transforms.
#pragma once
#include "ge/gemat3d.h"
