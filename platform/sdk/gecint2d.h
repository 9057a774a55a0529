// The host SDK's gecint2d.h: intersections of 2D curves.
#pragma once
#include "ge/gecint2d.h"
