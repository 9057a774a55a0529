// Timers of windows and threads, on the steady clock that tests may move on.
#include <algorithm>
#include <atomic>

#include "win/hostwin.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace {

// Added to the real clock for all threads alike; it moves timers and GetTickCount together.
std::atomic<long long> g_advancedMs{0};
// Incremented before use, so the first timer without a window gets 0x8000.
std::atomic<UINT_PTR> g_lastThreadTimer{0x7FFF};

}  // namespace

namespace winimpl {

Clock::time_point TimerNow()
{
    return Clock::now() + std::chrono::milliseconds(g_advancedMs.load());
}

// Takes the first due timer in list order, not the one longest overdue. When none is due, next is
// lowered to the earliest due time among the timers that match. A null filter matches all; a
// filter starting with the handle -1 also matches timers without a window. The filter must not be
// empty, as its front is read. No lock is taken here, so the caller must hold the queue's mutex.
bool TakeTimer(ThreadQueue& q, const std::vector<HWND>* filter, bool remove, MSG* msg, Clock::time_point& next)
{
    const auto now = TimerNow();
    for (Timer& t : q.timers) {
        if (filter && std::find(filter->begin(), filter->end(), t.window) == filter->end() &&
            !(filter->front() == reinterpret_cast<HWND>(-1) && !t.window))
            continue;
        if (t.due <= now) {
            *msg = MSG{t.window, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), GetTickCount(), POINT{0, 0}};
            // Counted from now, not from the old due time, so missed periods are not made up: a
            // 100 ms timer taken 350 ms late fires once, then again 100 ms later. Without remove
            // it stays due.
            if (remove)
                t.due = now + std::chrono::milliseconds(t.elapse);
            return true;
        }
        next = std::min(next, t.due);
    }
    return false;
}

bool IsTimerProc(HWND window, UINT_PTR id, TIMERPROC proc)
{
    auto q = CurrentQueue();
    std::lock_guard<std::mutex> lock(q->mutex);
    return std::any_of(q->timers.begin(), q->timers.end(),
                       [&](const Timer& t) { return t.window == window && t.id == id && t.proc == proc; });
}

// Makes the calling thread's timers due at once without moving the clock; the minimum leaves
// overdue ones as they are. False means there are no timers.
bool TickTimersOnce()
{
    auto q = CurrentQueue();
    std::lock_guard<std::mutex> lock(q->mutex);
    const auto now = TimerNow();
    for (Timer& t : q->timers)
        t.due = std::min(t.due, now);
    return !q->timers.empty();
}

}  // namespace winimpl

namespace cadhost {

void AdvanceTimersForTest(unsigned milliseconds)
{
    // The clock moves before the threads are woken, so that they see the new time when they look
    // again.
    g_advancedMs += milliseconds;
    winimpl::WakeAllThreads();
}

}  // namespace cadhost

// The cast keeps the low 32 bits, so the count wraps after about 49.7 days; compare ticks by
// unsigned subtraction.
DWORD GetTickCount()
{
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(winimpl::TimerNow().time_since_epoch()).count());
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    DWORD thread = GetCurrentThreadId();
    if (window) {
        if (!winimpl::WindowThread(window, thread))
            return 0;
        if (thread && thread != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);  // a window's timers are set by its own thread
            return 0;
        }
    }
    // As on Windows, a very short interval is raised to the system's least one.
    elapse = std::max<UINT>(elapse, 10);
    auto q = winimpl::CurrentQueue();
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        // The caller's id is ignored without a window, so such a call adds a timer where a
        // window's known id would replace one and restart its interval.
        if (!window)
            id = ++g_lastThreadTimer;
        auto it = std::find_if(q->timers.begin(), q->timers.end(),
                               [&](const winimpl::Timer& t) { return t.window == window && t.id == id; });
        winimpl::Timer t;
        t.window = window;
        t.id = id;
        t.elapse = elapse;
        t.proc = proc;
        t.due = winimpl::TimerNow() + std::chrono::milliseconds(elapse);
        if (it != q->timers.end())
            *it = t;
        else
            q->timers.push_back(t);
        // Set while the mutex is held and before the notification, so the wake-up is also recorded
        // for a thread that is not yet waiting.
        q->signalled = true;
    }
    q->wake.notify_all();
    // A window's timer is named by its own id; 0 is a valid id there, so nonzero is returned.
    return window ? (id ? id : 1) : id;
}

// Searches only the calling thread's timers. A destroyed window is still searched for; whether it
// lives only selects the error code when nothing is found.
BOOL KillTimer(HWND window, UINT_PTR id)
{
    const bool live = !window || IsWindow(window);
    auto q = winimpl::CurrentQueue();
    std::lock_guard<std::mutex> lock(q->mutex);
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const winimpl::Timer& t) { return t.window == window && t.id == id; });
    if (it == q->timers.end()) {
        SetLastError(live ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    q->timers.erase(it);
    return TRUE;
}
