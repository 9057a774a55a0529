// The host SDK's rxobject.h: the runtime class root.
#pragma once
#include "db/rxobject.h"
