// An edit field with text and background colours of its own.
#pragma once
#include "win/atlctrls.h"
#include "win/atlwin.h"
#include "win/gdi.h"

class CEditEx
    : public ATL::CWindowImpl<CEditEx, WTL::CEditT<ATL::CWindow>,
                              ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>> {
public:
    CEditEx();
    ~CEditEx() override;
    CEditEx(const CEditEx&) = delete;
    CEditEx& operator=(const CEditEx&) = delete;

    BEGIN_MSG_MAP(CEditEx)
        MESSAGE_HANDLER(OCM_CTLCOLOREDIT, OnCtlColorEditMessage)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

    void SetBkColor(COLORREF color);
    void SetTextColor(COLORREF color);
    // Colours the DC; the brush stays the control's.
    HBRUSH OnCtlColorEdit(HDC dc);

    COLORREF m_TextColor;
    COLORREF m_BkColor = CLR_NONE;
    HBRUSH m_hBkBrush;

private:
    LRESULT OnCtlColorEditMessage(UINT, WPARAM wParam, LPARAM, BOOL&);
};
