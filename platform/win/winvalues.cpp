// A window's values: the window longs, its text, font, visibility and enabled
// state, and the default processing of messages.
#include <algorithm>
#include <cstring>

#include "win/hostwin.h"
#include "win/kernel.h"
#include "win/liveline.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace {

using winimpl::Lookup;
using winimpl::WindowMutex;

// System colour brushes as Windows allows them: a colour index plus one.
const HBRUSH kWindowBrush = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(5 + 1));
// The handle carries the number 16, not an address, so it must not be dereferenced.
const HBRUSH kFaceBrush = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(15 + 1));

// The index is a byte offset, and the whole LONG_PTR must fit behind it: with 16 extra bytes and
// an 8-byte LONG_PTR, index 8 passes and 9 is refused. Negative indexes are refused before the
// cast to size_t would make them huge.
bool ExtraSlot(winimpl::Window& w, int index, unsigned char*& slot)
{
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w.extra.size())
        return false;
    slot = w.extra.data() + index;
    return true;
}

// Expects the caller to hold WindowMutex. Zero is a legal value, so a bad index is reported
// through ok and not through the result.
LONG_PTR ReadLong(winimpl::Window& w, int index, bool& ok)
{
    ok = true;
    switch (index) {
    case GWL_STYLE:
        // Visibility and the enabled state live in their own flags, so their style bits are put
        // back here after WriteLong has taken them out.
        return static_cast<LONG_PTR>(w.style | (w.visible ? WS_VISIBLE : 0) | (w.enabled ? 0 : WS_DISABLED));
    case GWL_EXSTYLE: return w.exStyle;
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w.proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w.instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w.parent ? w.parent : w.owner);
    case GWLP_ID: return static_cast<LONG_PTR>(w.id);
    case GWLP_USERDATA: return w.userData;
    default: break;
    }
    unsigned char* slot = nullptr;
    if (!ExtraSlot(w, index, slot)) {
        ok = false;
        return 0;
    }
    LONG_PTR v;
    // The offset need not be aligned for a LONG_PTR, hence a byte copy in place of a pointer cast.
    std::memcpy(&v, slot, sizeof v);
    return v;
}

// Expects WindowMutex to be held, like ReadLong. A false return leaves the window as it was.
bool WriteLong(winimpl::Window& w, int index, LONG_PTR value)
{
    switch (index) {
    case GWL_STYLE:
        // Splits the style into the stored bits and the two flags. Changing visibility or the
        // enabled state this way sends no message, unlike ShowWindow and EnableWindow.
        w.style = static_cast<DWORD>(value) & ~static_cast<DWORD>(WS_VISIBLE | WS_DISABLED);
        w.visible = (value & WS_VISIBLE) != 0;
        w.enabled = !(value & WS_DISABLED);
        return true;
    case GWL_EXSTYLE: w.exStyle = static_cast<DWORD>(value); return true;
    case GWLP_WNDPROC:
        if (!value)
            return false;
        w.proc = reinterpret_cast<WNDPROC>(value);
        return true;
    case GWLP_HINSTANCE: w.instance = reinterpret_cast<HINSTANCE>(value); return true;
    case GWLP_HWNDPARENT:
        // A window with a parent reports that parent for this index, so an owner written here
        // would not be read back; the write is refused.
        if (w.parent)
            return false;
        w.owner = reinterpret_cast<HWND>(value);
        return true;
    case GWLP_ID: w.id = static_cast<UINT_PTR>(value); return true;
    case GWLP_USERDATA: w.userData = value; return true;
    default: break;
    }
    unsigned char* slot = nullptr;
    if (!ExtraSlot(w, index, slot))
        return false;
    std::memcpy(slot, &value, sizeof value);
    return true;
}

// Made on the first call and shared from then on; the static initialiser runs once even when
// several threads arrive together.
HWND Desktop()
{
    static HWND desktop = [] {
        HWND h = cadhost::CreateWindowRecord(L"#32769", L"", nullptr);
        SetWindowPos(h, nullptr, 0, 0, 1920, 1080, SWP_NOZORDER | SWP_SHOWWINDOW);
        return h;
    }();
    return desktop;
}

}  // namespace

namespace cadhost {

void SetDesktopSize(int width, int height)
{
    // SWP_NOMOVE makes the two zeros for the position irrelevant.
    SetWindowPos(Desktop(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

HWND HostMainWindow()
{
    static HWND main = CreateWindowRecord(L"HostMain", L"Host", nullptr);
    return main;
}

}  // namespace cadhost

HWND GetDesktopWindow()
{
    return Desktop();
}

// A result of 0 can be a stored value or a failure. Success leaves the last error alone, so a
// caller who must tell them apart clears it beforehand.
LONG_PTR GetWindowLongPtrW(HWND window, int index)
{
    std::lock_guard<std::mutex> lock(WindowMutex());
    winimpl::Window* w = winimpl::LookupOrFail(window);
    if (!w)
        return 0;
    bool ok = false;
    LONG_PTR v = ReadLong(*w, index, ok);
    if (!ok)
        SetLastError(ERROR_INVALID_INDEX);
    return v;
}

// Reading first yields the old value and also checks the index. If the read works and the write
// does not, the value was at fault, such as a null window procedure, and the error is
// ERROR_INVALID_PARAMETER.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    std::lock_guard<std::mutex> lock(WindowMutex());
    winimpl::Window* w = winimpl::LookupOrFail(window);
    if (!w)
        return 0;
    bool ok = false;
    LONG_PTR old = ReadLong(*w, index, ok);
    if (!ok || !WriteLong(*w, index, value)) {
        SetLastError(ok ? ERROR_INVALID_PARAMETER : ERROR_INVALID_INDEX);
        return 0;
    }
    // Clearing the error lets the caller tell an old value of 0 from a failure.
    SetLastError(ERROR_SUCCESS);
    return old;
}

LONG GetWindowLongW(HWND window, int index)
{
    // Keeps the low 32 bits, so pointer-sized values need GetWindowLongPtrW on 64-bit builds.
    return static_cast<LONG>(GetWindowLongPtrW(window, index));
}

LONG SetWindowLongW(HWND window, int index, LONG value)
{
    return static_cast<LONG>(SetWindowLongPtrW(window, index, value));
}

LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
            std::lock_guard<std::mutex> lock(WindowMutex());
            if (winimpl::Window* w = Lookup(window))
                w->text = cs->lpszName;
        }
        return TRUE;
    }
    case WM_SETTEXT: {
        HWND changedIn = nullptr;
        {
            std::lock_guard<std::mutex> lock(WindowMutex());
            winimpl::Window* w = Lookup(window);
            if (!w)
                return FALSE;
            const std::wstring text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
            if (text != w->text) {
                ++w->textChanges;
                changedIn = w->parent;
            }
            w->text = text;
        }
        if (changedIn)
            winimpl::LiveLabelChanged(changedIn);
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        std::lock_guard<std::mutex> lock(WindowMutex());
        winimpl::Window* w = Lookup(window);
        size_t n = w ? std::min(w->text.size(), static_cast<size_t>(wParam - 1)) : 0;
        if (w)
            std::copy_n(w->text.begin(), n, buffer);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
        std::lock_guard<std::mutex> lock(WindowMutex());
        winimpl::Window* w = Lookup(window);
        return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_SETFONT: {
        {
            std::lock_guard<std::mutex> lock(WindowMutex());
            if (winimpl::Window* w = Lookup(window))
                w->font = reinterpret_cast<HFONT>(wParam);
        }
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case WM_GETFONT: {
        std::lock_guard<std::mutex> lock(WindowMutex());
        winimpl::Window* w = Lookup(window);
        return w ? reinterpret_cast<LRESULT>(w->font) : 0;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (BeginPaint(window, &ps))
            EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        std::lock_guard<std::mutex> lock(WindowMutex());
        winimpl::Window* w = Lookup(window);
        return w && w->background ? 1 : 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        return reinterpret_cast<LRESULT>(kWindowBrush);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(kFaceBrush);
    default:
        return 0;
    }
}

BOOL SetWindowTextW(HWND window, LPCWSTR text)
{
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Goes through the window's own procedure, which may handle the text itself before or instead
    // of DefWindowProcW.
    return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int size)
{
    // Emptied before any check, so the caller holds a valid string even when the handle turns out
    // to be bad.
    if (buffer && size > 0)
        buffer[0] = 0;
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!buffer || size <= 0)
        return 0;
    const LRESULT copied =
        SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer));
    return static_cast<int>(copied);
}

int GetWindowTextLengthW(HWND window)
{
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

// Returns the earlier visibility, not success. WM_SHOWWINDOW goes out before the flag changes and
// with the mutex free, since the handler may call back into these functions.
BOOL ShowWindow(HWND window, int command)
{
    const bool show = command != SW_HIDE;
    bool was;
    {
        std::lock_guard<std::mutex> lock(WindowMutex());
        winimpl::Window* w = winimpl::LookupOrFail(window);
        if (!w)
            return FALSE;
        was = w->visible;
    }
    if (was != show) {
        SendMessageW(window, WM_SHOWWINDOW, show, 0);
        std::lock_guard<std::mutex> lock(WindowMutex());
        // Looked up again because the handler of WM_SHOWWINDOW may have destroyed the window.
        if (winimpl::Window* w = Lookup(window)) {
            w->visible = show;
            if (show) {
                w->invalid = w->erase = true;
                // The update area is in the window's own coordinates: a rect of 10, 20, 110, 70
                // gives 0, 0, 100, 50.
                w->update = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
            }
        }
    }
    if (show) {
        DWORD thread = 0;
        if (winimpl::WindowThread(window, thread))
            winimpl::WakeThread(thread);
    }
    return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window)
{
    std::lock_guard<std::mutex> lock(WindowMutex());
    winimpl::Window* w = Lookup(window);
    return w && winimpl::IsVisibleLocked(*w);
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    bool was;
    {
        std::lock_guard<std::mutex> lock(WindowMutex());
        winimpl::Window* w = winimpl::LookupOrFail(window);
        if (!w)
            return FALSE;
        was = w->enabled;
        // The flag changes before the focus moves and WM_ENABLE is sent, so handlers already see
        // the new state.
        w->enabled = enable != FALSE;
    }
    if (was != (enable != FALSE)) {
        if (!enable) {
            // A window that cannot take input gives up the focus.
            HWND focus = GetFocus();
            // The focus may sit in a child of the disabled window, which has to lose it as well.
            if (focus == window || IsChild(window, focus))
                SetFocus(nullptr);
        }
        SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return was ? FALSE : TRUE;  // nonzero when it was disabled
}

BOOL IsWindowEnabled(HWND window)
{
    std::lock_guard<std::mutex> lock(WindowMutex());
    winimpl::Window* w = Lookup(window);
    return w && w->enabled;
}
