// The host SDK's gecurv2d.h: 2D curves.
#pragma once
#include "ge/gecurv2d.h"
