// A static label that paints its text over whatever its dialog paints behind
// it (gradients and coloured bands), instead of a grey rectangle.
#pragma once
#include "win/atlctrls.h"
#include "win/atlwin.h"

class CThemedLabelCtrl
    : public ATL::CWindowImpl<CThemedLabelCtrl, WTL::CStaticT<ATL::CWindow>,
                              ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>> {
public:
    CThemedLabelCtrl() = default;
    ~CThemedLabelCtrl() override;

    BEGIN_MSG_MAP(CThemedLabelCtrl)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_MOVE, OnMoveOrSize)
        MESSAGE_HANDLER(WM_SIZE, OnMoveOrSize)
        MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
        MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_PRINTCLIENT, OnPaint)
    END_MSG_MAP()

    // Subclasses the control and initialises the label; FALSE leaves it untouched.
    BOOL SubclassWindow(HWND window);
    void Init();
    void SetTextColor(COLORREF color);
    // Vertically centred, no longer single-line: ampersands become mnemonics.
    void SetTextFormat();
    // Drops the cached background, to be captured again at the next paint.
    void DropParentBrush();
    void SetTopParent(HWND parent) { m_hTopParent = parent; }

    HWND m_hTopParent = nullptr;
    HBRUSH m_hParentBrush = nullptr;
    HFONT m_hFont = nullptr;
    COLORREF m_TextColor = 0;
    UINT m_Format = 0;

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnMoveOrSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSetFont(UINT, WPARAM wParam, LPARAM, BOOL& bHandled);
    LRESULT OnSetText(UINT message, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&);
    void Paint(HDC dc);
};
