// The system's windows.h: the system's base, user and GDI interfaces.
#pragma once
#include "win/wintypes.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/gdi.h"
#include "win/resources.h"
#include "win/version.h"
#include "win/threadpriority.h"
#include "win/wformat.h"
