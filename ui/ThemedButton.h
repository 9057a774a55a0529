// A push button drawn entirely from a skin strip of five frames (normal, hot,
// unused, disabled, pressed) over the dialog's own background.
#pragma once
#include "win/atlctrls.h"
#include "win/atlwin.h"
#include "win/gdi.h"

// Nine alpha-blended pieces: the corners keep their size, the edges stretch
// along themselves and the centre both ways. Pieces of no size are skipped.
void DrawNineSlice(HDC dest, const RECT& destRect, HDC source, const RECT& sourceRect, const RECT& margins);

class CThemedButtonCtrl
    : public ATL::CWindowImpl<CThemedButtonCtrl, WTL::CButtonT<ATL::CWindow>,
                              ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>>,
      public WTL::CCustomDraw<CThemedButtonCtrl> {
public:
    static constexpr int kFrameCount = 5;
    static constexpr int kHotFrame = 1;
    static constexpr int kDisabledFrame = 3;
    static constexpr int kPressedFrame = 4;

    CThemedButtonCtrl() = default;
    ~CThemedButtonCtrl() override;
    CThemedButtonCtrl(const CThemedButtonCtrl&) = delete;
    CThemedButtonCtrl& operator=(const CThemedButtonCtrl&) = delete;

    BEGIN_MSG_MAP(CThemedButtonCtrl)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_MOVE, OnMoveOrSize)
        MESSAGE_HANDLER(WM_SIZE, OnMoveOrSize)
        MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
        CHAIN_MSG_MAP_ALT(WTL::CCustomDraw<CThemedButtonCtrl>, 1)
    END_MSG_MAP()

    // Subclasses the button and initialises it; FALSE leaves it untouched.
    BOOL SubclassWindow(HWND window);
    void Init();
    void SetTopParent(HWND parent);
    // The skin belongs to the caller and must outlive the button's painting.
    void SetSkin(HBITMAP skin, RECT margins);

    // Custom-draw stages: everything is drawn before the erase, nothing by the system.
    DWORD OnPrePaint(int, LPNMCUSTOMDRAW) { return CDRF_SKIPDEFAULT; }
    DWORD OnPreErase(int, LPNMCUSTOMDRAW cd) { return DrawButton(cd); }
    DWORD DrawButton(LPNMCUSTOMDRAW cd);
    // The skin frame an item state shows.
    int FrameIndex(UINT itemState) const;

    HWND m_hTopParent = nullptr;
    HBRUSH m_hParentBrush = nullptr;
    HFONT m_hFont = nullptr;
    HBITMAP m_hSkin = nullptr;
    RECT m_SkinMargins = {1, 1, 1, 1};
    int m_nNormalFrame = 0;
    COLORREF m_TextColor = 0xFFFFFF;
    COLORREF m_PressedTextColor = 0xFFD794;
    COLORREF m_HotTextColor = 0xFFD794;

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled);
    LRESULT OnMoveOrSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSetFont(UINT, WPARAM wParam, LPARAM, BOOL& bHandled);
    void DropParentBrush();
    void FillBackground(HDC dc, const RECT& rc);
    void DrawSkin(HDC dc, const RECT& rc, int frame);
};
