// The window layer's own records, shared by its files; not for callers.
// Window records live under one lock and are only read or written while it is
// held; procedures are always called with it released.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "win/dialog.h"

namespace winimpl {

struct DialogState {
    bool modal = false;
    bool ended = false;
    INT_PTR code = 0;
    int baseX = 8, baseY = 16;  // pixels of the dialog font's average character
    unsigned templateId = 0;    // 0 for a template given in memory
    WORD defId = IDOK;
};

struct Window {
    HWND handle = nullptr;
    std::wstring className;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    DWORD style = 0, exStyle = 0;   // style without WS_VISIBLE and WS_DISABLED: those are the flags below
    HWND parent = nullptr;          // children only
    HWND owner = nullptr;           // top-level windows only
    UINT_PTR id = 0;
    LONG_PTR userData = 0;
    std::vector<unsigned char> extra;
    std::wstring text;
    int textChanges = 0;  // how often WM_SETTEXT changed the text
    HFONT font = nullptr;
    HBRUSH background = nullptr;
    RECT rect{0, 0, 0, 0};          // in the parent's client area, or on the screen
    bool visible = false, enabled = true;
    DWORD thread = 0;               // 0: a record of the host, served on any thread
    std::vector<HWND> children;     // in creation order
    bool destroying = false;
    bool invalid = false, erase = false;
    RECT update{0, 0, 0, 0};
    // Controls.
    int check = BST_UNCHECKED;
    bool pushed = false, selectAll = false;
    size_t limit = 0x7FFFFFFE;
    HBRUSH ctlBrush = nullptr;
    UINT ctlMessage = 0;
    std::unique_ptr<DialogState> dialog;
};

std::mutex& WindowMutex();
// With WindowMutex() held: the live window, or null.
Window* Lookup(HWND window);
// The same, setting ERROR_INVALID_WINDOW_HANDLE when there is none.
Window* LookupOrFail(HWND window);
// With WindowMutex() held: every live window, in creation order.
std::vector<Window*> AllWindows();
// Runs f on the live window under the lock; false when it is gone.
template <class F>
bool WithWindow(HWND window, F f)
{
    std::lock_guard<std::mutex> lock(WindowMutex());
    Window* w = Lookup(window);
    if (!w)
        return false;
    f(*w);
    return true;
}
// Calls the window's procedure on this thread; 0 for a window that is gone.
LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The live window's thread (0 for a host record); false when it is gone,
// with ERROR_INVALID_WINDOW_HANDLE set.
bool WindowThread(HWND window, DWORD& thread);
bool IsVisibleLocked(const Window& w);
void EnsureSystemClasses();
void RegisterControlClasses();
void RegisterDialogClass();
void RegisterToolTipClass();

// A window lost the capture: a mouse leave it tracks is posted.
void MouseLeaveOnCaptureLoss(HWND window);

// Message queues.
using Clock = std::chrono::steady_clock;
Clock::time_point TimerNow();

struct SentMessage;
struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    Clock::time_point due;
    bool pending = false;  // a WM_TIMER for it is waiting to be taken
};

struct ThreadQueue {
    DWORD thread = 0;
    std::mutex mutex;
    std::condition_variable wake;
    bool signalled = false;
    bool dead = false;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    HWND focus = nullptr, capture = nullptr, active = nullptr;
    Clock::time_point lastForeign;  // when another thread last posted or sent here
    std::set<DWORD> posters;        // the other threads that have posted or sent here
};

// The calling thread's queue, made on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
// A thread's queue when it has one.
std::shared_ptr<ThreadQueue> QueueOf(DWORD thread);
// Wakes a thread waiting for messages (something to paint, a timer changed).
void WakeThread(DWORD thread);
void WakeAllThreads();
// Drops what the queues still hold for a destroyed window.
void ForgetWindowMessages(HWND window, DWORD thread);
// The windows of a thread that has ended go without messages: no one is left to take them.
void ForgetThreadWindows(DWORD thread);
// With WindowMutex() not held: the next WM_PAINT of the calling thread's windows.
bool FindPaint(HWND filter, MSG* msg);
// With the queue's mutex held: a due timer's WM_TIMER; next is moved to the
// earliest time a timer comes due.
bool TakeTimer(ThreadQueue& queue, const std::vector<HWND>* filter, bool remove, MSG* msg, Clock::time_point& next);
// For the modal loop: whether another thread posted or sent to this one lately.
bool RecentForeignActivity(ThreadQueue& queue);
// Waits until something arrives for the calling thread, at most for the given time.
void WaitForMessageFor(std::chrono::milliseconds timeout);
// Whether the calling thread has a timer calling this procedure.
bool IsTimerProc(HWND window, UINT_PTR id, TIMERPROC proc);
// Makes each of the calling thread's timers due once; false when it has none.
bool TickTimersOnce();

// The device context of a window: the one place that makes one, so that a
// raster can be put behind it later.
HDC MakeWindowDC(HWND window);
bool FreeWindowDC(HDC dc);  // false for a DC it did not make

// Dialog template items as read from the binary form.
struct DialogItem {
    std::wstring className, text;
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
};
struct DialogTemplate {
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::wstring caption, className, fontFace;
    WORD pointSize = 0;
    std::vector<DialogItem> items;
};
// False for data that is no dialog template or runs past its size.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate& out);

// What CommDlgExtendedError gives next on this thread.
void SetCommonDialogError(DWORD error);

// The script's turn in a modal loop; false when no line was for the dialog.
bool RunDialogScriptLine(HWND dialog);
// The virtual key a script names ("ESC", "LEFT", ...), 0 for none.
WPARAM ScriptKey(const std::wstring& name);
// The script's hand in a loop of the thread's own that waits with the mouse
// captured (a drop-down's modal loop), called when its queue is idle: takes an
// "@key NAME" or "@pick N|AUTO|MORE|OUTSIDE" line and posts what the user's
// key or mouse would. With no such line next, Escape, then the capture taken
// away, so that such a loop always ends. Returns whether it posted anything.
bool RunCaptureScriptLine(HWND capture);
// The rectangles of the tooltip tools of one window, in the order added.
std::vector<RECT> ToolRectsOf(HWND window);

}  // namespace winimpl
