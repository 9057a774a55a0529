// The host SDK's gedblar.h: arrays of doubles.
#pragma once
#include "ge/acarray.h"
