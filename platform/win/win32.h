// The operating system's interface as a module includes it.
#pragma once
#include "win/commctrl.h"
#include "win/gdi.h"
#include "win/gdiplus.h"
#include "win/htmlhelp.h"
#include "win/kernel.h"
#include "win/resources.h"
#include "win/shell.h"
#include "win/taskdialog.h"
#include "win/user.h"
#include "win/version.h"
#include "win/wformat.h"
#include "win/wintypes.h"
