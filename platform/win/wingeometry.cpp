// Where windows are: rectangles, moving and sizing, and mapping points between
// a window's client area and the screen.
#include "win/kernel.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace {

using winimpl::Lookup;
using winimpl::WindowMutex;

// With the lock held: the screen position of the window's client origin.
bool Origin(HWND window, POINT& origin)
{
    origin = POINT{0, 0};
    // Null and the desktop both mean screen coordinates, whose origin is (0, 0). Both callers call
    // GetDesktopWindow before they lock, so its first call does not fall here with the mutex held.
    if (!window || window == GetDesktopWindow())
        return true;
    winimpl::Window* w = Lookup(window);
    if (!w)
        return false;
    // Each rect is relative to the parent's client area, and there is no frame to add, so the
    // corners simply sum: a child at (10, 20) in a top-level window at (100, 50) gives (110, 70).
    // Owners are not followed, because an owned window's rect is already on the screen.
    for (; w; w = Lookup(w->parent)) {
        origin.x += w->rect.left;
        origin.y += w->rect.top;
    }
    return true;
}

}  // namespace

BOOL GetClientRect(HWND window, LPRECT rect)
{
    std::lock_guard<std::mutex> lock(WindowMutex());
    winimpl::Window* w = Lookup(window);
    // The window is tested first, so a live w here means that rect was the null one.
    if (!w || !rect) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    GetDesktopWindow();  // made before the lock is taken
    std::lock_guard<std::mutex> lock(WindowMutex());
    winimpl::Window* w = Lookup(window);
    POINT o;
    // The stored rect is relative to the parent, so only its size is used below; the corner comes
    // from Origin.
    if (!w || !rect || !Origin(window, o)) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{o.x, o.y, o.x + w->rect.right - w->rect.left, o.y + w->rect.bottom - w->rect.top};
    return TRUE;
}

// Works in two stages: the record is changed under the lock, then the messages go out with it
// released. A procedure may call back into these functions, which would block on the same
// non-recursive mutex. The unnamed insertAfter is ignored.
BOOL SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags)
{
    bool moved = false, sized = false;
    LONG width = 0, height = 0;
    DWORD thread = 0;
    {
        std::lock_guard<std::mutex> lock(WindowMutex());
        winimpl::Window* w = winimpl::LookupOrFail(window);
        if (!w)
            return FALSE;
        RECT r = w->rect;
        width = r.right - r.left;
        height = r.bottom - r.top;
        // Giving the present position is no move, so no WM_MOVE follows.
        if (!(flags & SWP_NOMOVE) && (x != r.left || y != r.top)) {
            r = RECT{x, y, x + width, y + height};
            moved = true;
        }
        // Runs after the move, so the new right and bottom are measured from the new corner.
        // Negative sizes become 0.
        if (!(flags & SWP_NOSIZE) && (cx != width || cy != height)) {
            width = cx < 0 ? 0 : cx;
            height = cy < 0 ? 0 : cy;
            r.right = r.left + width;
            r.bottom = r.top + height;
            sized = true;
        }
        w->rect = r;
        // A new size makes the whole client area due for painting. A move alone does not, since
        // painting is in client coordinates.
        if (sized && !(flags & SWP_NOREDRAW)) {
            w->invalid = w->erase = true;
            w->update = RECT{0, 0, width, height};
        }
        // Copied because w must not be used once the lock is released: a message handler may
        // destroy the window.
        thread = w->thread;
    }
    // The coordinates are cut to 16 bits, and GET_X_LPARAM restores the sign: -5 travels as
    // 0xFFFB.
    if (moved)
        SendMessageW(window, WM_MOVE, 0, MAKELPARAM(x, y));
    if (sized)
        SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    // Shown only after WM_SIZE, so the procedure can lay out its contents first.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    winimpl::WakeThread(thread);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int cx, int cy, BOOL repaint)
{
    // Without repaint the window still gets WM_MOVE and WM_SIZE; only the marking for painting is
    // left out.
    return SetWindowPos(window, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    GetDesktopWindow();
    POINT a, b;
    {
        std::lock_guard<std::mutex> lock(WindowMutex());
        // Both origins are read under one lock, so no window can move between the two readings.
        if (!Origin(from, a) || !Origin(to, b)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    }
    // With from at (100, 50) and to at (30, 20) the shift is (70, 30), so the point (5, 5) becomes
    // (75, 35).
    const LONG dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(dx, dy);
}

BOOL ScreenToClient(HWND window, POINT* point)
{
    // Null is refused here because MapWindowPoints would take it for the screen.
    if (!window || !point || !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MapWindowPoints(nullptr, window, point, 1);
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point)
{
    if (!window || !point || !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MapWindowPoints(window, nullptr, point, 1);
    return TRUE;
}

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    // Each side moves, so the width grows by twice dx: 10 to 20 with dx 2 becomes 8 to 22. With dx
    // -6 the edges cross, 16 to 14, and IsRectEmpty reports it empty.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    // With edges 0 and 10, x from 0 to 9 is inside, so rectangles sharing an edge never both claim
    // a point.
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL IsRectEmpty(const RECT* rect)
{
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}
