// The system's atlwin.h: ATL's windows, dialogs and message maps.
#pragma once
#include "win/atlwin.h"
#include "win/atlcontained.h"
