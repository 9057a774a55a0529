// The message queue of each thread: posted and sent messages, WM_QUIT, and
// taking messages in the order Windows does (sent, posted, quit, paint, timers).
#include <algorithm>
#include <map>
#include <set>

#include "win/kernel.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace winimpl {

// A message sent across threads, held by both the waiting sender and the target's queue. The
// sender sleeps on its own queue, which is why its mutex, not the target's, covers the answer.
struct SentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::shared_ptr<ThreadQueue> sender;
    LRESULT result = 0;
    bool done = false;  // guarded by the sender's mutex
};

}  // namespace winimpl

namespace {

using winimpl::Clock;
using winimpl::SentMessage;
using winimpl::ThreadQueue;

// Long enough that a worker reporting every few dozen milliseconds keeps a
// modal loop from taking it for idle.
constexpr auto kQuiet = std::chrono::milliseconds(500);
// A thread that has posted here and still runs may only be starved of the
// processor for a while (a loaded machine): its silence counts as activity for
// this long, so that a modal loop does not answer for a user too early.
constexpr auto kLivePosterQuiet = std::chrono::seconds(30);

// The threads that have posted or sent to another thread's queue and have not
// ended yet. A thread enters on its first such message and leaves as it ends.
std::mutex g_posterMutex;
std::set<DWORD> g_livePosters;

// Takes the thread out of the live posters when its thread-local storage is destroyed. Zero means
// that the thread has not posted to another one, so there is nothing to erase.
struct PosterPresence {
    DWORD thread = 0;
    ~PosterPresence()
    {
        if (!thread)
            return;
        std::lock_guard<std::mutex> lock(g_posterMutex);
        g_livePosters.erase(thread);
    }
};
thread_local PosterPresence t_presence;

// With the target queue's mutex held: notes the calling thread as one of its posters.
void NotePoster(ThreadQueue& q)
{
    const DWORD self = GetCurrentThreadId();
    q.lastForeign = Clock::now();
    q.posters.insert(self);
    if (!t_presence.thread) {
        t_presence.thread = self;
        // This lock is taken inside the queue's mutex. Code that holds g_posterMutex must not go
        // on to lock a queue, or two threads could block each other.
        std::lock_guard<std::mutex> lock(g_posterMutex);
        g_livePosters.insert(self);
    }
}

std::mutex g_queueMutex;
// Guarded by g_queueMutex. An entry is made by the first CurrentQueue of a thread and erased by
// EndThread; the shared pointers let another thread finish with a queue whose owner has just
// ended.
std::map<DWORD, std::shared_ptr<ThreadQueue>> g_queues;

// Hands the result back to the waiting sender. The result is stored before the flag and both under
// the sender's mutex, so a sender that sees done also sees the result.
void Complete(SentMessage& sm, LRESULT result)
{
    {
        std::lock_guard<std::mutex> lock(sm.sender->mutex);
        sm.result = result;
        sm.done = true;
        sm.sender->signalled = true;
    }
    sm.sender->wake.notify_all();
}

// A thread that ends answers what was sent to it, so no sender waits for ever.
void EndThread(const std::shared_ptr<ThreadQueue>& q)
{
    // The queue is marked dead under its mutex first, so that Post and SendMessageW refuse it from
    // then on. The unanswered messages are moved out and completed with 0 after the unlock,
    // because Complete locks the sender's queue, and two threads ending at once could otherwise
    // hold each other's mutex.
    std::deque<std::shared_ptr<SentMessage>> unanswered;
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        q->dead = true;
        unanswered.swap(q->sent);
        q->timers.clear();
        q->posted.clear();
    }
    for (auto& sm : unanswered)
        Complete(*sm, 0);
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        auto it = g_queues.find(q->thread);
        // The system may give an ended thread's number to a new thread, whose queue then stands
        // under the same key; only this thread's own entry is erased.
        if (it != g_queues.end() && it->second == q)
            g_queues.erase(it);
    }
    winimpl::ForgetThreadWindows(q->thread);
}

struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder()
    {
        if (queue)
            EndThread(queue);
    }
};
thread_local QueueHolder t_holder;

// Runs the oldest sent message and answers its sender; false when none is pending. The message is
// taken out under the lock but delivered without it, since the window procedure may itself post,
// send or fetch messages on this queue, and the mutex is not recursive.
bool ServeOneSent(ThreadQueue& q)
{
    std::shared_ptr<SentMessage> sm;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (q.sent.empty())
            return false;
        sm = q.sent.front();
        q.sent.pop_front();
    }
    Complete(*sm, winimpl::Deliver(sm->window, sm->message, sm->wParam, sm->lParam));
    return true;
}

// Two zeros mean no filter, as in Win32; otherwise both ends of the range are included.
bool InRange(UINT message, UINT low, UINT high)
{
    return (low == 0 && high == 0) || (message >= low && message <= high);
}

// The filter window and its descendants; null for no filter.
std::unique_ptr<std::vector<HWND>> FilterSet(HWND filter)
{
    if (!filter)
        return nullptr;
    // The filter itself goes in first, so that Matches can tell the special value -1 by looking at
    // the front. Each window is then followed up through its parents: for an edit field in a panel
    // in the filter dialog, the walk meets the panel, then the dialog, and the field is added.
    auto set = std::make_unique<std::vector<HWND>>();
    set->push_back(filter);
    std::lock_guard<std::mutex> lock(winimpl::WindowMutex());
    for (winimpl::Window* w : winimpl::AllWindows())
        for (winimpl::Window* p = winimpl::Lookup(w->parent); p; p = winimpl::Lookup(p->parent))
            if (p->handle == filter) {
                set->push_back(w->handle);
                break;
            }
    return set;
}

// A null set lets every window pass. A filter of -1 takes only messages without a window, such as
// those of PostThreadMessageW.
bool Matches(const std::vector<HWND>* set, HWND window)
{
    if (!set)
        return true;
    if (set->front() == reinterpret_cast<HWND>(-1))
        return window == nullptr;
    return std::find(set->begin(), set->end(), window) != set->end();
}

// The next message for the calling thread; false when there is none and not waiting.
// A thread that waits for its next message with the mouse captured runs a
// loop of its own (a drop-down's); when nothing else will come, the script
// answers it as modal dialogs are answered.
// While other threads still post to it, their messages come first.
enum class CaptureAnswer { kNone, kAnswered, kOthersFirst };

CaptureAnswer ScriptAnswersCapture(ThreadQueue& q)
{
    HWND capture = nullptr;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        capture = q.capture;
    }
    if (!capture || !IsWindow(capture))
        return CaptureAnswer::kNone;
    if (winimpl::RecentForeignActivity(q))
        return CaptureAnswer::kOthersFirst;
    return winimpl::RunCaptureScriptLine(capture) ? CaptureAnswer::kAnswered : CaptureAnswer::kNone;
}

bool NextMessage(MSG* msg, HWND filter, UINT low, UINT high, bool remove, bool wait)
{
    auto q = winimpl::CurrentQueue();
    for (;;) {
        while (ServeOneSent(*q)) {
        }
        auto set = FilterSet(filter);
        Clock::time_point next = Clock::time_point::max();
        {
            std::lock_guard<std::mutex> lock(q->mutex);
            q->signalled = false;
            for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
                if (Matches(set.get(), it->hwnd) && InRange(it->message, low, high)) {
                    *msg = *it;
                    if (remove)
                        q->posted.erase(it);
                    return true;
                }
            }
            if (q->quit && InRange(WM_QUIT, low, high)) {
                *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, GetTickCount(), POINT{0, 0}};
                if (remove)
                    q->quit = false;
                return true;
            }
        }
        if (filter != reinterpret_cast<HWND>(-1) && InRange(WM_PAINT, low, high) && winimpl::FindPaint(filter, msg))
            return true;
        {
            std::lock_guard<std::mutex> lock(q->mutex);
            if (InRange(WM_TIMER, low, high) && winimpl::TakeTimer(*q, set.get(), remove, msg, next))
                return true;
        }
        if (!wait)
            return false;
        if (remove) {
            const CaptureAnswer answer = ScriptAnswersCapture(*q);
            if (answer == CaptureAnswer::kAnswered)
                continue;
            if (answer == CaptureAnswer::kOthersFirst) {
                winimpl::WaitForMessageFor(std::chrono::milliseconds(100));
                continue;
            }
        }
        std::unique_lock<std::mutex> lock(q->mutex);
        auto ready = [&] { return q->signalled || !q->sent.empty() || !q->posted.empty(); };
        if (next == Clock::time_point::max())
            q->wake.wait(lock, ready);
        else
            q->wake.wait_until(lock, Clock::now() + (next - winimpl::TimerNow()), ready);
    }
}

// Appends to a queue and wakes its thread; false when that thread has ended. The dead flag is read
// under the same lock as the append, so no message slips in after EndThread has emptied the queue.
bool Post(const std::shared_ptr<ThreadQueue>& q, const MSG& msg)
{
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        if (q->dead)
            return false;
        q->posted.push_back(msg);
        q->signalled = true;
        // What a thread posts to itself does not count as activity from outside.
        if (q->thread != GetCurrentThreadId())
            NotePoster(*q);
    }
    q->wake.notify_all();
    return true;
}

}  // namespace

namespace winimpl {

// The calling thread's queue, made on first use. Until then QueueOf finds nothing for the thread,
// and messages posted to it by number fail.
std::shared_ptr<ThreadQueue> CurrentQueue()
{
    if (!t_holder.queue) {
        auto q = std::make_shared<ThreadQueue>();
        q->thread = GetCurrentThreadId();
        std::lock_guard<std::mutex> lock(g_queueMutex);
        // Assignment, not insertion, so an entry left under a reused thread number is replaced.
        g_queues[q->thread] = q;
        t_holder.queue = q;
    }
    return t_holder.queue;
}

// The thread may end right after this returns, so a caller that adds to the queue must still check
// dead under the queue's mutex.
std::shared_ptr<ThreadQueue> QueueOf(DWORD thread)
{
    std::lock_guard<std::mutex> lock(g_queueMutex);
    auto it = g_queues.find(thread);
    return it == g_queues.end() ? nullptr : it->second;
}

// Makes a waiting thread look at its queue again. The flag is needed besides the notification: the
// waits test it, and would go back to sleep on a bare notify. Zero, or a thread without a queue,
// is ignored.
void WakeThread(DWORD thread)
{
    auto q = thread ? QueueOf(thread) : nullptr;
    if (!q)
        return;
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        q->signalled = true;
    }
    q->wake.notify_all();
}

void WakeAllThreads()
{
    // The queues are collected first and the lock let go, because WakeThread goes through QueueOf,
    // which takes g_queueMutex again and would block on it.
    std::vector<std::shared_ptr<ThreadQueue>> all;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        for (auto& [id, q] : g_queues)
            all.push_back(q);
    }
    for (auto& q : all)
        WakeThread(q->thread);
}

void ForgetWindowMessages(HWND window, DWORD thread)
{
    // Thread 0 marks a window without a thread of its own, whose messages PostMessageW puts in the
    // poster's queue. Sent messages are left where they are, since their senders still wait for an
    // answer.
    auto q = QueueOf(thread ? thread : GetCurrentThreadId());
    if (!q)
        return;
    std::lock_guard<std::mutex> lock(q->mutex);
    auto posted = std::remove_if(q->posted.begin(), q->posted.end(), [&](const MSG& m) { return m.hwnd == window; });
    q->posted.erase(posted, q->posted.end());
    auto timers =
        std::remove_if(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return t.window == window; });
    q->timers.erase(timers, q->timers.end());
}

void WaitForMessageFor(std::chrono::milliseconds timeout)
{
    auto q = CurrentQueue();
    std::unique_lock<std::mutex> lock(q->mutex);
    // The signalled flag is read but not cleared here, so a wake that is still pending ends the
    // wait at once and is left for NextMessage to clear.
    q->wake.wait_for(lock, timeout, [&] { return q->signalled || !q->sent.empty() || !q->posted.empty(); });
}

// Tells whether other threads have been busy with this queue lately. A last message 200 ms old
// gives true; one 5 s old gives true only while one of the posters still runs; one 40 s old gives
// false.
bool RecentForeignActivity(ThreadQueue& q)
{
    std::set<DWORD> posters;
    Clock::duration since;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        // A default time point means that no other thread has posted or sent here yet.
        if (q.lastForeign == Clock::time_point())
            return false;
        since = Clock::now() - q.lastForeign;
        if (since < kQuiet)
            return true;
        posters = q.posters;
    }
    if (since >= kLivePosterQuiet)
        return false;
    std::lock_guard<std::mutex> lock(g_posterMutex);
    for (DWORD thread : posters)
        if (g_livePosters.count(thread))
            return true;
    return false;
}

}  // namespace winimpl

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD thread = 0;
    if (!winimpl::WindowThread(window, thread))
        return 0;
    // A window of the calling thread, or one without a thread, is called directly; queueing it
    // would leave this thread waiting for itself.
    if (thread == 0 || thread == GetCurrentThreadId())
        return winimpl::Deliver(window, message, wParam, lParam);
    auto target = winimpl::QueueOf(thread);
    if (!target) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto self = winimpl::CurrentQueue();
    auto sm = std::make_shared<SentMessage>(SentMessage{window, message, wParam, lParam, self});
    {
        std::lock_guard<std::mutex> lock(target->mutex);
        // The target may have ended between QueueOf and this lock. A message added now would find
        // nobody to answer it, and the sender would wait for ever.
        if (target->dead) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        target->sent.push_back(sm);
        target->signalled = true;
        NotePoster(*target);
    }
    target->wake.notify_all();
    // Waiting, this thread still serves what others send it.
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(self->mutex);
            // Waking for sent messages too is what lets two threads send to each other at the same
            // moment: each serves the other's message while it waits for its own answer.
            self->wake.wait(lock, [&] { return sm->done || !self->sent.empty(); });
            if (sm->done)
                return sm->result;
        }
        ServeOneSent(*self);
    }
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const MSG msg{window, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
    // Without a window the message goes to the calling thread's own queue, as PostThreadMessageW
    // would do with its number.
    if (!window)
        return Post(winimpl::CurrentQueue(), msg) ? TRUE : FALSE;
    DWORD thread = 0;
    if (!winimpl::WindowThread(window, thread))
        return FALSE;
    // Host records have no thread of their own: the poster's queue serves them.
    auto q = thread ? winimpl::QueueOf(thread) : winimpl::CurrentQueue();
    if (!q || !Post(q, msg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL PostThreadMessageW(DWORD thread, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Fails for a thread that has not yet used its queue, since the queue is made on first use.
    auto q = winimpl::QueueOf(thread);
    if (!q || !Post(q, MSG{nullptr, message, wParam, lParam, GetTickCount(), POINT{0, 0}})) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (!msg || (window && window != reinterpret_cast<HWND>(-1) && !IsWindow(window))) {
        // The result -1 is neither TRUE nor FALSE: a loop that only tests for non-zero takes it
        // for a message and goes on.
        SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return -1;
    }
    NextMessage(msg, window, filterMin, filterMax, true, true);
    // The message number decides, so a WM_QUIT that was posted like any other message ends the
    // loop as well.
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    if (!msg || (window && window != reinterpret_cast<HWND>(-1) && !IsWindow(window))) {
        SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return NextMessage(msg, window, filterMin, filterMax, (remove & PM_REMOVE) != 0, false) ? TRUE : FALSE;
}

BOOL WaitMessage()
{
    // The message found is thrown away but stays in the queue, because remove is false; the next
    // fetch returns it. Sent messages are served during the wait.
    MSG msg;
    NextMessage(&msg, nullptr, 0, 0, false, true);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    // Only these keys, digits and letters give a character, and letters come out in lower case, as
    // Shift is not looked at: key 'A' is 65, and 65 - 65 + 97 is 'a'.
    const WPARAM key = msg->wParam;
    wchar_t c = 0;
    if (key == VK_RETURN || key == VK_ESCAPE || key == VK_BACK || key == VK_TAB || key == VK_SPACE ||
        (key >= '0' && key <= '9'))
        c = static_cast<wchar_t>(key == VK_RETURN ? L'\r' : key);
    else if (key >= 'A' && key <= 'Z')
        c = static_cast<wchar_t>(key - 'A' + 'a');
    if (!c)
        return FALSE;
    // Goes to the back of the queue, so the character arrives after messages already posted.
    PostMessageW(msg->hwnd, WM_CHAR, c, msg->lParam);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a procedure a timer was set with is called: a posted WM_TIMER could name any address.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (winimpl::IsTimerProc(msg->hwnd, msg->wParam, proc))
            proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    if (!IsWindow(msg->hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LRESULT r = winimpl::Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // A procedure that does not paint is not asked again and again.
    if (msg->message == WM_PAINT)
        ValidateRect(msg->hwnd, nullptr);
    return r;
}

// Sets the flag that NextMessage reports once no posted message fits. A second call before then
// replaces the exit code.
void PostQuitMessage(int exitCode)
{
    auto q = winimpl::CurrentQueue();
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        q->quit = true;
        q->quitCode = exitCode;
        q->signalled = true;
    }
    q->wake.notify_all();
}
