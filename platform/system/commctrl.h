// The system's commctrl.h: the common controls and task dialogs.
#pragma once
#include "win/commctrl.h"
#include "win/taskdialog.h"
