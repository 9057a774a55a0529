// The host SDK's adesk.h: integer types and the character type.
#pragma once
#include "db/adesk.h"
