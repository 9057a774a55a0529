#include "ui/ThemedButton.h"

#include <windows.h>

namespace {

void BlendPiece(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh)
{
    // AlphaBlend refuses empty and negative sizes; such a piece has nothing to show.
    if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return;
    // The constant 255 leaves the strength to each pixel's own alpha, and AlphaBlend expects
    // colours already multiplied by it.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dest, x, y, width, height, source, sx, sy, sw, sh, blend);
}

}  // namespace

// Corners keep their size, edges stretch along one direction and the centre along both. With
// margins of 10, a source 30 wide and a target 100 wide, the middle 10 columns are stretched over
// 80.
void DrawNineSlice(HDC dest, const RECT& d, HDC source, const RECT& s, const RECT& m)
{
    // When the margins take up the whole target these become zero or negative, and BlendPiece then
    // leaves out the middle pieces.
    const int dw = (d.right - m.right) - (d.left + m.left), dh = (d.bottom - m.bottom) - (d.top + m.top);
    const int sw = (s.right - m.right) - (s.left + m.left), sh = (s.bottom - m.bottom) - (s.top + m.top);
    const int dl = d.left + m.left, dt = d.top + m.top, dr = d.right - m.right, db = d.bottom - m.bottom;
    const int sl = s.left + m.left, st = s.top + m.top, sr = s.right - m.right, sb = s.bottom - m.bottom;

    BlendPiece(dest, d.left, d.top, m.left, m.top, source, s.left, s.top, m.left, m.top);
    BlendPiece(dest, dl, d.top, dw, m.top, source, sl, s.top, sw, m.top);
    BlendPiece(dest, dr, d.top, m.right, m.top, source, sr, s.top, m.right, m.top);

    BlendPiece(dest, d.left, dt, m.left, dh, source, s.left, st, m.left, sh);
    BlendPiece(dest, dl, dt, dw, dh, source, sl, st, sw, sh);
    BlendPiece(dest, dr, dt, m.right, dh, source, sr, st, m.right, sh);

    BlendPiece(dest, d.left, db, m.left, m.bottom, source, s.left, sb, m.left, m.bottom);
    BlendPiece(dest, dl, db, dw, m.bottom, source, sl, sb, sw, m.bottom);
    BlendPiece(dest, dr, db, m.right, m.bottom, source, sr, sb, m.right, m.bottom);
}

CThemedButtonCtrl::~CThemedButtonCtrl()
{
    // An object that dies before its window must not be called by it afterwards.
    if (m_hWnd)
        UnsubclassWindow(TRUE);
}

void CThemedButtonCtrl::Init()
{
    m_hTopParent = FindTopParent(m_hWnd);
    DropParentBrush();
    m_SkinMargins = RECT{1, 1, 1, 1};
    m_nNormalFrame = 0;
    m_TextColor = 0xFFFFFF;
    // A COLORREF holds blue in the high byte, so this is red 0x94, green 0xD7, blue 0xFF: a light
    // blue.
    m_PressedTextColor = 0xFFD794;
    m_HotTextColor = 0xFFD794;
}

void CThemedButtonCtrl::SetSkin(HBITMAP skin, RECT margins)
{
    // Only the handle is kept, so the bitmap must live as long as the button draws with it.
    m_hSkin = skin;
    m_SkinMargins = margins;
    // The skin may be set before the window exists; then there is nothing to repaint yet.
    if (IsWindow())
        InvalidateRect(nullptr, TRUE);
}

int CThemedButtonCtrl::FrameIndex(UINT itemState) const
{
    // The order decides when several states are set: a button both selected and hot shows the
    // pressed frame, and disabled wins over both.
    if (itemState & CDIS_DISABLED)
        return kDisabledFrame;
    if (itemState & CDIS_SELECTED)
        return kPressedFrame;
    if (itemState & CDIS_HOT)
        return kHotFrame;
    return m_nNormalFrame;
}

DWORD CThemedButtonCtrl::DrawButton(LPNMCUSTOMDRAW cd)
{
    const RECT rc = cd->rc;
    FillParentBackground(cd->hdc, rc);
    DrawSkin(cd->hdc, rc, FrameIndex(cd->uItemState));

    wchar_t text[199] = {0};
    ::GetWindowTextW(m_hWnd, text, 199);
    const COLORREF color = (cd->uItemState & CDIS_SELECTED) ? m_PressedTextColor
                           : (cd->uItemState & CDIS_HOT)    ? m_HotTextColor
                                                            : m_TextColor;
    HGDIOBJ oldFont = m_hFont ? SelectObject(cd->hdc, m_hFont) : nullptr;
    SetBkMode(cd->hdc, TRANSPARENT);
    ::SetTextColor(cd->hdc, color);
    RECT textRect = rc;
    DrawTextW(cd->hdc, text, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (oldFont)
        SelectObject(cd->hdc, oldFont);
    return CDRF_SKIPDEFAULT;
}

void CThemedButtonCtrl::DrawSkin(HDC dc, const RECT& rc, int frame)
{
    BITMAP skin = {};
    if (!m_hSkin || !GetObjectW(m_hSkin, sizeof skin, &skin))
        return;
    // Columns beyond five whole frames belong to no frame.
    const LONG width = skin.bmWidth / kFrameCount;
    if (width <= 0 || skin.bmHeight <= 0)
        return;
    const RECT source = {width * frame, 0, width * (frame + 1), skin.bmHeight};
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ oldSkin = SelectObject(memory, m_hSkin);
    DrawNineSlice(dc, rc, memory, source, m_SkinMargins);
    // A bitmap can be selected into only one DC at a time, so it is taken out before the DC is
    // deleted.
    SelectObject(memory, oldSkin);
    DeleteDC(memory);
}
