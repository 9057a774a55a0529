// The host SDK's dbpl.h: lightweight polylines.
#pragma once
#include "db/dbpl.h"
