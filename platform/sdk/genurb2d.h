// The host SDK's genurb2d.h: 2D NURBS curves.
#pragma once
#include "ge/genurb2d.h"
