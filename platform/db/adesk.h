// The integer types of the geometry library and the character type of the
// host's interfaces.
#pragma once
#include "ge/adesk.h"

typedef wchar_t ACHAR;
