// The host SDK's gemat2d.h: 2D transforms.
#pragma once
#include "ge/gemat2d.h"
