// The host SDK's dbregion.h: regions.
#pragma once
#include "db/dbpieces.h"
