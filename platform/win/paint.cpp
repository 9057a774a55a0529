// Update regions, WM_PAINT and the device contexts of windows. A window's
// update region is kept as one bounding rectangle.
#include <algorithm>
#include <map>

#include "win/gdihost.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace {

using winimpl::Lookup;
using winimpl::WindowMutex;

std::mutex g_dcMutex;
// Window DCs that are still live, each with the window it was made for, or null for the screen. An
// entry lasts from MakeWindowDC to FreeWindowDC.
std::map<HDC, HWND> g_dcs;

// The client area is the whole window rectangle moved to the origin: (10, 20, 110, 70) becomes (0,
// 0, 100, 50).
RECT ClientOf(const winimpl::Window& w)
{
    return RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
}

// An empty rectangle adds nothing; otherwise its coordinates would stretch the result. (0, 0, 10,
// 10) and (20, 20, 30, 30) give (0, 0, 30, 30), including the gap between them.
RECT Union(const RECT& a, const RECT& b)
{
    if (IsRectEmpty(&a))
        return b;
    if (IsRectEmpty(&b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

}  // namespace

namespace winimpl {

HDC MakeWindowDC(HWND window)
{
    // A DC over a raster of the window's client size: what is painted into it
    // lands there as it would on the screen. The screen itself is one pixel.
    int width = 1, height = 1;
    if (window) {
        std::lock_guard<std::mutex> lock(WindowMutex());
        if (const winimpl::Window* w = Lookup(window)) {
            const RECT client = ClientOf(*w);
            // A window without width or height still gets a raster of at least one pixel each way.
            width = std::max(1, static_cast<int>(client.right));
            height = std::max(1, static_cast<int>(client.bottom));
        }
    }
    HDC dc = cadhost::CreateRasterDC(width, height);
    if (!dc)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_dcMutex);
    g_dcs[dc] = window;
    return dc;
}

bool FreeWindowDC(HDC dc)
{
    {
        std::lock_guard<std::mutex> lock(g_dcMutex);
        // Erasing the entry first makes a second release of the same DC return false instead of
        // freeing the raster twice.
        if (g_dcs.erase(dc) == 0)
            return false;
    }
    cadhost::FreeRasterDC(dc);
    return true;
}

// Builds a WM_PAINT message from window state rather than taking it from a queue. Nothing is
// marked as painted here, so the same window is found again until BeginPaint or ValidateRect
// clears its invalid flag.
bool FindPaint(HWND filter, MSG* msg)
{
    const DWORD self = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(WindowMutex());
    for (Window* w : AllWindows()) {
        if (!w->invalid || w->thread != self || w->destroying || !IsVisibleLocked(*w))
            continue;
        if (filter) {
            bool below = false;
            // Climbs from the window through its parents, so the filter accepts the window itself
            // and its descendants at any depth.
            for (Window* p = w; p && !below; p = Lookup(p->parent))
                below = p->handle == filter;
            if (!below)
                continue;
        }
        *msg = MSG{w->handle, WM_PAINT, 0, 0, GetTickCount(), POINT{0, 0}};
        return true;
    }
    return false;
}

}  // namespace winimpl

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    // Threads to wake are gathered under the lock and woken once it is released.
    std::vector<DWORD> threads;
    {
        std::lock_guard<std::mutex> lock(WindowMutex());
        std::vector<winimpl::Window*> targets;
        if (!window) {
            // No window: every window of the calling thread.
            for (winimpl::Window* w : winimpl::AllWindows())
                if (w->thread == GetCurrentThreadId())
                    targets.push_back(w);
        } else if (winimpl::Window* w = Lookup(window)) {
            targets.push_back(w);
        } else {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        for (winimpl::Window* w : targets) {
            RECT area = ClientOf(*w);
            // Clips to the client area: in a 100 by 50 window, (80, 40, 200, 90) becomes (80, 40,
            // 100, 50). Without a window the rectangle is ignored and each target is invalidated
            // whole.
            if (rect && window)
                area = RECT{std::max(area.left, rect->left), std::max(area.top, rect->top),
                            std::min(area.right, rect->right), std::min(area.bottom, rect->bottom)};
            if (IsRectEmpty(&area))
                continue;
            // The old rectangle counts only while the window is invalid. A pending erase request
            // likewise survives a later call that asks for none.
            w->update = w->invalid ? Union(w->update, area) : area;
            w->invalid = true;
            w->erase = w->erase || erase;
            threads.push_back(w->thread);
        }
    }
    for (DWORD t : threads)
        winimpl::WakeThread(t);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*)
{
    std::lock_guard<std::mutex> lock(WindowMutex());
    winimpl::Window* w = winimpl::LookupOrFail(window);
    if (!w)
        return FALSE;
    w->invalid = w->erase = false;
    w->update = RECT{0, 0, 0, 0};
    return TRUE;
}

// A known window with nothing to paint yields an empty rectangle and FALSE; for an unknown one the
// caller's rectangle is left untouched.
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL)
{
    std::lock_guard<std::mutex> lock(WindowMutex());
    winimpl::Window* w = Lookup(window);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->invalid ? w->update : RECT{0, 0, 0, 0};
    return w->invalid ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window)
{
    bool paint;
    {
        std::lock_guard<std::mutex> lock(WindowMutex());
        winimpl::Window* w = winimpl::LookupOrFail(window);
        if (!w)
            return FALSE;
        paint = w->invalid && winimpl::IsVisibleLocked(*w);
    }
    if (paint) {
        // Sent directly, without passing through a message queue, and outside the lock, because a
        // procedure that answers with BeginPaint takes the same mutex.
        SendMessageW(window, WM_PAINT, 0, 0);
        ValidateRect(window, nullptr);  // a procedure that did not paint is not asked again
    }
    return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags)
{
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The window first, then its descendants, parents before children.
    std::vector<HWND> targets{window};
    if (flags & RDW_ALLCHILDREN) {
        std::lock_guard<std::mutex> lock(WindowMutex());
        // The list grows while it is walked, which is how grandchildren are reached. An index is
        // needed because insertion may move the elements and invalidate iterators.
        for (size_t i = 0; i < targets.size(); ++i)
            if (winimpl::Window* w = Lookup(targets[i]))
                targets.insert(targets.end(), w->children.begin(), w->children.end());
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        // The rectangle is in the first window's coordinates, so descendants are handled whole; a
        // region also makes the first window count whole.
        const RECT* area = i == 0 && !region ? rect : nullptr;
        if (flags & RDW_INVALIDATE)
            InvalidateRect(targets[i], area, (flags & RDW_ERASE) != 0);
        if (flags & RDW_VALIDATE)
            ValidateRect(targets[i], area);
    }
    // Painting waits until all targets are marked, so a procedure that runs now sees the final
    // state of the others.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        for (HWND w : targets)
            UpdateWindow(w);
    return TRUE;
}

// Takes over the update rectangle and marks the window valid before any message is sent, so an
// InvalidateRect made while painting stays pending for the next WM_PAINT. Each successful call
// needs an EndPaint to free the DC and its raster.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    if (!paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    bool erase;
    {
        std::lock_guard<std::mutex> lock(WindowMutex());
        winimpl::Window* w = winimpl::LookupOrFail(window);
        if (!w)
            return nullptr;
        paint->rcPaint = w->invalid ? w->update : RECT{0, 0, 0, 0};
        erase = w->erase;
        w->invalid = w->erase = false;
        w->update = RECT{0, 0, 0, 0};
    }
    paint->hdc = winimpl::MakeWindowDC(window);
    // The background is erased now unless the procedure declines to.
    paint->fErase = erase && !SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    winimpl::FreeWindowDC(paint->hdc);
    return TRUE;
}

HDC GetDC(HWND window)
{
    if (window && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return winimpl::MakeWindowDC(window);
}

// Goes by the DC alone; one that is not on record, or was already released, gives 0.
int ReleaseDC(HWND, HDC dc)
{
    return winimpl::FreeWindowDC(dc) ? 1 : 0;
}

// Null means either a DC that is not on record or one made for the screen.
HWND WindowFromDC(HDC dc)
{
    std::lock_guard<std::mutex> lock(g_dcMutex);
    auto it = g_dcs.find(dc);
    return it == g_dcs.end() ? nullptr : it->second;
}
