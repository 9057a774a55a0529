// ATL's contained window: a window whose messages go to one section of a
// message map of another object, its container (CColorButton's popup, say,
// answers from the button's map). It either subclasses an existing window or
// creates one of a class whose procedure is StartWindowProc, or of a
// superclass "ATL:<class>" of any other class.
#pragma once
#include <string>

#include "win/atlwin.h"

namespace ATL {

template <class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CContainedWindowT : public TBase {
public:
    // Only the pointer is kept, so the string must live as long as the object may create windows.
    // The constructor without a class name leaves it null, and then Create fails while
    // SubclassWindow still works.
    LPCWSTR m_lpszClassName;
    // Receives the messages the container's map does not handle: the replaced procedure after
    // SubclassWindow, the original class's procedure for a superclass, otherwise DefWindowProcW.
    WNDPROC m_pfnSuperWindowProc = ::DefWindowProcW;
    // Not owned. With a null container, messages go straight to the previous procedure.
    CMessageMap* m_pObject;
    DWORD m_dwMsgMapID;
    // Points to a local of WindowProc and is valid only while the container's map handles a
    // message.
    const MSG* m_pCurrentMsg = nullptr;

    CContainedWindowT(LPCWSTR className, CMessageMap* object, DWORD msgMapID = 0)
        : TBase(), m_lpszClassName(className), m_pObject(object), m_dwMsgMapID(msgMapID)
    {
    }
    explicit CContainedWindowT(CMessageMap* object, DWORD msgMapID = 0)
        : TBase(), m_lpszClassName(nullptr), m_pObject(object), m_dwMsgMapID(msgMapID)
    {
    }
    // The table behind Objects() maps a window to this object's address, so a copy would share a
    // window that is bound to the original.
    CContainedWindowT(const CContainedWindowT&) = delete;
    CContainedWindowT& operator=(const CContainedWindowT&) = delete;
    // A window that outlives its object keeps running on its old procedure
    // instead of calling into freed memory.
    ~CContainedWindowT()
    {
        if (this->m_hWnd)
            UnsubclassWindow(TRUE);
    }

    void SwitchMessageMap(DWORD msgMapID) { m_dwMsgMapID = msgMapID; }
    const MSG* GetCurrentMessage() const { return m_pCurrentMsg; }

    LRESULT DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        return ::CallWindowProcW(m_pfnSuperWindowProc, this->m_hWnd, uMsg, wParam, lParam);
    }
    // For use inside a handler: forwards the message being handled with its original parameters.
    // Outside one there is no message and the result is 0.
    LRESULT DefWindowProc()
    {
        return m_pCurrentMsg ? DefWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam)
                             : 0;
    }

    BOOL SubclassWindow(HWND window)
    {
        if (this->m_hWnd)
            return FALSE;
        WNDPROC old = detail::Subclass(Objects(), window, this, WindowProc);
        if (!old)
            return FALSE;
        // Stored only after subclassing has succeeded, so a refused call leaves the object as it
        // was.
        m_pfnSuperWindowProc = old;
        this->m_hWnd = window;
        return TRUE;
    }
    // Refused (null) when another procedure has subclassed the window since, unless forced.
    HWND UnsubclassWindow(BOOL force = FALSE)
    {
        if (!this->m_hWnd)
            return nullptr;
        HWND window = this->m_hWnd;
        if (::IsWindow(window)) {
            WNDPROC current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC));
            if (current != WindowProc && !force)
                return nullptr;
            // The saved procedure is put back only over WindowProc. Writing it over a later
            // subclasser, even when forced, would cut that one out of the chain.
            if (current == WindowProc)
                ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuperWindowProc));
        }
        m_pfnSuperWindowProc = ::DefWindowProcW;
        Objects().Remove(window);
        this->m_hWnd = nullptr;
        return window;
    }

    // The class to create: m_lpszClassName itself when its procedure is
    // StartWindowProc, else its superclass, registered on first use.
    ATOM RegisterWndSuperclass()
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        if (!m_lpszClassName) {
            ::SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return 0;
        }
        const HINSTANCE instance = _AtlBaseModule.GetResourceInstance();
        ATOM atom = static_cast<ATOM>(::GetClassInfoExW(instance, m_lpszClassName, &wc));
        if (!atom)
            return 0;
        // Such a class already binds its windows to a contained object, so it can be created
        // directly and has no older procedure to fall back on.
        if (wc.lpfnWndProc == StartWindowProc) {
            m_createClass = m_lpszClassName;
            m_pfnSuperWindowProc = ::DefWindowProcW;
            return atom;
        }
        // Must be saved before wc.lpfnWndProc is overwritten below, and for each object, even when
        // the superclass is already registered.
        m_pfnSuperWindowProc = wc.lpfnWndProc;
        // "Button" becomes "ATL:Button". The name is held in a member because Create needs it
        // after this method returns.
        m_createClass = L"ATL:" + std::wstring(m_lpszClassName);
        WNDCLASSEXW existing{};
        existing.cbSize = sizeof existing;
        if (ATOM have = static_cast<ATOM>(::GetClassInfoExW(instance, m_createClass.c_str(), &existing)))
            return have;
        wc.lpfnWndProc = StartWindowProc;
        wc.lpszClassName = m_createClass.c_str();
        wc.hInstance = instance;
        // Keeps the superclass local to this module instance instead of visible to the whole
        // process.
        wc.style &= ~CS_GLOBALCLASS;
        atom = ::RegisterClassExW(&wc);
        return atom;
    }

    HWND Create(HWND parent, _U_RECT rect, LPCWSTR name = nullptr, DWORD style = 0, DWORD exStyle = 0,
                _U_MENUorID menuOrId = 0U, LPVOID param = nullptr)
    {
        if (this->m_hWnd || !RegisterWndSuperclass())
            return nullptr;
        RECT r = rect.m_lpRect ? *rect.m_lpRect : CWindow::rcDefault;
        // CreateWindowExW sends the first messages before it returns, so the object must be
        // announced beforehand for StartWindowProc to bind it. It is cleared afterwards so that no
        // later window picks it up.
        detail::t_creating = this;
        // Sizes wrap as on the real system: rcDefault's give CW_USEDEFAULT.
        const int cx = static_cast<int>(static_cast<unsigned>(r.right) - static_cast<unsigned>(r.left));
        const int cy = static_cast<int>(static_cast<unsigned>(r.bottom) - static_cast<unsigned>(r.top));
        HWND window = ::CreateWindowExW(TWinTraits::GetWndExStyle(exStyle), m_createClass.c_str(), name,
                                        TWinTraits::GetWndStyle(style), r.left, r.top, cx, cy, parent,
                                        menuOrId.m_hMenu, _AtlBaseModule.GetResourceInstance(), param);
        detail::t_creating = nullptr;
        return window;
    }
    HWND Create(CMessageMap* object, DWORD msgMapID, HWND parent, _U_RECT rect, LPCWSTR name = nullptr,
                DWORD style = 0, DWORD exStyle = 0, _U_MENUorID menuOrId = 0U, LPVOID param = nullptr)
    {
        // The new container and section stay set even if the creation below fails.
        m_pObject = object;
        m_dwMsgMapID = msgMapID;
        return Create(parent, rect, name, style, exStyle, menuOrId, param);
    }

    static LRESULT CALLBACK StartWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        // Runs for the first message of a new window: it binds the window to the object being
        // created, installs WindowProc for the messages that follow, and passes this one on so the
        // container sees it too.
        auto* self = detail::BindCreating<CContainedWindowT>(hWnd, Objects());
        if (!self)
            return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
        return WindowProc(hWnd, uMsg, wParam, lParam);
    }

    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        auto* self = static_cast<CContainedWindowT*>(Objects().Get(hWnd));
        if (!self)
            return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
        MSG msg{hWnd, uMsg, wParam, lParam, 0, POINT{0, 0}};
        // A handler may send further messages to the same window, which re-enters this procedure.
        // Saving and restoring the outer message keeps GetCurrentMessage right after the nested
        // call.
        const MSG* outer = self->m_pCurrentMsg;
        self->m_pCurrentMsg = &msg;
        LRESULT result = 0;
        const BOOL handled = self->m_pObject && self->m_pObject->ProcessWindowMessage(
                                                    hWnd, uMsg, wParam, lParam, result, self->m_dwMsgMapID);
        self->m_pCurrentMsg = outer;
        if (!handled)
            result = self->DefWindowProc(uMsg, wParam, lParam);
        // WM_NCDESTROY is the last message a window receives. The entry is removed only after the
        // map and the old procedure have seen it, so a reused handle cannot lead to this object.
        if (uMsg == WM_NCDESTROY) {
            if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == WindowProc)
                ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->m_pfnSuperWindowProc));
            Objects().Remove(hWnd);
            self->m_hWnd = nullptr;
        }
        return result;
    }

private:
    std::wstring m_createClass;

    // Each combination of template arguments has its own table, shared by its objects and built on
    // first use.
    static detail::CObjectTable& Objects()
    {
        static detail::CObjectTable table;
        return table;
    }
};

typedef CContainedWindowT<CWindow> CContainedWindow;

}  // namespace ATL
