// The host SDK's genurb3d.h: 3D NURBS curves.
#pragma once
#include "ge/genurb3d.h"
