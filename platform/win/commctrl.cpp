/*
 * Collects requested control classes in one process-wide atomic mask; a null or wrongly sized
 * request leaves it unchanged.
 */
#include "win/commctrl.h"

#include <atomic>

namespace {
std::atomic<DWORD> g_classes{0};
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    g_classes |= init->dwICC;
    return TRUE;
}

namespace cadhost {
DWORD InitialisedControlClasses() { return g_classes.load(); }
}  // namespace cadhost
