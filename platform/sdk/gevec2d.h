// The host SDK's gevec2d.h: 2D vectors.
#pragma once
#include "ge/gevec2d.h"
