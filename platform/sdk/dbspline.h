// The host SDK's dbspline.h: splines.
#pragma once
#include "db/dbspline.h"
