/*
 * Defines the shared tolerance objects; both AcGeTol globals start from AcGeContext::gTol.
 */
#include "engine/run/RunParameters.h"

CRunParameters g_RunParameters;

AcGeTol gEngineTol = AcGeContext::gTol;
AcGeTol gClosureTol = AcGeContext::gTol;
