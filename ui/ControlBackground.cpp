#include "ui/ControlBackground.h"

#include <windows.h>

HWND FindTopParent(HWND control)
{
    HWND top = control;
    for (HWND at = control; at;) {
        top = at;
        at = (::GetWindowLongPtrW(at, GWL_STYLE) & WS_CHILD) ? ::GetParent(at) : ::GetWindow(at, GW_OWNER);
    }
    return top;
}
