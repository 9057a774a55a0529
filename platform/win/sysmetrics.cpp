// System metrics and parameters of a 96-dpi screen with the standard scheme.
// The screen and the work area are the desktop window, whose size a test may set.
#include <cstring>
#include <cwchar>

#include "win/kernel.h"
#include "win/user.h"

namespace {

// Reads the desktop window's rectangle afresh on each call, so a size changed between two calls
// shows in the next metric asked for.
RECT Screen()
{
    RECT r{0, 0, 0, 0};
    GetWindowRect(GetDesktopWindow(), &r);
    return r;
}

// The one font that all five fonts of the non-client metrics are filled with.
LOGFONTW MessageFont()
{
    LOGFONTW font{};
    // A negative height asks for the character height without internal leading: 9 points at 96 dpi
    // is 9 * 96 / 72 = 12 pixels.
    font.lfHeight = -12;  // 9 points
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    // At most LF_FACESIZE - 1 characters are copied into the zeroed structure, so the last one
    // stays the terminator.
    std::wcsncpy(font.lfFaceName, L"Segoe UI", LF_FACESIZE - 1);
    return font;
}

// The structure without its last member, as older systems know it.
const UINT kOldNonClientSize = sizeof(NONCLIENTMETRICSW) - sizeof(int);

// Fills a complete local structure, then copies out only as many bytes as the caller's cbSize
// announced. Any size other than the two known ones is refused before anything is written.
BOOL GetNonClientMetrics(NONCLIENTMETRICSW* metrics)
{
    if (!metrics || (metrics->cbSize != sizeof(NONCLIENTMETRICSW) && metrics->cbSize != kOldNonClientSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const UINT size = metrics->cbSize;
    NONCLIENTMETRICSW m{};
    // The copy below also covers cbSize, so the caller's own value is put here and comes back
    // unchanged.
    m.cbSize = size;
    m.iBorderWidth = 1;
    // Asked from GetSystemMetrics rather than repeated as a number, so the two functions cannot
    // disagree.
    m.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    m.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    m.iCaptionWidth = 36;
    m.iCaptionHeight = GetSystemMetrics(SM_CYCAPTION);
    m.lfCaptionFont = MessageFont();
    m.iSmCaptionWidth = 22;
    m.iSmCaptionHeight = 22;
    m.lfSmCaptionFont = MessageFont();
    m.iMenuWidth = 19;
    m.iMenuHeight = 19;
    m.lfMenuFont = MessageFont();
    m.lfStatusFont = MessageFont();
    m.lfMessageFont = MessageFont();
    m.iPaddedBorderWidth = 4;
    // An old-sized caller has no room for the last member.
    std::memcpy(metrics, &m, size);
    return TRUE;
}

BOOL GiveBool(LPVOID out, BOOL value)
{
    if (!out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *static_cast<BOOL*>(out) = value;
    return TRUE;
}

}  // namespace

// An unknown index gives 0 without setting an error, so a caller cannot tell it from a metric that
// is really 0, such as SM_SWAPBUTTON.
int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: case SM_CXVIRTUALSCREEN: {
        const RECT r = Screen();
        return r.right - r.left;
    }
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: {
        const RECT r = Screen();
        return r.bottom - r.top;
    }
    case SM_CYFULLSCREEN: {
        const RECT r = Screen();
        // The recursion is one level deep, since the caption height is a constant: a desktop 1080
        // high gives 1080 - 22 = 1058.
        return r.bottom - r.top - GetSystemMetrics(SM_CYCAPTION);
    }
    case SM_XVIRTUALSCREEN: case SM_YVIRTUALSCREEN: return 0;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 22;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_MOUSEPRESENT: return 1;
    case SM_SWAPBUTTON: return 0;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CMONITORS: return 1;
    case SM_CXFOCUSBORDER: case SM_CYFOCUSBORDER: return 1;
    default: return 0;
    }
}

// Only queries are answered; an action that is not listed, setters included, fails with
// ERROR_INVALID_PARAMETER. The two unnamed arguments are ignored, so a size passed there is not
// checked.
BOOL SystemParametersInfoW(UINT action, UINT, LPVOID pvParam, UINT)
{
    switch (action) {
    case SPI_GETNONCLIENTMETRICS:
        return GetNonClientMetrics(static_cast<NONCLIENTMETRICSW*>(pvParam));
    case SPI_GETWORKAREA:
        if (!pvParam) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *static_cast<RECT*>(pvParam) = Screen();
        return TRUE;
    case SPI_GETFLATMENU:
    case SPI_GETDROPSHADOW:
        return GiveBool(pvParam, TRUE);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

namespace {
// The one monitor's handle: not a pointer to anything.
const HMONITOR kMonitor = reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(0x10001));
}  // namespace

// With a single monitor the window's position does not matter. Null comes back only for something
// that is not a window, with flags that name neither the primary nor the nearest monitor.
HMONITOR MonitorFromWindow(HWND window, DWORD flags)
{
    if (IsWindow(window) || flags == MONITOR_DEFAULTTOPRIMARY || flags == MONITOR_DEFAULTTONEAREST)
        return kMonitor;
    return nullptr;
}

BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info)
{
    // The size is a lower bound, so a longer structure that begins with MONITORINFO passes too;
    // only the MONITORINFO members are written.
    if (monitor != kMonitor || !info || info->cbSize < sizeof(MONITORINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->rcMonitor = Screen();
    // No strip is held back for a task bar, which agrees with the answer to SPI_GETWORKAREA.
    info->rcWork = Screen();
    info->dwFlags = MONITORINFOF_PRIMARY;
    return TRUE;
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info)
{
    // MONITORINFO holds no text, so both character sets share one implementation.
    return GetMonitorInfoW(monitor, info);
}
