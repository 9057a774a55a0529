// The host SDK's dbcolor.h: colours.
#pragma once
#include "db/cmcolor.h"
