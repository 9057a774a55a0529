// The host SDK's gepnt2d.h: 2D points.
#pragma once
#include "ge/gepnt2d.h"
