#include <gtest/gtest.h>

#include <memory>

#include "ui_fixture.h"
#include "ui/EditEx.h"
#include "win/controls.h"

namespace {

using uitest::CRaster;

class EditExTest : public uitest::ThemedControlTest {
protected:
    void SetUp() override
    {
        ThemedControlTest::SetUp();
        ASSERT_TRUE(m_edit.SubclassWindow(Child(WC_EDITW, L"1.5", WS_TABSTOP, 10, 10, 60, 14)));
    }
    void TearDown() override
    {
        // The window goes while its wrapper still exists, because a subclassed window sends its
        // messages there. Both go before the base fixture compares the GDI counts.
        if (m_edit.m_hWnd)
            DestroyWindow(m_edit.m_hWnd);
        m_owned.reset();
        ThemedControlTest::TearDown();
    }

    // The dialog's answer to the edit's colour request, reflected to the edit.
    HBRUSH AskColours(HDC dc)
    {
        return reinterpret_cast<HBRUSH>(SendMessageW(Backdrop(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(m_edit.m_hWnd)));
    }

    // Has to stay declared above m_edit: members are initialised in order of declaration, and the
    // reference binds to the object held here. Don't use m_edit after the reset in TearDown.
    std::unique_ptr<CEditEx> m_owned = std::make_unique<CEditEx>();
    CEditEx& m_edit = *m_owned;
};

TEST_F(EditExTest, StartsWithTheWindowTextColourAndNoBackground)
{
    EXPECT_EQ(m_edit.m_TextColor, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(m_edit.m_BkColor, COLORREF(CLR_NONE));
    // A stock brush, so nothing has been created yet that would need freeing.
    EXPECT_EQ(m_edit.m_hBkBrush, GetStockObject(NULL_BRUSH));
}

TEST_F(EditExTest, TheColoursSetAreGivenAtEveryRequest)
{
    const int before = cadhost::LiveGdiObjects();
    m_edit.SetBkColor(0xFFFFFA);
    m_edit.SetBkColor(0xFFFFFA);  // the previous brush goes
    m_edit.SetTextColor(RGB(0, 0, 128));
    // Two background colours were set but only one brush is left.
    EXPECT_EQ(cadhost::LiveGdiObjects(), before + 1);
    CRaster dc(60, 14);
    HBRUSH brush = AskColours(dc);
    EXPECT_EQ(brush, m_edit.m_hBkBrush);
    COLORREF color = 0;
    ASSERT_TRUE(cadhost::BrushColor(brush, color));
    EXPECT_EQ(color, 0xFFFFFAu);
    EXPECT_EQ(GetBkColor(dc), 0xFFFFFAu);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 128));

    // The system's own paint asks the same way and keeps the edit's brush.
    m_edit.InvalidateRect(nullptr, TRUE);
    m_edit.UpdateWindow();
    UINT asked = 0;
    EXPECT_EQ(cadhost::ControlBrushForTest(m_edit.m_hWnd, &asked), m_edit.m_hBkBrush);
    EXPECT_EQ(asked, static_cast<UINT>(WM_CTLCOLOREDIT));
}

TEST_F(EditExTest, ABackgroundNeverSetIsTheFirstRequestsAndIsKept)
{
    CRaster first(60, 14), second(60, 14);
    SetBkColor(first, RGB(10, 20, 30));
    SetBkColor(second, RGB(200, 200, 200));
    HBRUSH brush = AskColours(first);
    EXPECT_EQ(m_edit.m_BkColor, RGB(10, 20, 30));
    COLORREF color = 0;
    ASSERT_TRUE(cadhost::BrushColor(brush, color));
    EXPECT_EQ(color, RGB(10, 20, 30));
    // The second context arrives with a grey background. It gets the first one's colour and brush,
    // as the edit adopted them at the first request.
    EXPECT_EQ(AskColours(second), brush);
    EXPECT_EQ(GetBkColor(second), RGB(10, 20, 30));
}

TEST_F(EditExTest, OtherReflectedRequestsGetTheDefaultAnswerOfTheOriginal)
{
    // A read-only field asks as a static does; that request keeps the system's colours.
    m_edit.SetBkColor(0xFFFFFA);
    m_edit.SetReadOnly();
    CRaster dc(60, 14);
    // The same request is sent through the parent and straight to DefWindowProcW; equal answers
    // show that the edit adds nothing of its own.
    const LRESULT answer = SendMessageW(Backdrop(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)),
                                        reinterpret_cast<LPARAM>(m_edit.m_hWnd));
    EXPECT_NE(answer, 0);
    EXPECT_EQ(answer, DefWindowProcW(m_edit.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)),
                                     reinterpret_cast<LPARAM>(m_edit.m_hWnd)));
    EXPECT_NE(reinterpret_cast<HBRUSH>(answer), m_edit.m_hBkBrush);
}

TEST_F(EditExTest, DestroyingTheEditFreesItsBrush)
{
    const int before = cadhost::LiveGdiObjects();
    {
        CEditEx edit;
        ASSERT_TRUE(edit.SubclassWindow(Child(WC_EDITW, L"", 0, 10, 30, 60, 14)));
        CRaster dc(60, 14);
        const HDC raw = dc;
        // This first request already makes a brush from the context's background colour.
        // SetBkColor then replaces it, so the count rises by one, not two.
        edit.OnCtlColorEdit(raw);
        edit.SetBkColor(RGB(1, 1, 1));
        EXPECT_EQ(cadhost::LiveGdiObjects(), before + 1);
        DestroyWindow(edit.m_hWnd);
    }
    EXPECT_EQ(cadhost::LiveGdiObjects(), before);
}

}  // namespace
