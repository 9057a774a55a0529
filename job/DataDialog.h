// The modal status box of a boundary run. Until the work stages join it, it
// ends at once: with 333 when the script cancels it ("@key ESC"), else with 2.
#pragma once
#include "win/wintypes.h"

class CDataDialog {
public:
    INT_PTR DoModal(HWND owner);
};
