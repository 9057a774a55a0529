#include "ui/ControlBackground.h"

#include "job/ParentBackground.h"
#include "win/gdi.h"
#include "win/window.h"

HWND FindTopParent(HWND control)
{
    HWND top = control;
    for (HWND at = control; at;) {
        top = at;
        at = (::GetWindowLongPtrW(at, GWL_STYLE) & WS_CHILD) ? ::GetParent(at) : ::GetWindow(at, GW_OWNER);
    }
    return top;
}

HBRUSH EnsureParentBrush(HBRUSH& cached, HWND control, HWND topParent)
{
    if (!cached)
        cached = CreateParentBackgroundBrush(control, topParent);
    return cached;
}

void DropBrush(HBRUSH& cached)
{
    if (cached) {
        DeleteObject(cached);
        cached = nullptr;
    }
}
