// The host SDK's acarray.h: the array template.
#pragma once
#include "ge/acarray.h"
