#include "job/statusbox/ThemedLabel.h"

#include <windows.h>

void CThemedLabelCtrl::Init()
{
    m_hTopParent = FindTopParent(m_hWnd);
    m_Format = DT_SINGLELINE | DT_NOPREFIX;
    m_hFont = reinterpret_cast<HFONT>(::SendMessageW(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
    m_TextColor = 0;
}

void CThemedLabelCtrl::SetTextColor(COLORREF color)
{
    m_TextColor = color;
    if (IsWindow())
        InvalidateRect(nullptr, TRUE);
}

void CThemedLabelCtrl::SetTextFormat()
{
    m_Format = DT_VCENTER;
    if (IsWindow())
        InvalidateRect(nullptr, TRUE);
}

LRESULT CThemedLabelCtrl::OnSetText(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const LRESULT result = DefWindowProc(message, wParam, lParam);
    // The new text shows at once, also when it was set from another thread.
    InvalidateRect(nullptr, TRUE);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return result;
}

LRESULT CThemedLabelCtrl::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    if (HDC dc = reinterpret_cast<HDC>(wParam)) {
        Paint(dc);
    } else {
        PAINTSTRUCT ps;
        HDC painted = ::BeginPaint(m_hWnd, &ps);
        Paint(painted);
        ::EndPaint(m_hWnd, &ps);
    }
    return 0;
}

void CThemedLabelCtrl::Paint(HDC dc)
{
    RECT client = {0, 0, 0, 0};
    GetClientRect(&client);
    FillParentBackground(dc, client);
    wchar_t text[599] = {0};
    ::GetWindowTextW(m_hWnd, text, 599);
    HGDIOBJ oldFont = SelectObject(dc, m_hFont);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_TextColor);
    DrawTextW(dc, text, -1, &client, m_Format);
    SelectObject(dc, oldFont);
}
