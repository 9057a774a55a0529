// The tolerance of the plane tests, set anew at every command start.
#pragma once
#include "getol.h"

extern AcGeTol g_PlaneTol;
