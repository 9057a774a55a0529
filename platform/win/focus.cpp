// Keyboard focus, mouse capture and the active window, each kept per thread
// as Windows keeps them per input queue.
#include "win/hostwin.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace {

std::mutex g_overrideMutex;
HWND g_activeOverride = nullptr;

// The calling thread's own window, or false with the last error set.
bool OwnWindow(HWND window)
{
    // A thread of 0 passes the check below, so such a window counts as the caller's own, whichever
    // thread asks.
    DWORD thread = 0;
    if (!winimpl::WindowThread(window, thread))
        return false;
    if (thread && thread != GetCurrentThreadId()) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return false;
    }
    return true;
}

}  // namespace

namespace cadhost {

// A null window removes the override, so GetActiveWindow falls through to the host's main window
// again.
void SetActiveWindowForTest(HWND window)
{
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    g_activeOverride = window;
}

}  // namespace cadhost

// Null clears the focus. Focusing the window that already has it returns early and sends no
// messages.
HWND SetFocus(HWND window)
{
    if (window && !OwnWindow(window))
        return nullptr;
    auto q = winimpl::CurrentQueue();
    HWND old;
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        old = q->focus;
        if (old == window)
            return old;
        q->focus = window;
    }
    // Sent after the queue's lock is released: a handler may call GetFocus or SetFocus, which take
    // the same non-recursive mutex and would deadlock. The queue already names the new window by
    // then.
    if (old)
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window)
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus()
{
    auto q = winimpl::CurrentQueue();
    std::lock_guard<std::mutex> lock(q->mutex);
    return q->focus;
}

HWND SetCapture(HWND window)
{
    if (!OwnWindow(window))
        return nullptr;
    auto q = winimpl::CurrentQueue();
    HWND old;
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        old = q->capture;
        q->capture = window;
    }
    // Capturing again with the same window stays silent. A real change tells the old window first,
    // then ends its mouse tracking.
    if (old && old != window) {
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
        winimpl::MouseLeaveOnCaptureLoss(old);
    }
    return old;
}

// Succeeds even when nothing was captured; messages go out only if there was an owner.
BOOL ReleaseCapture()
{
    auto q = winimpl::CurrentQueue();
    HWND old;
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        old = q->capture;
        q->capture = nullptr;
    }
    if (old) {
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
        winimpl::MouseLeaveOnCaptureLoss(old);
    }
    return TRUE;
}

HWND GetCapture()
{
    auto q = winimpl::CurrentQueue();
    std::lock_guard<std::mutex> lock(q->mutex);
    return q->capture;
}

HWND SetActiveWindow(HWND window)
{
    if (window && !OwnWindow(window))
        return nullptr;
    // Only a top-level window is recorded as active. The mapping comes before the comparison, so
    // activating another child of the active window changes nothing.
    if (window)
        window = GetAncestor(window, GA_ROOT);
    auto q = winimpl::CurrentQueue();
    HWND old;
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        old = q->active;
        if (old == window)
            return old;
        q->active = window;
    }
    if (old)
        SendMessageW(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
    if (window)
        SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    return old;
}

// A window of the calling thread that was made active; otherwise the window a
// test put in front, otherwise the host's main window.
HWND GetActiveWindow()
{
    HWND active;
    {
        auto q = winimpl::CurrentQueue();
        std::lock_guard<std::mutex> lock(q->mutex);
        active = q->active;
    }
    // The recorded window may have been destroyed since it was activated, hence the IsWindow test.
    // The queue's lock is already released, so the two mutexes are never held together.
    if (active && IsWindow(active))
        return active;
    {
        std::lock_guard<std::mutex> lock(g_overrideMutex);
        if (g_activeOverride)
            return g_activeOverride;
    }
    return cadhost::HostMainWindow();
}
