// The system's commdlg.h: the common file and colour dialogs.
#pragma once
#include "win/filedialog.h"
#include "win/colordialog.h"
