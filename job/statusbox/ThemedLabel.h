// A static label that paints its text over whatever its dialog paints behind
// it (gradients and coloured bands), instead of a grey rectangle.
#pragma once
#include <atlbase.h>
#include <atlwin.h>
#include <atlctrls.h>
#include "job/statusbox/ParentBackground.h"

class CThemedLabelCtrl
    : public ATL::CWindowImpl<CThemedLabelCtrl, WTL::CStaticT<ATL::CWindow>,
                              ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>>,
      public CParentBackgroundImpl<CThemedLabelCtrl> {
public:
    CThemedLabelCtrl() = default;
    ~CThemedLabelCtrl() override = default;

    BEGIN_MSG_MAP(CThemedLabelCtrl)
        CHAIN_MSG_MAP(CParentBackgroundImpl<CThemedLabelCtrl>)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_PRINTCLIENT, OnPaint)
    END_MSG_MAP()

    using CParentBackgroundImpl::SubclassWindow;
    void Init();
    void SetTextColor(COLORREF color);
    // Vertically centred, no longer single-line: ampersands become mnemonics.
    void SetTextFormat();

    COLORREF m_TextColor = 0;
    UINT m_Format = 0;

private:
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnSetText(UINT message, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&);
    void Paint(HDC dc);
};
