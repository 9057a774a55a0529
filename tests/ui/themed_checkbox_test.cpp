/*
 * Checks how a themed check box finds the brush behind its text by comparing that brush with the
 * backdrop window's two colours, split at x = 100. A test subclasses a real button, lets the
 * dialog reflect the colour question to it or calls its handler directly, then paints the answer
 * into a small raster and reads one pixel. The box owns the brush it hands out, so the tests never
 * delete it and instead watch when it is dropped.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"
#include "ui/ThemedCheckbox.h"
#include "win/controls.h"

namespace {

using uitest::Argb;
using uitest::CRaster;

class ThemedCheckboxTest : public uitest::ThemedControlTest {
protected:
    // The pixel a brush paints, filled at origin (0, 0) as the control fills its client area.
    static uint32_t BrushPixel(HBRUSH brush)
    {
        CRaster dc(40, 12);
        // The old brush goes back before the raster is freed, so the tested brush is not left
        // selected in a dying DC.
        HGDIOBJ old = SelectObject(dc, brush);
        PatBlt(dc, 0, 0, 40, 12, PATCOPY);
        SelectObject(dc, old);
        return dc.Pixel(20, 6);
    }
};

TEST_F(ThemedCheckboxTest, TheTextBackgroundIsTheDialogsBackgroundBehindTheBox)
{
    for (const DWORD type : {BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON}) {
        CThemedCheckboxCtrl box;
        // The box covers x 130 to 170, wholly in the right half, so kRightColor is expected.
        ASSERT_TRUE(box.SubclassWindow(Child(WC_BUTTONW, L"Check", type, 130, 10, 40, 12)));
        EXPECT_EQ(box.m_hTopParent, Backdrop());
        // Painted by the system, which asks the dialog; the dialog reflects the question to the box.
        box.InvalidateRect(nullptr, TRUE);
        box.UpdateWindow();
        UINT asked = 0;
        HBRUSH given = cadhost::ControlBrushForTest(box.m_hWnd, &asked);
        EXPECT_EQ(asked, static_cast<UINT>(WM_CTLCOLORSTATIC));
        ASSERT_NE(given, nullptr);
        EXPECT_EQ(given, box.m_hParentBrush);
        EXPECT_EQ(BrushPixel(given), Argb(uitest::kRightColor)) << type;
        DestroyWindow(box.m_hWnd);
    }
}

TEST_F(ThemedCheckboxTest, TheTextIsBlackOrDarkGreyWhenDisabledOverATransparentBackground)
{
    CThemedCheckboxCtrl box;
    ASSERT_TRUE(box.SubclassWindow(Child(WC_BUTTONW, L"Check", BS_AUTOCHECKBOX, 10, 10, 40, 12)));
    for (const BOOL enabled : {TRUE, FALSE}) {
        box.EnableWindow(enabled);
        CRaster dc(40, 12);
        // Both values differ from what is expected below, so a handler that leaves the DC alone
        // fails.
        SetBkMode(dc, OPAQUE);
        SetTextColor(dc, RGB(1, 2, 3));
        const LRESULT answer =
            SendMessageW(Backdrop(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)),
                         reinterpret_cast<LPARAM>(box.m_hWnd));
        EXPECT_EQ(reinterpret_cast<HBRUSH>(answer), box.m_hParentBrush);
        EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
        EXPECT_EQ(GetTextColor(dc), enabled ? COLORREF(0) : COLORREF(0x282828)) << enabled;
        EXPECT_EQ(BrushPixel(box.m_hParentBrush), Argb(uitest::kLeftColor));
    }
}

TEST_F(ThemedCheckboxTest, AMovedBoxShowsTheBackgroundOfItsNewPlace)
{
    CThemedCheckboxCtrl box;
    ASSERT_TRUE(box.SubclassWindow(Child(WC_BUTTONW, L"Check", BS_AUTOCHECKBOX, 10, 10, 40, 12)));
    CRaster dc(40, 12);
    const HDC raw = dc;
    EXPECT_EQ(BrushPixel(box.OnCtlColorStatic(raw)), Argb(uitest::kLeftColor));
    // From x 10 to 50 the box goes to 150 to 190, across the split at 100; a brush kept from the
    // old place would still be red.
    box.MoveWindow(150, 10, 40, 12);
    EXPECT_EQ(box.m_hParentBrush, nullptr);
    EXPECT_EQ(BrushPixel(box.OnCtlColorStatic(raw)), Argb(uitest::kRightColor));
    // A new top parent is a new background as well.
    box.SetTopParent(Backdrop());
    EXPECT_EQ(box.m_hParentBrush, nullptr);
}

TEST_F(ThemedCheckboxTest, DestroyingTheBoxFreesItsBrush)
{
    const int before = cadhost::LiveGdiObjects();
    {
        CThemedCheckboxCtrl box;
        ASSERT_TRUE(box.SubclassWindow(Child(WC_BUTTONW, L"Check", BS_AUTOCHECKBOX, 10, 10, 40, 12)));
        CRaster dc(40, 12);
        ASSERT_NE(box.OnCtlColorStatic(dc), nullptr);
        // The one new object is the brush; the raster alive beside it must not add to the count.
        EXPECT_EQ(cadhost::LiveGdiObjects(), before + 1);
        DestroyWindow(box.m_hWnd);
        EXPECT_EQ(box.m_hWnd, nullptr);
    }
    EXPECT_EQ(cadhost::LiveGdiObjects(), before);
}

}  // namespace
