// The system's gdiplus.h: GDI+.
#pragma once
#include "win/gdiplus.h"
