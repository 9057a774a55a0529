#include "frame/PlaneTolerance.h"
#include "getol.h"

AcGeTol g_PlaneTol;
