// The host SDK's gepnt3d.h: 3D points.
#pragma once
#include "ge/gepnt3d.h"
