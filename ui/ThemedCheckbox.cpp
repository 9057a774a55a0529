#include "ui/ThemedCheckbox.h"

#include <windows.h>

CThemedCheckboxCtrl::~CThemedCheckboxCtrl()
{
    // An object that dies before its window must not be called by it afterwards.
    if (m_hWnd)
        UnsubclassWindow(TRUE);
}

void CThemedCheckboxCtrl::Init()
{
    m_hTopParent = FindTopParent(m_hWnd);
}

HBRUSH CThemedCheckboxCtrl::OnCtlColorStatic(HDC dc)
{
    HBRUSH brush = ParentBrush();
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, IsWindowEnabled() ? 0 : kDisabledTextColor);
    return brush;
}

LRESULT CThemedCheckboxCtrl::OnCtlColorStaticMessage(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    return reinterpret_cast<LRESULT>(OnCtlColorStatic(reinterpret_cast<HDC>(wParam)));
}
