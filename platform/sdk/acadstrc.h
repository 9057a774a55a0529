// The host SDK's acadstrc.h: the error status codes.
#pragma once
#include "db/acadstrc.h"
