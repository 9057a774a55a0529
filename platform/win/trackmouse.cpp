// Mouse tracking for leave and hover notices. With no mouse, only leaving is
// ever reported: on a loss of the capture, or when a test says so.
#include <map>
#include <mutex>

#include "win/hostwin.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace {

struct Tracking {
    HWND window = nullptr;
    DWORD flags = 0;  // TME_LEAVE, TME_HOVER, TME_NONCLIENT
    DWORD hoverTime = 0;
};

const DWORD kDefaultHoverTime = 400;

std::mutex g_mutex;
std::map<DWORD, Tracking> g_tracking;  // by thread

// Ends a tracked leave of the window and posts its notice; false when it tracked none.
bool Leave(HWND window)
{
    bool nonClient = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_tracking.begin();
        while (it != g_tracking.end() && !(it->second.window == window && (it->second.flags & TME_LEAVE)))
            ++it;
        if (it == g_tracking.end())
            return false;
        nonClient = (it->second.flags & TME_NONCLIENT) != 0;
        // Leaving ends hover tracking too: the mouse is no longer there to hover.
        g_tracking.erase(it);
    }
    return PostMessageW(window, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0) != FALSE;
}

}  // namespace

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD thread = GetCurrentThreadId();
    if (track->dwFlags & TME_QUERY) {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_tracking.find(thread);
        const Tracking now = it == g_tracking.end() ? Tracking{} : it->second;
        track->dwFlags = now.flags;
        track->hwndTrack = now.window;
        track->dwHoverTime = now.hoverTime;
        return TRUE;
    }
    DWORD owner = 0;
    if (!winimpl::WindowThread(track->hwndTrack, owner))
        return FALSE;
    if (owner && owner != thread) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return FALSE;
    }
    const DWORD kinds = track->dwFlags & (TME_LEAVE | TME_HOVER);
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_tracking.find(thread);
    if (track->dwFlags & TME_CANCEL) {
        if (it != g_tracking.end() && it->second.window == track->hwndTrack) {
            it->second.flags &= ~kinds;
            if (!(it->second.flags & (TME_LEAVE | TME_HOVER)))
                g_tracking.erase(it);
        }
        return TRUE;
    }
    if (!kinds)
        return TRUE;
    Tracking& t = g_tracking[thread];
    if (t.window != track->hwndTrack)
        t = Tracking{track->hwndTrack, 0, 0};
    t.flags |= kinds | (track->dwFlags & TME_NONCLIENT);
    if (kinds & TME_HOVER)
        t.hoverTime = track->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverTime : track->dwHoverTime;
    return TRUE;
}

namespace winimpl {
void MouseLeaveOnCaptureLoss(HWND window)
{
    Leave(window);
}
}  // namespace winimpl

namespace cadhost {
bool MouseLeaveForTest(HWND window)
{
    return Leave(window);
}
}  // namespace cadhost
