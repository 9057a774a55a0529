// The host SDK's geplane.h: planes.
#pragma once
#include "ge/geplane.h"
