// The host SDK's rxregsvc.h: the runtime registry and module services.
#pragma once
#include "ed/rxregistry.h"
