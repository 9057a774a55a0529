// The host SDK's geent2d.h: 2D geometric entities.
#pragma once
#include "ge/geent2d.h"
