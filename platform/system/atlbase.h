// The system's atlbase.h: ATL's module.
#pragma once
#include "win/atlwin.h"
