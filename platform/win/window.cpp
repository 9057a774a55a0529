// Window classes, the window records, creation, destruction and the family of
// a window.
#include <algorithm>
#include <cwctype>
#include <map>
#include <mutex>

#include "win/hostwin.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace {

// A registered class. The name keeps the spelling it was registered with, while the table's key is
// its lower-case form.
struct WindowClass {
    WNDCLASSEXW wc{};
    std::wstring name;
    ATOM atom = 0;
};

// Guards the window table, its records and the handle counter. It is not recursive: Lookup,
// LookupOrFail, AllWindows, IsVisibleLocked and AddWindow expect the caller to hold it, while
// Deliver, WindowThread and IsWindow take it themselves.
std::mutex g_mutex;
std::map<HWND, std::unique_ptr<winimpl::Window>> g_windows;
// Handles are numbered and never handed out twice, so a stale handle never
// names a later window.
uintptr_t g_lastHandle = 0x20000;
// Guards the classes and the atom counter. No function here holds it together with g_mutex, so the
// two need no locking order; keep it that way.
std::mutex g_classMutex;
std::map<std::wstring, WindowClass> g_classes;
ATOM g_lastAtom = 0xC000;

std::wstring Lower(const std::wstring& text)
{
    std::wstring out(text);
    for (auto& c : out)
        c = static_cast<wchar_t>(std::towlower(c));
    return out;
}

// Class names may be atoms; the dialog class is known by both.
std::wstring ClassKey(LPCWSTR name)
{
    // The name may be a small number in place of a pointer and must not be read as text then. An
    // atom that no class has gives an empty key.
    if (IS_INTRESOURCE(name)) {
        ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
        if (atom == 0x8002)
            return L"#32770";
        std::lock_guard<std::mutex> lock(g_classMutex);
        for (const auto& [key, c] : g_classes)
            if (c.atom == atom)
                return key;
        return std::wstring();
    }
    return Lower(name);
}

bool FindClass(LPCWSTR name, WindowClass& out)
{
    if (!name)
        return false;
    // The key is worked out before locking, as ClassKey may take the same mutex.
    std::wstring key = ClassKey(name);
    std::lock_guard<std::mutex> lock(g_classMutex);
    auto it = g_classes.find(key);
    if (it == g_classes.end())
        return false;
    // The class is copied out, so the caller can go on using it without the lock, even if it is
    // unregistered meanwhile.
    out = it->second;
    return true;
}

HWND NewHandle()
{
    // Must run under g_mutex. The first handle given out is 0x20004.
    g_lastHandle += 4;
    return reinterpret_cast<HWND>(g_lastHandle);
}

winimpl::Window& AddWindow(std::unique_ptr<winimpl::Window> w)
{
    w->handle = NewHandle();
    // The reference is taken before the pointer is moved into the table. The record itself stays
    // where it is on the heap, so the reference holds until the record is erased.
    winimpl::Window& ref = *w;
    g_windows[ref.handle] = std::move(w);
    return ref;
}

int DefaultSize(int value, int fallback)
{
    return value == CW_USEDEFAULT ? fallback : value;
}

void DestroyTree(HWND window);

// Removes the record once its last message has been handled.
void DropRecord(HWND window)
{
    // Thread and owner are copied out, because the queue is cleaned up after the record is gone.
    DWORD thread = 0;
    HWND owner = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_windows.find(window);
        if (it == g_windows.end())
            return;
        thread = it->second->thread;
        owner = it->second->owner;
        // Takes the handle out of the parent's list, so that walks over the children do not meet a
        // dead one.
        if (winimpl::Window* parent = winimpl::Lookup(it->second->parent)) {
            auto& c = parent->children;
            c.erase(std::remove(c.begin(), c.end(), window), c.end());
        }
        g_windows.erase(it);
    }
    winimpl::ForgetWindowMessages(window, thread);
    // The queue's mutex is taken only after g_mutex is released. IsWindow below locks g_mutex
    // while the queue's mutex is held, so taking the two in the opposite order anywhere could
    // deadlock.
    if (auto q = winimpl::QueueOf(thread)) {
        std::lock_guard<std::mutex> lock(q->mutex);
        if (q->focus == window)
            q->focus = nullptr;
        if (q->capture == window)
            q->capture = nullptr;
        // Activation passes to the owner if that still exists.
        if (q->active == window)
            q->active = IsWindow(owner) ? owner : nullptr;
    }
}

// Destroys a window with all that depends on it. Owned windows go first; then the window gets
// WM_DESTROY while its children still exist, the children are destroyed, and WM_NCDESTROY comes
// last, just before the record goes. Must be called without g_mutex, which it takes itself.
void DestroyTree(HWND window)
{
    std::vector<HWND> owned, children;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        winimpl::Window* w = winimpl::Lookup(window);
        // The destroying mark ends recursion: a handler that destroys the same window again while
        // handling WM_DESTROY gets no second round of messages.
        if (!w || w->destroying)
            return;
        w->destroying = true;
        w->visible = false;
        // The lists are copied because the handlers run without the lock and may create or destroy
        // windows. A handle that has died by the time its turn comes is not found and is skipped.
        children = w->children;
        // Only owned windows of the same thread are taken along; those of other threads are left
        // alone.
        for (auto& [h, other] : g_windows)
            if (other->owner == window && !other->destroying && other->thread == w->thread)
                owned.push_back(h);
    }
    for (HWND h : owned)
        DestroyTree(h);
    winimpl::Deliver(window, WM_DESTROY, 0, 0);
    for (HWND child : children)
        DestroyTree(child);
    winimpl::Deliver(window, WM_NCDESTROY, 0, 0);
    DropRecord(window);
}

}  // namespace

namespace winimpl {

// Gives other code the lock it must hold around Lookup and for as long as it uses the record
// found.
std::mutex& WindowMutex()
{
    return g_mutex;
}

// Needs WindowMutex held. The pointer is good only until the lock is released, as another thread
// may then drop the record.
Window* Lookup(HWND window)
{
    if (!window)
        return nullptr;
    auto it = g_windows.find(window);
    return it == g_windows.end() ? nullptr : it->second.get();
}

Window* LookupOrFail(HWND window)
{
    Window* w = Lookup(window);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

std::vector<Window*> AllWindows()
{
    std::vector<Window*> out;
    for (auto& [h, w] : g_windows)
        out.push_back(w.get());
    return out;
}

// Calls the window procedure directly on the calling thread. The procedure's address is fetched
// under the lock but called outside it, since the procedure may well call back into functions that
// lock. A window that is gone gives 0.
LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (Window* w = Lookup(window))
            proc = w->proc;
    }
    return proc ? proc(window, message, wParam, lParam) : 0;
}

bool WindowThread(HWND window, DWORD& thread)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Window* w = Lookup(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    thread = w->thread;
    return true;
}

bool IsVisibleLocked(const Window& w)
{
    // A window counts as visible only if all its parents are too. Owners are not asked.
    for (const Window* p = &w; p; p = Lookup(p->parent))
        if (!p->visible)
            return false;
    return true;
}

// Registers the built-in classes on first use. RegisterClassExW must not call this: it runs inside
// the call_once, and entering the same flag again from there would deadlock.
void EnsureSystemClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterControlClasses();
        RegisterDialogClass();
        RegisterToolTipClass();
    });
}

}  // namespace winimpl

namespace cadhost {

// Makes a record directly: no class is looked up and no creation messages are sent.
HWND CreateWindowRecord(const wchar_t* kind, const wchar_t* title, HWND owner)
{
    auto w = std::make_unique<winimpl::Window>();
    w->className = kind ? kind : L"";
    w->text = title ? title : L"";
    w->owner = owner;
    w->proc = DefWindowProcW;
    std::lock_guard<std::mutex> lock(g_mutex);
    return AddWindow(std::move(w)).handle;
}

}  // namespace cadhost

ATOM RegisterClassExW(const WNDCLASSEXW* wc)
{
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
        !wc->lpfnWndProc || wc->cbWndExtra < 0 || wc->cbClsExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> lock(g_classMutex);
    std::wstring key = Lower(wc->lpszClassName);
    // Keys are in lower case, so "Panel" and "PANEL" are the same class and the second
    // registration fails.
    if (g_classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    WindowClass& c = g_classes[key];
    c.wc = *wc;
    c.name = wc->lpszClassName;
    c.wc.lpszClassName = nullptr;  // the copy's own name is c.name
    // The caller's strings may not outlive the call, so neither pointer is kept.
    c.wc.lpszMenuName = nullptr;
    // The dialog class gets the fixed atom that ClassKey knows without searching; the others are
    // numbered from 0xC001.
    c.atom = key == L"#32770" ? 0x8002 : ++g_lastAtom;
    return c.atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    std::wstring key = className ? ClassKey(className) : std::wstring();
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Records store the registered spelling, so it is put in lower case before it is compared
        // with the key.
        for (auto& [h, w] : g_windows)
            if (Lower(w->className) == key) {
                SetLastError(ERROR_ACCESS_DENIED);  // windows of the class still exist
                return FALSE;
            }
    }
    std::lock_guard<std::mutex> lock(g_classMutex);
    if (key.empty() || !g_classes.erase(key)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* wc)
{
    winimpl::EnsureSystemClasses();
    WindowClass c;
    if (!wc || !FindClass(className, c)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    *wc = c.wc;
    // The stored class has no name pointer, so the caller gets back the one it passed in, which
    // may be an atom.
    wc->lpszClassName = className;
    return c.atom;
}

int GetClassNameW(HWND window, LPWSTR buffer, int size)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    winimpl::Window* w = winimpl::LookupOrFail(window);
    if (!w)
        return 0;
    if (!buffer || size <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A long name is cut to leave room for the zero: "Button" with a size of 4 gives "But" and
    // returns 3.
    size_t n = std::min(w->className.size(), static_cast<size_t>(size - 1));
    std::copy_n(w->className.begin(), n, buffer);
    buffer[n] = 0;
    return static_cast<int>(n);
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int cx, int cy,
                     HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    winimpl::EnsureSystemClasses();
    // The thread that makes a window takes its messages from now on: other
    // threads may post to it already while it is being created.
    winimpl::CurrentQueue();
    WindowClass c;
    if (!FindClass(className, c)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    auto w = std::make_unique<winimpl::Window>();
    w->className = c.name;
    w->proc = c.wc.lpfnWndProc;
    w->instance = instance;
    // Visibility and the disabled state live in fields of their own, so their style bits are not
    // stored. The window starts out unshown, and ShowWindow is called at the end if WS_VISIBLE was
    // asked for.
    w->style = style & ~static_cast<DWORD>(WS_VISIBLE | WS_DISABLED);
    w->exStyle = exStyle;
    w->enabled = !(style & WS_DISABLED);
    // For a child window the menu argument carries its control id. A top-level window gets id 0.
    w->id = child ? reinterpret_cast<UINT_PTR>(menu) : 0;
    w->extra.assign(static_cast<size_t>(c.wc.cbWndExtra), 0);
    w->background = c.wc.hbrBackground;
    x = DefaultSize(x, 0);
    y = DefaultSize(y, 0);
    // A negative size is taken as 0. With x at 10, a default width gives a right edge of 650, and
    // a width of -5 gives 10.
    w->rect = RECT{x, y, x + std::max(0, DefaultSize(cx, 640)), y + std::max(0, DefaultSize(cy, 480))};
    w->thread = winimpl::CurrentQueue()->thread;
    HWND handle;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        winimpl::Window* p = winimpl::Lookup(parent);
        // Checked under the same lock that adds the window, so the parent cannot vanish in
        // between. One that is being destroyed is refused, because DestroyTree has already copied
        // its list of children and would miss a new one.
        if (parent && (!p || p->destroying)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (child) {
            w->parent = parent;
        } else if (p) {
            // The owner of a top-level window is always a top-level window.
            while (p->parent)
                p = winimpl::Lookup(p->parent);
            w->owner = p->handle;
        }
        // The record must be in the table before WM_NCCREATE is sent, as Deliver finds the
        // procedure through it and the procedure may use the handle.
        handle = AddWindow(std::move(w)).handle;
        if (child)
            p->children.push_back(handle);
    }
    CREATESTRUCTW cs{param, instance, menu, parent, cy, cx, y, x, static_cast<LONG>(style), title, className, exStyle};
    // Either message can refuse the window, WM_NCCREATE with 0 and WM_CREATE with -1. After a
    // refused WM_NCCREATE, WM_CREATE is not sent. DestroyTree still delivers WM_DESTROY and
    // WM_NCDESTROY, so procedures must cope with these after a failed start.
    if (!winimpl::Deliver(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        winimpl::Deliver(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyTree(handle);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A handler may have destroyed the window during creation even though it reported success.
    if (!IsWindow(handle))
        return nullptr;
    if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    return handle;
}

BOOL DestroyWindow(HWND window)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        winimpl::Window* w = winimpl::LookupOrFail(window);
        if (!w)
            return FALSE;
        // Only the window's own thread may destroy it. A record whose thread is 0 belongs to none,
        // so any thread may.
        if (w->thread && w->thread != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    // The lock has to be released by now, as DestroyTree takes it again.
    DestroyTree(window);
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    if (window == GetDesktopWindow())
        return TRUE;
    std::lock_guard<std::mutex> lock(g_mutex);
    return winimpl::Lookup(window) != nullptr;
}

BOOL IsChild(HWND parent, HWND window)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    winimpl::Window* w = winimpl::Lookup(window);
    // The walk starts at the parent, so a window is not its own child. Ownership does not count.
    for (w = w ? winimpl::Lookup(w->parent) : nullptr; w; w = winimpl::Lookup(w->parent))
        if (w->handle == parent)
            return TRUE;
    return FALSE;
}

HWND GetParent(HWND window)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    winimpl::Window* w = winimpl::LookupOrFail(window);
    if (!w)
        return nullptr;
    // As on Windows: a popup's parent is its owner; other top-level windows have none.
    return w->parent ? w->parent : (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND GetAncestor(HWND window, UINT flags)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    winimpl::Window* w = winimpl::Lookup(window);
    if (!w)
        return nullptr;
    if (flags == GA_PARENT)
        return w->parent;
    // Follows parents but not owners, so an owned top-level window is its own root.
    while (w->parent)
        w = winimpl::Lookup(w->parent);
    return w->handle;
}

HWND GetWindow(HWND window, UINT relation)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    winimpl::Window* w = winimpl::LookupOrFail(window);
    if (!w)
        return nullptr;
    if (relation == GW_OWNER)
        return w->owner;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    winimpl::Window* p = winimpl::Lookup(w->parent);
    if (!p)
        return nullptr;  // siblings of top-level windows are not kept in order
    const auto& s = p->children;
    auto at = std::find(s.begin(), s.end(), window);
    switch (relation) {
    // The window itself is in its parent's list, so the list is not empty here. CreateWindowExW
    // appends to it, which makes creation order the sibling order.
    case GW_HWNDFIRST: return s.front();
    case GW_HWNDLAST: return s.back();
    // The ends do not wrap round: there is nothing after the last sibling or before the first.
    case GW_HWNDNEXT: return at + 1 < s.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV: return at > s.begin() ? *(at - 1) : nullptr;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND GetDlgItem(HWND dialog, int id)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    winimpl::Window* w = winimpl::LookupOrFail(dialog);
    if (!w)
        return nullptr;
    // Looks at direct children only, and the first in the list wins when an id occurs twice. The
    // id is widened without its sign, so -1 is compared as 0xFFFFFFFF.
    for (HWND h : w->children)
        if (winimpl::Window* c = winimpl::Lookup(h); c && c->id == static_cast<UINT_PTR>(static_cast<unsigned>(id)))
            return h;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(HWND window)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    winimpl::Window* w = winimpl::LookupOrFail(window);
    if (!w)
        return 0;
    return static_cast<int>(w->id);
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD process)
{
    DWORD thread = 0;
    if (!winimpl::WindowThread(window, thread))
        return 0;
    // Every window is reported as belonging to process 1.
    if (process)
        *process = 1;
    return thread;
}

namespace winimpl {

// Drops all records of a thread without sending a message, unlike DestroyTree.
void ForgetThreadWindows(DWORD thread)
{
    // Thread 0 marks records that belong to no thread, and these must not be swept away.
    if (!thread)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto it = g_windows.begin(); it != g_windows.end();) {
        if (it->second->thread != thread) {
            ++it;
            continue;
        }
        // The parent may itself have been erased earlier in this loop, in which case there is no
        // list to clean.
        if (Window* parent = Lookup(it->second->parent)) {
            auto& c = parent->children;
            c.erase(std::remove(c.begin(), c.end(), it->first), c.end());
        }
        // erase returns the next position; the erased iterator must not be advanced.
        it = g_windows.erase(it);
    }
}

}  // namespace winimpl
