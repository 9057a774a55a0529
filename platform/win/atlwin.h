// The ATL window classes: CWindow, CWindowImpl, CDialogImpl, window traits and
// the message map macros, with the names and signatures the plug-in uses.
// An object is found from its window through a table per window procedure
// (no code thunks), so one window is subclassed by one object of a kind at a time.
#pragma once
#include <map>
#include <mutex>
#include <string>

#include "win/kernel.h"
#include "win/user.h"

namespace cadhost {
// The module an address lies in (the loader's record); what ATL takes its module from.
HMODULE ModuleFromAddress(const void* address);
}  // namespace cadhost

// Reflected notifications: what a parent sends back to the control that notified it.
#define OCM__BASE (WM_USER + 0x1c00)
// WM_USER is 0x400, so the base is 0x2000 and WM_COMMAND (0x111) becomes 0x2111. The shift keeps a
// reflected message apart from one that the control's own children send it.
#define OCM_COMMAND (OCM__BASE + WM_COMMAND)
#define OCM_CTLCOLORBTN (OCM__BASE + WM_CTLCOLORBTN)
#define OCM_CTLCOLOREDIT (OCM__BASE + WM_CTLCOLOREDIT)
#define OCM_CTLCOLORDLG (OCM__BASE + WM_CTLCOLORDLG)
#define OCM_CTLCOLORSTATIC (OCM__BASE + WM_CTLCOLORSTATIC)
#define OCM_DRAWITEM (OCM__BASE + WM_DRAWITEM)
#define OCM_NOTIFY (OCM__BASE + WM_NOTIFY)

namespace ATL {

class CAtlBaseModule {
public:
    // The module that holds the dialog templates: the one this code is linked into, unless set.
    HINSTANCE GetResourceInstance() const
    {
        // The address of this static lies inside the module the code is linked into, which lets
        // the lookup tell a DLL from the program that loaded it.
        static const char anchor = 0;
        return m_hInstResource ? m_hInstResource : cadhost::ModuleFromAddress(&anchor);
    }
    // Returns the value that was set, not the one in effect: null means the lookup by address was
    // in use, and passing that null back restores it.
    HINSTANCE SetResourceInstance(HINSTANCE instance)
    {
        HINSTANCE old = m_hInstResource;
        m_hInstResource = instance;
        return old;
    }

private:
    HINSTANCE m_hInstResource = nullptr;
};
inline CAtlBaseModule _AtlBaseModule;

// ATL's argument helpers: a RECT by pointer or reference, a menu or a control id.
class _U_RECT {
public:
    // Holds the caller's pointer and copies nothing, so the RECT must live until the call that
    // takes it returns. A null pointer selects CWindow::rcDefault in the Create methods.
    _U_RECT(LPRECT rect) : m_lpRect(rect) {}
    _U_RECT(RECT& rect) : m_lpRect(&rect) {}
    LPRECT m_lpRect;
};
class _U_MENUorID {
public:
    _U_MENUorID(HMENU menu) : m_hMenu(menu) {}
    // CreateWindowExW takes a child's control id in its menu parameter, hence the cast of a number
    // to HMENU. The 0U defaults match this constructor exactly.
    _U_MENUorID(UINT id) : m_hMenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) {}
    HMENU m_hMenu;
};

// A plain holder of a handle: copies share the same window, and no destructor destroys it. Since
// the methods hide the API functions of the same name, their bodies must call those with a leading
// ::, or they would call themselves.
class CWindow {
public:
    HWND m_hWnd;
    static RECT rcDefault;

    CWindow(HWND window = nullptr) : m_hWnd(window) {}
    // Replaces the handle without touching the window held before.
    CWindow& operator=(HWND window)
    {
        m_hWnd = window;
        return *this;
    }
    operator HWND() const { return m_hWnd; }
    static LPCWSTR GetWndClassName() { return nullptr; }

    void Attach(HWND window) { m_hWnd = window; }
    // Forgets the window without destroying it. For an object whose procedure is installed in the
    // window, UnsubclassWindow is the call that also takes the procedure out.
    HWND Detach()
    {
        HWND window = m_hWnd;
        m_hWnd = nullptr;
        return window;
    }
    HWND Create(LPCWSTR className, HWND parent, _U_RECT rect = nullptr, LPCWSTR name = nullptr, DWORD style = 0,
                DWORD exStyle = 0, _U_MENUorID menuOrId = 0U, LPVOID param = nullptr)
    {
        RECT r = rect.m_lpRect ? *rect.m_lpRect : rcDefault;
        // The handle is stored even when creation fails, so m_hWnd is then null and whatever it
        // held before is lost.
        m_hWnd = ::CreateWindowExW(exStyle, className, name, style, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, parent, menuOrId.m_hMenu, _AtlBaseModule.GetResourceInstance(),
                                   param);
        return m_hWnd;
    }
    BOOL DestroyWindow()
    {
        // On failure, for example when called from a thread that does not own the window, the
        // handle is kept because the window still exists.
        if (!::DestroyWindow(m_hWnd))
            return FALSE;
        m_hWnd = nullptr;
        return TRUE;
    }
    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    // Returns before the message is handled, so lParam must not point at data that dies with the
    // caller's stack frame; SendMessage waits and has no such limit.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }

    BOOL SetWindowText(LPCWSTR text) { return ::SetWindowTextW(m_hWnd, text); }
    int GetWindowText(LPWSTR buffer, int size) const { return ::GetWindowTextW(m_hWnd, buffer, size); }
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    // The control uses the font without owning it: the caller must keep it alive as long as the
    // window draws with it, and delete it afterwards.
    void SetFont(HFONT font, BOOL redraw = TRUE) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
    // Null means that the control draws with the system font.
    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }

    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
    LONG_PTR GetWindowLongPtr(int index) const { return ::GetWindowLongPtrW(m_hWnd, index); }
    // Returns the previous value, so 0 can mean either failure or a previous value of 0; telling
    // them apart takes SetLastError(0) before the call and GetLastError after it.
    LONG_PTR SetWindowLongPtr(int index, LONG_PTR value) { return ::SetWindowLongPtrW(m_hWnd, index, value); }

    // For a top-level popup this gives the owner, not a parent. GetTopLevelParent follows the
    // parent chain alone and does not go on to owners.
    HWND GetParent() const { return ::GetParent(m_hWnd); }
    HWND GetWindow(UINT relation) const { return ::GetWindow(m_hWnd, relation); }
    HWND GetTopLevelParent() const { return ::GetAncestor(m_hWnd, GA_ROOT); }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // A three-state button can also report BST_INDETERMINATE (2), so compare with BST_CHECKED
    // rather than testing for nonzero.
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    BOOL CheckDlgButton(int id, UINT check) { return ::CheckDlgButton(m_hWnd, id, check); }
    BOOL SetDlgItemText(int id, LPCWSTR text) { return ::SetDlgItemTextW(m_hWnd, id, text); }
    UINT GetDlgItemText(int id, LPWSTR buffer, int size) const { return ::GetDlgItemTextW(m_hWnd, id, buffer, size); }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
    }

    // The result tells whether the window was visible before, not whether the call succeeded.
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    // Also false when a parent is hidden, even if the window itself has WS_VISIBLE.
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    // The result is nonzero when the window was disabled before the call; it is not a success
    // flag.
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

    BOOL GetClientRect(LPRECT rect) const { return ::GetClientRect(m_hWnd, rect); }
    BOOL GetWindowRect(LPRECT rect) const { return ::GetWindowRect(m_hWnd, rect); }
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
    }
    // Turns corners into a size: {10, 20, 110, 70} becomes position 10, 20 and size 100 by 50. For
    // a child window the position is in the parent's client coordinates.
    BOOL SetWindowPos(HWND insertAfter, const RECT* rect, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, insertAfter, rect->left, rect->top, rect->right - rect->left,
                              rect->bottom - rect->top, flags);
    }
    BOOL MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE)
    {
        return ::MoveWindow(m_hWnd, x, y, cx, cy, repaint);
    }
    BOOL MoveWindow(const RECT* rect, BOOL repaint = TRUE)
    {
        return ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    BOOL ScreenToClient(POINT* point) const { return ::ScreenToClient(m_hWnd, point); }
    BOOL ScreenToClient(LPRECT rect) const
    {
        // A RECT is laid out as two POINTs, so both corners are mapped in one call.
        // MapWindowPoints returns the packed offset, which is 0 when the client area starts at the
        // screen origin; the IsWindow test keeps that case from being reported as failure.
        return ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2) || ::IsWindow(m_hWnd);
    }
    BOOL ClientToScreen(POINT* point) const { return ::ClientToScreen(m_hWnd, point); }
    BOOL ClientToScreen(LPRECT rect) const
    {
        return ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2) || ::IsWindow(m_hWnd);
    }
    int MapWindowPoints(HWND to, POINT* points, UINT count) const
    {
        return ::MapWindowPoints(m_hWnd, to, points, count);
    }
    // Returns the offset applied, horizontal in the low word and vertical in the high word, so 0
    // may simply mean that the two origins coincide.
    int MapWindowPoints(HWND to, LPRECT rect) const
    {
        return ::MapWindowPoints(m_hWnd, to, reinterpret_cast<POINT*>(rect), 2);
    }
    BOOL CenterWindow(HWND center = nullptr)
    {
        RECT self, around;
        if (!GetWindowRect(&self))
            return FALSE;
        // An explicit window to center on wins over the owner; with neither, the desktop window's
        // rectangle is used.
        HWND on = center ? center : ::GetWindow(m_hWnd, GW_OWNER);
        ::GetWindowRect(on ? on : ::GetDesktopWindow(), &around);
        const int cx = self.right - self.left, cy = self.bottom - self.top;
        // Half of the spare room goes on each side: a 200 by 100 window over {100, 100, 900, 700}
        // lands at 100 + (800 - 200) / 2 = 400 and 100 + (600 - 100) / 2 = 350. A window larger
        // than the area gets a negative offset, and the result is not clamped to the screen.
        POINT at{around.left + (around.right - around.left - cx) / 2,
                 around.top + (around.bottom - around.top - cy) / 2};
        // The position so far is in screen coordinates, but SetWindowPos places a child relative
        // to its parent's client area.
        if (HWND parent = (GetStyle() & WS_CHILD) ? GetParent() : nullptr)
            ::ScreenToClient(parent, &at);
        // The zero sizes are ignored because of SWP_NOSIZE; the window moves without changing its
        // z-order or taking the activation.
        return SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // A null rectangle marks the whole client area. Painting waits for the next WM_PAINT unless
    // UpdateWindow forces it.
    BOOL Invalidate(BOOL erase = TRUE) { return ::InvalidateRect(m_hWnd, nullptr, erase); }
    BOOL InvalidateRect(const RECT* rect, BOOL erase = TRUE) { return ::InvalidateRect(m_hWnd, rect, erase); }
    BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
    // Meant for WM_PAINT handling: it validates the update region, without which WM_PAINT would
    // keep coming. Pair it with EndPaint on the same structure.
    HDC BeginPaint(LPPAINTSTRUCT paint) { return ::BeginPaint(m_hWnd, paint); }
    void EndPaint(LPPAINTSTRUCT paint) { ::EndPaint(m_hWnd, paint); }
    // The caller must give the device context back with ReleaseDC, from the same thread.
    HDC GetDC() { return ::GetDC(m_hWnd); }
    int ReleaseDC(HDC dc) { return ::ReleaseDC(m_hWnd, dc); }

    HWND SetFocus() { return ::SetFocus(m_hWnd); }
    HWND SetCapture() { return ::SetCapture(m_hWnd); }
    // Setting an id that is already running on this window restarts that timer with the new
    // interval. With a null proc the ticks arrive as WM_TIMER in the message map.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr)
    {
        return ::SetTimer(m_hWnd, id, elapse, proc);
    }
    // A WM_TIMER already in the queue is not removed, so a handler may still see one tick after
    // this.
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
};
inline RECT CWindow::rcDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

template <DWORD t_dwStyle = 0, DWORD t_dwExStyle = 0>
class CWinTraits {
public:
    // Zero stands for "use the trait's default"; other values replace the default and are not
    // merged with it. With CControlWinTraits, passing WS_CHILD alone gives a window without
    // WS_VISIBLE.
    static DWORD GetWndStyle(DWORD style) { return style == 0 ? t_dwStyle : style; }
    static DWORD GetWndExStyle(DWORD exStyle) { return exStyle == 0 ? t_dwExStyle : exStyle; }
};
typedef CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0> CControlWinTraits;
typedef CWinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_WINDOWEDGE> CFrameWinTraits;
typedef CWinTraits<0, 0> CNullTraits;

class CMessageMap {
public:
    virtual ~CMessageMap() = default;
    // TRUE means the message is finished and lResult is its result; FALSE sends it on to the
    // default processing. dwMsgMapID chooses the section of the map, 0 being the main one.
    virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                      DWORD dwMsgMapID) = 0;
};

namespace detail {

// The objects of live windows, for one window procedure.
class CObjectTable {
public:
    // An entry already present for the window is replaced.
    void Set(HWND window, void* object)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_objects[window] = object;
    }
    void* Get(HWND window)
    {
        // The lock protects the map, not the object found in it. The caller uses the pointer after
        // the lock is released, so the object must outlive the handling of its window's messages.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_objects.find(window);
        return it == m_objects.end() ? nullptr : it->second;
    }
    void Remove(HWND window)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_objects.erase(window);
    }

private:
    std::mutex m_mutex;
    std::map<HWND, void*> m_objects;
};

// The object whose window is being created on this thread: its first message binds them.
inline thread_local void* t_creating = nullptr;

// TObject must be the exact type whose pointer was stored in t_creating: a void* carries no type,
// and with several base classes another type could mean another address. That is why the Create
// methods cast before storing.
template <class TObject>
TObject* BindCreating(HWND window, CObjectTable& table)
{
    auto* self = static_cast<TObject*>(t_creating);
    // Cleared before the first message is handled, so that a window created from within that
    // handler does not bind to this object too.
    t_creating = nullptr;
    if (self) {
        self->m_hWnd = window;
        table.Set(window, self);
    }
    return self;
}

// Gives the window a new procedure with the object behind it; its old
// procedure, or null (and nothing changed) when that fails.
inline WNDPROC Subclass(CObjectTable& table, HWND window, void* object, WNDPROC proc)
{
    if (!::IsWindow(window))
        return nullptr;
    // The entry goes in before the procedure is swapped: a message that found the new procedure
    // but no object would go to DefWindowProcW and skip the control's own procedure.
    table.Set(window, object);
    WNDPROC old =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
    // SetWindowLongPtrW returns 0 when it fails, as it does for a window of another process; the
    // entry is then taken back.
    if (!old)
        table.Remove(window);
    return old;
}

}  // namespace detail

// The part shared by windows and dialogs. TBase comes first and supplies m_hWnd; CMessageMap
// supplies the virtual that a class's message map overrides.
template <class TBase = CWindow>
class CWindowImplRoot : public TBase, public CMessageMap {
public:
    // Points to a MSG on the stack of ProcessCurrent, so it is valid during a handler and null
    // when no message is being handled. Do not keep it for later.
    const MSG* m_pCurrentMsg = nullptr;

    CWindowImplRoot() : TBase() {}
    const MSG* GetCurrentMessage() const { return m_pCurrentMsg; }

    // The message map's turn, with the message as the current one meanwhile.
    BOOL ProcessCurrent(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        // The time and cursor position are not known here and stay 0.
        MSG msg{hWnd, uMsg, wParam, lParam, 0, POINT{0, 0}};
        // Handlers nest: one for WM_COMMAND may call SetWindowText, which brings WM_SETTEXT to the
        // same object. Restoring the outer message afterwards lets the first handler still call
        // DefWindowProc() for its own message. The restore writes to the object, so a handler must
        // not delete it.
        const MSG* outer = m_pCurrentMsg;
        m_pCurrentMsg = &msg;
        // The callers pass an uninitialized result and rely on this zero when no handler sets one.
        result = 0;
        BOOL handled = this->ProcessWindowMessage(hWnd, uMsg, wParam, lParam, result, 0);
        m_pCurrentMsg = outer;
        return handled;
    }

    // Sends a notification back to the control it came from; bHandled is FALSE when there is none.
    LRESULT ReflectNotifications(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
    {
        HWND child = nullptr;
        switch (uMsg) {
        case WM_COMMAND:
            // Menu and accelerator commands carry a null lParam, so they are not reflected.
            child = reinterpret_cast<HWND>(lParam);
            break;
        case WM_NOTIFY:
            child = lParam ? reinterpret_cast<LPNMHDR>(lParam)->hwndFrom : nullptr;
            break;
        case WM_DRAWITEM:
            // An owner-drawn menu sends wParam 0 and puts a menu handle in hwndItem, which must
            // not be treated as a window.
            child = wParam && lParam ? reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem : nullptr;
            break;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            child = reinterpret_cast<HWND>(lParam);
            break;
        default:
            break;
        }
        if (!child || !::IsWindow(child)) {
            // Lets the parent's map go on to its later entries; the return value 1 does not count
            // as a handled result then.
            bHandled = FALSE;
            return 1;
        }
        // wParam and lParam pass unchanged, and the child's answer becomes the parent's, which is
        // how a brush or a custom draw code gets back to the system. bHandled stays TRUE even if
        // the child had no handler.
        return ::SendMessageW(child, OCM__BASE + uMsg, wParam, lParam);
    }
    // A reflected notification nobody handled gets the default processing of the original.
    static BOOL DefaultReflectionHandler(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
    {
        // The range runs from 0x202B to 0x2210 and includes WM_NOTIFY, WM_COMMAND and the
        // WM_CTLCOLOR group in their shifted form.
        if (uMsg < OCM__BASE + WM_DRAWITEM || uMsg > OCM__BASE + WM_PARENTNOTIFY)
            return FALSE;
        // Removing the base restores the original: 0x2138 goes in as WM_CTLCOLORSTATIC (0x138),
        // and the parent receives the default brush.
        lResult = ::DefWindowProcW(hWnd, uMsg - OCM__BASE, wParam, lParam);
        return TRUE;
    }
};

// The window procedure and the object table exist once per pair of TBase and TWinTraits, not per
// final class. Two different classes built on the same pair share them, so they cannot both
// subclass one window.
template <class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImplBaseT : public CWindowImplRoot<TBase> {
public:
    // Where unhandled messages go. It stays DefWindowProcW for a window of a class registered here
    // and becomes the control's old procedure after SubclassWindow.
    WNDPROC m_pfnSuperWindowProc = ::DefWindowProcW;

    static DWORD GetWndStyle(DWORD style) { return TWinTraits::GetWndStyle(style); }
    static DWORD GetWndExStyle(DWORD exStyle) { return TWinTraits::GetWndExStyle(exStyle); }

    // An override must return the same procedure each time: UnsubclassWindow and the WM_NCDESTROY
    // handling compare it with the installed one to see whether another subclass sits on top.
    virtual WNDPROC GetWindowProc() { return WindowProc; }
    // Called last in a window's life, when m_hWnd is already null; the argument is the dead
    // handle, good for identification alone. It is not called after UnsubclassWindow.
    virtual void OnFinalMessage(HWND) {}

    LRESULT DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        // CallWindowProcW is required, because the saved value may be a special handle for
        // converting between ANSI and Unicode procedures, not a function address.
        return ::CallWindowProcW(m_pfnSuperWindowProc, this->m_hWnd, uMsg, wParam, lParam);
    }
    LRESULT DefWindowProc()
    {
        // Passes on the message as it arrived, whatever the handler did to its own parameter
        // copies. Outside a handler there is no message and the result is 0.
        const MSG* msg = this->m_pCurrentMsg;
        return msg ? DefWindowProc(msg->message, msg->wParam, msg->lParam) : 0;
    }

    BOOL SubclassWindow(HWND window)
    {
        // One object serves one window: a second subclassing would overwrite the saved procedure
        // of the first.
        if (this->m_hWnd)
            return FALSE;
        WNDPROC old = detail::Subclass(Objects(), window, this, GetWindowProc());
        if (!old)
            return FALSE;
        m_pfnSuperWindowProc = old;
        this->m_hWnd = window;
        return TRUE;
    }
    // Gives the window its old procedure back; refused (null) when another
    // procedure has subclassed it since, unless forced.
    HWND UnsubclassWindow(BOOL force = FALSE)
    {
        if (!this->m_hWnd)
            return nullptr;
        WNDPROC current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(this->m_hWnd, GWLP_WNDPROC));
        // If A was subclassed by B after it, putting A's old procedure back would cut B out of the
        // chain. Null then means that nothing changed and the object must stay alive.
        if (current != GetWindowProc() && !force)
            return nullptr;
        ::SetWindowLongPtrW(this->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuperWindowProc));
        // From here on the object is as it was before SubclassWindow and can take another window.
        // The table entry goes after the procedure is restored, so that messages do not reach
        // WindowProc without an object.
        m_pfnSuperWindowProc = ::DefWindowProcW;
        HWND window = this->m_hWnd;
        Objects().Remove(window);
        this->m_hWnd = nullptr;
        return window;
    }

    // The procedure registered with the class. It runs until the first message has tied the window
    // to its object, then replaces itself.
    static LRESULT CALLBACK StartWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        auto* self = detail::BindCreating<CWindowImplBaseT>(hWnd, Objects());
        // Null when a window of this class was created by other means than Create; such a window
        // keeps this procedure and behaves as a default one.
        if (!self)
            return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
        WNDPROC proc = self->GetWindowProc();
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
        // The first message is passed on, so the object's map sees it as well.
        return proc(hWnd, uMsg, wParam, lParam);
    }

    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        auto* self = static_cast<CWindowImplBaseT*>(Objects().Get(hWnd));
        if (!self)
            return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
        LRESULT result;
        // The map has the first say; what it leaves goes to the previous procedure with the
        // original parameters.
        if (!self->ProcessCurrent(hWnd, uMsg, wParam, lParam, result))
            result = self->DefWindowProc(uMsg, wParam, lParam);
        // WM_NCDESTROY is the last message a window gets, so the clean-up waits until the map and
        // the old procedure have both had it.
        if (uMsg == WM_NCDESTROY) {
            // The window is gone: it keeps the procedure it had before, and the object lets go of it.
            if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == self->GetWindowProc())
                ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->m_pfnSuperWindowProc));
            Objects().Remove(hWnd);
            self->m_hWnd = nullptr;
            // Called after the table entry and m_hWnd are cleared. Nothing of the object is
            // touched after this call here, so an override may delete the object if no other
            // handler of it is still running.
            self->OnFinalMessage(hWnd);
        }
        return result;
    }

protected:
    // A static local of a template member gives each instantiation its own table, built on first
    // use.
    static detail::CObjectTable& Objects()
    {
        static detail::CObjectTable table;
        return table;
    }
};

struct CWndClassInfo {
    std::wstring name;
    // Zero means not registered yet; Create uses it as a flag and passes the name, not the atom,
    // to CreateWindowExW.
    ATOM atom = 0;
};

// DECLARE_WND_CLASS(name) names the class a CWindowImpl registers.
#define DECLARE_WND_CLASS(WndClassName)                                              \
    static ATL::CWndClassInfo& GetWndClassInfo()                                     \
    {                                                                                \
        static ATL::CWndClassInfo info{WndClassName ? WndClassName : L"", 0};        \
        return info;                                                                 \
    }

// T is the final class: through it Create finds T's own GetWndClassInfo when T has a
// DECLARE_WND_CLASS, without a virtual call.
template <class T, class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImpl : public CWindowImplBaseT<TBase, TWinTraits> {
public:
    // No name is given here, so Create makes one. Because T is a template parameter, classes that
    // rely on this default still get a record each.
    DECLARE_WND_CLASS(nullptr)

    HWND Create(HWND parent, _U_RECT rect = nullptr, LPCWSTR name = nullptr, DWORD style = 0, DWORD exStyle = 0,
                _U_MENUorID menuOrId = 0U, LPVOID param = nullptr)
    {
        CWndClassInfo& info = T::GetWndClassInfo();
        // Registration happens on the first Create of the class. If it fails the atom stays 0 and
        // the next Create tries again.
        if (!info.atom) {
            if (info.name.empty())
                info.name = L"ATL:" + std::to_wstring(reinterpret_cast<uintptr_t>(&info));
            // Cursor, icon and background brush stay null, so the system does not erase the
            // background and T has to paint it.
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
            // Windows must start in StartWindowProc; with WindowProc here the first messages would
            // find no object in the table.
            wc.lpfnWndProc = this->StartWindowProc;
            // Classes are looked up by name and module together. The resource instance must
            // therefore not change between this registration and later calls to Create.
            wc.hInstance = _AtlBaseModule.GetResourceInstance();
            wc.lpszClassName = info.name.c_str();
            info.atom = ::RegisterClassExW(&wc);
            if (!info.atom && ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS)
                info.atom = 1;
        }
        style = TWinTraits::GetWndStyle(style);
        exStyle = TWinTraits::GetWndExStyle(exStyle);
        RECT r = rect.m_lpRect ? *rect.m_lpRect : CWindow::rcDefault;
        // The object reaches StartWindowProc through this thread variable, which leaves param free
        // for the caller. The cast gives the type that BindCreating casts back to.
        detail::t_creating = static_cast<CWindowImplBaseT<TBase, TWinTraits>*>(this);
        HWND window = ::CreateWindowExW(exStyle, info.name.c_str(), name, style, r.left, r.top, r.right - r.left,
                                        r.bottom - r.top, parent, menuOrId.m_hMenu,
                                        _AtlBaseModule.GetResourceInstance(), param);
        // Matters when creation fails before a first message: a leftover pointer would bind the
        // next window created on this thread to this object.
        detail::t_creating = nullptr;
        // m_hWnd was set during the first message, so handlers such as the one for WM_CREATE can
        // already use it. If creation is refused there, WM_NCDESTROY clears it again and this
        // returns null.
        return window;
    }
};

// A dialog keeps the system's own window procedure, which calls the dialog procedure first. That
// is why this class replaces DWLP_DLGPROC and holds no previous procedure.
template <class TBase = CWindow>
class CDialogImplBaseT : public CWindowImplRoot<TBase> {
public:
    virtual DLGPROC GetDialogProc() { return DialogProc; }
    virtual void OnFinalMessage(HWND) {}
    // Converts dialog units, which depend on the dialog's font, to pixels, so the dialog must
    // already exist.
    BOOL MapDialogRect(LPRECT rect) { return ::MapDialogRect(this->m_hWnd, rect); }

    // Binds the dialog on the first message, which can come before WM_INITDIALOG, then hands over
    // to GetDialogProc().
    static INT_PTR CALLBACK StartDialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        auto* self = detail::BindCreating<CDialogImplBaseT>(hWnd, Objects());
        if (!self)
            return FALSE;
        DLGPROC proc = self->GetDialogProc();
        ::SetWindowLongPtrW(hWnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
        return proc(hWnd, uMsg, wParam, lParam);
    }

    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        auto* self = static_cast<CDialogImplBaseT*>(Objects().Get(hWnd));
        if (!self)
            return FALSE;
        LRESULT result;
        BOOL handled = self->ProcessCurrent(hWnd, uMsg, wParam, lParam, result);
        if (uMsg == WM_NCDESTROY) {
            Objects().Remove(hWnd);
            self->m_hWnd = nullptr;
            self->OnFinalMessage(hWnd);
            // Returns before the object is used again, since OnFinalMessage may have deleted it.
            return handled;
        }
        // FALSE tells the dialog manager to do its default processing.
        if (!handled)
            return FALSE;
        // For these messages the system reads the procedure's return value itself: a brush for the
        // color messages, and for WM_INITDIALOG whether to set the default focus.
        switch (uMsg) {
        case WM_INITDIALOG:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return static_cast<INT_PTR>(result);
        // For other messages the return value says merely handled or not, and the real result
        // travels in DWLP_MSGRESULT. A WM_NOTIFY handler returning 0x20 has 0x20 stored there
        // while the procedure returns TRUE.
        default:
            ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, result);
            return TRUE;
        }
    }

protected:
    static detail::CObjectTable& Objects()
    {
        static detail::CObjectTable table;
        return table;
    }
};

// T gives the template's resource id as enum { IDD = ... }.
template <class T, class TBase = CWindow>
class CDialogImpl : public CDialogImplBaseT<TBase> {
public:
    // Blocks until EndDialog and returns the value given to it, or 0 or -1 when the dialog could
    // not be shown. The default parent is looked up at each call; init arrives as the lParam of
    // WM_INITDIALOG.
    INT_PTR DoModal(HWND parent = ::GetActiveWindow(), LPARAM init = 0)
    {
        detail::t_creating = static_cast<CDialogImplBaseT<TBase>*>(this);
        INT_PTR result = ::DialogBoxParamW(_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(T::IDD), parent,
                                           T::StartDialogProc, init);
        detail::t_creating = nullptr;
        return result;
    }
    // For dialogs run by DoModal. The dialog closes after the current handler returns, so code
    // following this call still runs with a live window.
    BOOL EndDialog(int result) { return ::EndDialog(this->m_hWnd, result); }
    // A modeless dialog: this returns at once, the caller's message loop must call IsDialogMessage
    // for keyboard navigation, and DestroyWindow, not EndDialog, closes it.
    HWND Create(HWND parent, LPARAM init = 0)
    {
        detail::t_creating = static_cast<CDialogImplBaseT<TBase>*>(this);
        HWND window = ::CreateDialogParamW(_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(T::IDD), parent,
                                           T::StartDialogProc, init);
        detail::t_creating = nullptr;
        return window;
    }
    // Hides CWindow's version and leaves m_hWnd to DialogProc, which clears it on WM_NCDESTROY.
    // Not touching the object afterwards allows OnFinalMessage to delete it.
    BOOL DestroyWindow() { return ::DestroyWindow(this->m_hWnd); }
};

}  // namespace ATL

// The message map: ProcessWindowMessage, the virtual that the framework calls
// for every message, tries the entries in order.
#define BEGIN_MSG_MAP(theClass)                                                                                       \
public:                                                                                                               \
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,                  \
                              DWORD dwMsgMapID = 0)                                                                   \
    {                                                                                                                 \
        BOOL bHandled = TRUE;                                                                                         \
        (void)hWnd;                                                                                                   \
        (void)uMsg;                                                                                                   \
        (void)wParam;                                                                                                 \
        (void)lParam;                                                                                                 \
        (void)lResult;                                                                                                \
        (void)bHandled;                                                                                               \
        switch (dwMsgMapID) {                                                                                         \
        case 0:

// Ends the section before it and opens a new one, so entries below are tried only when the map is
// called with this id, as CHAIN_MSG_MAP_ALT does.
#define ALT_MSG_MAP(msgMapID) \
    break;                    \
    case msgMapID:

// One entry: when the condition holds the handler runs, and the message is done unless it cleared bHandled.
#define VLMR_MSG_MAP_ENTRY(condition, call) \
    if (condition) {                        \
        bHandled = TRUE;                    \
        lResult = call;                     \
        if (bHandled)                       \
            return TRUE;                    \
    }
// The high word of wParam is the notification code and the low word the id; the window is null for
// a menu or accelerator.
#define VLMR_COMMAND_CALL(func) func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled)
#define VLMR_NOTIFY_CALL(func) func(static_cast<int>(wParam), reinterpret_cast<LPNMHDR>(lParam), bHandled)

// The handler gets bHandled by reference, already TRUE; setting it to FALSE lets later entries and
// the default processing have the message.
#define MESSAGE_HANDLER(msg, func) \
    VLMR_MSG_MAP_ENTRY(uMsg == static_cast<UINT>(msg), func(uMsg, wParam, lParam, bHandled))
#define MESSAGE_RANGE_HANDLER(msgFirst, msgLast, func)                                           \
    VLMR_MSG_MAP_ENTRY(uMsg >= static_cast<UINT>(msgFirst) && uMsg <= static_cast<UINT>(msgLast), \
                       func(uMsg, wParam, lParam, bHandled))
// The id is cut to 16 bits to match LOWORD, so an id of -1 is compared as 0xFFFF.
#define COMMAND_HANDLER(id, code, func)                                                       \
    VLMR_MSG_MAP_ENTRY(uMsg == WM_COMMAND && static_cast<WORD>(id) == LOWORD(wParam) &&        \
                           static_cast<WORD>(code) == HIWORD(wParam),                          \
                       VLMR_COMMAND_CALL(func))
#define COMMAND_ID_HANDLER(id, func) \
    VLMR_MSG_MAP_ENTRY(uMsg == WM_COMMAND && static_cast<WORD>(id) == LOWORD(wParam), VLMR_COMMAND_CALL(func))
// Matches whatever the id is. Code 0 is both BN_CLICKED and a menu choice, so an entry for it
// receives both.
#define COMMAND_CODE_HANDLER(code, func) \
    VLMR_MSG_MAP_ENTRY(uMsg == WM_COMMAND && static_cast<WORD>(code) == HIWORD(wParam), VLMR_COMMAND_CALL(func))
// lParam is tested before it is followed. The code is compared unsigned, because the common ones
// are negative: NM_CUSTOMDRAW, -12, is 0xFFFFFFF4.
#define NOTIFY_HANDLER(id, cd, func)                                                                        \
    VLMR_MSG_MAP_ENTRY(uMsg == WM_NOTIFY && lParam &&                                                       \
                           static_cast<UINT_PTR>(id) == reinterpret_cast<LPNMHDR>(lParam)->idFrom &&        \
                           static_cast<UINT>(cd) == reinterpret_cast<LPNMHDR>(lParam)->code,                \
                       VLMR_NOTIFY_CALL(func))
#define NOTIFY_CODE_HANDLER(cd, func)                                                                \
    VLMR_MSG_MAP_ENTRY(uMsg == WM_NOTIFY && lParam &&                                                \
                           static_cast<UINT>(cd) == reinterpret_cast<LPNMHDR>(lParam)->code,              \
                       VLMR_NOTIFY_CALL(func))

// A notification a parent reflected back to the control that sent it.
#define REFLECTED_COMMAND_CODE_HANDLER(code, func) \
    VLMR_MSG_MAP_ENTRY(uMsg == OCM_COMMAND && static_cast<WORD>(code) == HIWORD(wParam), VLMR_COMMAND_CALL(func))
// Belongs in the control's own map, and works when the parent's map has REFLECT_NOTIFICATIONS.
#define REFLECTED_NOTIFY_CODE_HANDLER(cd, func)                                                     \
    VLMR_MSG_MAP_ENTRY(uMsg == OCM_NOTIFY && lParam &&                                              \
                           static_cast<UINT>(cd) == reinterpret_cast<LPNMHDR>(lParam)->code,         \
                       VLMR_NOTIFY_CALL(func))

// The class-qualified call switches off virtual dispatch and runs the base's map on the same
// object; a plain call would come back to this map without end.
#define CHAIN_MSG_MAP(theChainClass)                                                       \
    {                                                                                      \
        if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult))      \
            return TRUE;                                                                   \
    }

#define CHAIN_MSG_MAP_ALT(theChainClass, msgMapID)                                                  \
    {                                                                                               \
        if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, msgMapID))     \
            return TRUE;                                                                            \
    }

// The member handles the message with the outer window's hWnd, while its own m_hWnd stays as it
// was.
#define CHAIN_MSG_MAP_MEMBER(theChainMember)                                                   \
    {                                                                                          \
        if ((theChainMember).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult))        \
            return TRUE;                                                                       \
    }

// Put it after the parent's own handlers: once a control has been found, the entries below are not
// tried.
#define REFLECT_NOTIFICATIONS()                                                \
    {                                                                          \
        bHandled = TRUE;                                                       \
        lResult = this->ReflectNotifications(uMsg, wParam, lParam, bHandled);  \
        if (bHandled)                                                          \
            return TRUE;                                                       \
    }

// Put it last in a control's map, so that it catches the reflected messages its handlers left.
#define DEFAULT_REFLECTION_HANDLER()                                                    \
    if (this->DefaultReflectionHandler(hWnd, uMsg, wParam, lParam, lResult))            \
        return TRUE;

// Reached when no entry finished the message or the map id is unknown; FALSE passes the message on
// to the default processing.
#define END_MSG_MAP() \
    break;            \
    default:          \
        break;        \
        }             \
        return FALSE; \
        }
