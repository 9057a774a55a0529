// A brush that shows what a dialog paints behind one of its controls, and
// what the themed controls share about it.
#pragma once
#include <atlbase.h>
#include <atlwin.h>
#include <windows.h>

// A new pattern brush, the caller's, of the parent's background behind the
// control; null when the parent cannot be painted.
HBRUSH CreateParentBackgroundBrush(HWND control, HWND parent);

// The control's cached background brush, built when there is none yet; null
// when the background cannot be captured.
HBRUSH EnsureParentBrush(HBRUSH& cached, HWND control, HWND parent);
// Deletes the cached brush, if any.
void DropBrush(HBRUSH& cached);

// The end of the chain from the control up through parents while a window is
// a child, and through owners after that.
HWND FindTopParent(HWND control);

// The themed controls' common part: the window whose background they show,
// the brush cut from it (kept until the control moves, is resized or gets
// another top parent) and the font they are given. T is the control, a
// CWindowImpl with an Init() that runs when its window is made or subclassed;
// it chains this message map first.
template <class T>
class CParentBackgroundImpl {
public:
    CParentBackgroundImpl() = default;
    ~CParentBackgroundImpl() { DropBrush(m_hParentBrush); }
    CParentBackgroundImpl(const CParentBackgroundImpl&) = delete;
    CParentBackgroundImpl& operator=(const CParentBackgroundImpl&) = delete;

    BEGIN_MSG_MAP(CParentBackgroundImpl)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_MOVE, OnMoveOrSize)
        MESSAGE_HANDLER(WM_SIZE, OnMoveOrSize)
        MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
    END_MSG_MAP()

    // Subclasses the control and initialises it; FALSE leaves it untouched.
    BOOL SubclassWindow(HWND window)
    {
        T* self = static_cast<T*>(this);
        if (!self->T::CWindowImpl::SubclassWindow(window))
            return FALSE;
        self->Init();
        return TRUE;
    }
    void SetTopParent(HWND parent)
    {
        m_hTopParent = parent;
        DropParentBrush();
    }
    // Drops the cached background, to be captured again when next needed.
    void DropParentBrush() { DropBrush(m_hParentBrush); }

    HWND m_hTopParent = nullptr;
    HBRUSH m_hParentBrush = nullptr;
    HFONT m_hFont = nullptr;

protected:
    HBRUSH ParentBrush() { return EnsureParentBrush(m_hParentBrush, static_cast<T*>(this)->m_hWnd, m_hTopParent); }
    // Nothing is filled when the background cannot be captured.
    void FillParentBackground(HDC dc, const RECT& rc)
    {
        if (HBRUSH brush = ParentBrush()) {
            HGDIOBJ oldBrush = SelectObject(dc, brush);
            PatBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, PATCOPY);
            SelectObject(dc, oldBrush);
        }
    }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        static_cast<T*>(this)->Init();
        bHandled = FALSE;
        return 0;
    }
    LRESULT OnMoveOrSize(UINT, WPARAM, LPARAM, BOOL&)
    {
        // What lies behind the control has changed.
        DropParentBrush();
        return 1;
    }
    LRESULT OnSetFont(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
    {
        m_hFont = reinterpret_cast<HFONT>(wParam);
        bHandled = FALSE;
        return 0;
    }
};
