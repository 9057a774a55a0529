// The host SDK's getol.h: tolerances and the global tolerance.
#pragma once
#include "ge/getol.h"
