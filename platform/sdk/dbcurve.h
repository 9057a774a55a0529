// The host SDK's dbcurve.h: curves.
#pragma once
#include "db/dbcurve.h"
