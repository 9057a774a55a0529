#include "ui/EditEx.h"

#include <windows.h>

CEditEx::CEditEx()
    : m_TextColor(GetSysColor(COLOR_WINDOWTEXT)), m_hBkBrush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))
{
}

CEditEx::~CEditEx()
{
    // An object that dies before its window must not be called by it afterwards.
    if (m_hWnd)
        UnsubclassWindow(TRUE);
    DeleteObject(m_hBkBrush);  // the stock brush of a control never coloured is not deleted
}

void CEditEx::SetBkColor(COLORREF color)
{
    m_BkColor = color;
    DeleteObject(m_hBkBrush);
    m_hBkBrush = CreateSolidBrush(color);
}

void CEditEx::SetTextColor(COLORREF color)
{
    m_TextColor = color;
}

HBRUSH CEditEx::OnCtlColorEdit(HDC dc)
{
    if (m_BkColor == CLR_NONE) {
        // Never set: the field keeps the background it was first painted with.
        SetBkColor(GetBkColor(dc));
    }
    ::SetTextColor(dc, m_TextColor);
    ::SetBkColor(dc, m_BkColor);
    return m_hBkBrush;
}

LRESULT CEditEx::OnCtlColorEditMessage(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    return reinterpret_cast<LRESULT>(OnCtlColorEdit(reinterpret_cast<HDC>(wParam)));
}
