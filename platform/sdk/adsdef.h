// The host SDK's adsdef.h: the ADS types.
#pragma once
#include "ed/adscodes.h"
