// The host SDK's gescl3d.h: 3D scale factors.
#pragma once
#include "ge/gescl3d.h"
