// The host SDK's adscodes.h: the ADS result codes.
#pragma once
#include "ed/adscodes.h"
