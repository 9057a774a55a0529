#include "ui/ThemedCheckbox.h"

#include <windows.h>
#include "ui/ControlBackground.h"

CThemedCheckboxCtrl::~CThemedCheckboxCtrl()
{
    // An object that dies before its window must not be called by it afterwards.
    if (m_hWnd)
        UnsubclassWindow(TRUE);
    DropBrush(m_hParentBrush);
}

BOOL CThemedCheckboxCtrl::SubclassWindow(HWND window)
{
    if (!CWindowImpl::SubclassWindow(window))
        return FALSE;
    Init();
    return TRUE;
}

void CThemedCheckboxCtrl::Init()
{
    m_hTopParent = FindTopParent(m_hWnd);
}

void CThemedCheckboxCtrl::SetTopParent(HWND parent)
{
    m_hTopParent = parent;
    DropBrush(m_hParentBrush);
}

HBRUSH CThemedCheckboxCtrl::OnCtlColorStatic(HDC dc)
{
    HBRUSH brush = EnsureParentBrush(m_hParentBrush, m_hWnd, m_hTopParent);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, IsWindowEnabled() ? 0 : kDisabledTextColor);
    return brush;
}

LRESULT CThemedCheckboxCtrl::OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    Init();
    bHandled = FALSE;
    return 0;
}

LRESULT CThemedCheckboxCtrl::OnMoveOrSize(UINT, WPARAM, LPARAM, BOOL&)
{
    // What lies behind the control has changed.
    DropBrush(m_hParentBrush);
    return 1;
}

LRESULT CThemedCheckboxCtrl::OnCtlColorStaticMessage(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    return reinterpret_cast<LRESULT>(OnCtlColorStatic(reinterpret_cast<HDC>(wParam)));
}
