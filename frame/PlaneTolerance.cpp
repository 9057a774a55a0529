/*
 * Defines the one program-wide tolerance object, default-constructed at load.
 */
#include "frame/PlaneTolerance.h"

AcGeTol g_PlaneTol;
