// The host SDK's gegbl.h: the geometry library's global enums.
#pragma once
#include "ge/gegbl.h"
