// The host SDK's gekvec.h: knot vectors.
#pragma once
#include "ge/geknotvector.h"
