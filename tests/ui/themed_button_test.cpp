#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui_fixture.h"
#include "ui/ThemedButton.h"
#include "win/controls.h"

namespace {

using uitest::Argb;
using uitest::CRaster;

// A source of the given size whose pixels are coloured by nine-slice piece:
// column class 0 left margin, 1 middle, 2 right margin; the same for rows.
constexpr COLORREF kPieces[3][3] = {{RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0)},
                                    {RGB(0, 40, 0), RGB(0, 50, 0), RGB(0, 60, 0)},
                                    {RGB(0, 0, 70), RGB(0, 0, 80), RGB(0, 0, 90)}};

// The high margin is counted back from the end: with size 9, low 1 and high 3, position 0 is class
// 0, positions 1 to 5 are class 1 and 6 to 8 are class 2. The low margin is tested first and wins
// where the two overlap.
int PieceClass(int at, int size, LONG low, LONG high)
{
    return at < low ? 0 : at >= size - high ? 2 : 1;
}

// The margins are four widths stored in a RECT, not a rectangle. In dest, right and bottom are
// exclusive.
struct NineSliceCase {
    const char* name;
    RECT dest;
    int sourceWidth, sourceHeight;
    RECT margins;
};

class NineSliceTest : public ::testing::TestWithParam<NineSliceCase> {};

TEST_P(NineSliceTest, CornersKeepTheirSizeAndTheMiddleStretches)
{
    const int live = cadhost::LiveGdiObjects();
    const NineSliceCase c = GetParam();
    {
        // PieceClass colours the source here and gives the expected colours below, with the same
        // margins but another size. For EvenMargins the source is 6 wide and the destination 30,
        // so the 2 middle columns must fill 26 while the margins stay 2 wide.
        HBITMAP skin = uitest::MakeBitmap(c.sourceWidth, c.sourceHeight, [&](int x, int y) {
            return Argb(kPieces[PieceClass(y, c.sourceHeight, c.margins.top, c.margins.bottom)]
                               [PieceClass(x, c.sourceWidth, c.margins.left, c.margins.right)]);
        });
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, skin);
        CRaster dest(40, 30);
        DrawNineSlice(dest, c.dest, memory, RECT{0, 0, c.sourceWidth, c.sourceHeight}, c.margins);
        // The old bitmap goes back in first, because a bitmap still selected into a device context
        // can't be deleted.
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(skin);

        const int width = c.dest.right - c.dest.left, height = c.dest.bottom - c.dest.top;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= c.dest.left && x < c.dest.right && y >= c.dest.top && y < c.dest.bottom;
                // Outside the destination the raster must keep its opaque white, so drawing past
                // the edges fails as well.
                const uint32_t expected =
                    inside ? Argb(kPieces[PieceClass(y - c.dest.top, height, c.margins.top, c.margins.bottom)]
                                         [PieceClass(x - c.dest.left, width, c.margins.left, c.margins.right)])
                           : 0xFFFFFFFFu;
                ASSERT_EQ(dest.Pixel(x, y), expected) << "at " << x << "," << y;
            }
        }
    }
    // Counted after the block has closed, when the raster has been freed too.
    EXPECT_EQ(cadhost::LiveGdiObjects(), live);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, NineSliceTest,
    ::testing::Values(NineSliceCase{"EvenMargins", RECT{3, 2, 33, 22}, 6, 6, RECT{2, 2, 2, 2}},
                      // Each margin its own size, so that swapped sides show.
                      NineSliceCase{"UnevenMargins", RECT{5, 4, 37, 28}, 9, 8, RECT{1, 2, 3, 4}},
                      // The destination as large as the source: a plain copy.
                      NineSliceCase{"SameSize", RECT{0, 0, 8, 8}, 8, 8, RECT{3, 3, 3, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NineSliceTest, ADestinationSmallerThanItsMarginsDrawsOnlyTheCorners)
{
    HBITMAP skin = uitest::MakeBitmap(6, 6, [](int x, int y) {
        return Argb(kPieces[PieceClass(y, 6, 2, 2)][PieceClass(x, 6, 2, 2)]);
    });
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, skin);
    CRaster dest(10, 10);
    // Margins of 2 on both sides need 4 pixels but only 3 are there. The middle would be 3 - 2 - 2
    // = -1 wide, so no edge or centre piece has room. The bottom-right corner covers pixels 1 and
    // 2 and is drawn over the top-left one.
    DrawNineSlice(dest, RECT{0, 0, 3, 3}, memory, RECT{0, 0, 6, 6}, RECT{2, 2, 2, 2});
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(skin);
    EXPECT_EQ(dest.Pixel(0, 0), Argb(kPieces[0][0]));
    EXPECT_EQ(dest.Pixel(2, 2), Argb(kPieces[2][2]));  // the bottom-right corner overlaps the top-left one
    EXPECT_EQ(dest.Pixel(4, 4), 0xFFFFFFFFu);
}

// Five frames of 4 x 4 pixels, each one colour, and three columns more in
// a colour of their own that no frame may show.
constexpr COLORREF kFrames[5] = {RGB(1, 100, 1), RGB(2, 110, 2), RGB(3, 120, 3), RGB(4, 130, 4), RGB(5, 140, 5)};
constexpr COLORREF kRemainder = RGB(250, 0, 250);

class ThemedButtonTest : public uitest::ThemedControlTest {
protected:
    void SetUp() override
    {
        ThemedControlTest::SetUp();
        // A width of 23 divided by five frames gives 4 with a remainder of 3. Columns 0 to 19 hold
        // the frames, column 13 for instance frame 3, and columns 20 to 22 are the remainder.
        m_skin = uitest::MakeBitmap(23, 4, [](int x, int) { return Argb(x < 20 ? kFrames[x / 4] : kRemainder); });
    }
    void TearDown() override
    {
        // The button goes first because it still refers to the skin and the font. These must be
        // deleted before the base fixture compares its GDI counts.
        m_button.reset();
        DeleteObject(m_skin);
        if (m_font)
            DeleteObject(m_font);
        ThemedControlTest::TearDown();
    }

    // A second call replaces the previous button. The position matters to tests that look through
    // the skin, as the backdrop changes colour at x 100.
    CThemedButtonCtrl& MakeButton(const wchar_t* caption, int x = 10)
    {
        m_button = std::make_unique<CThemedButtonCtrl>();
        HWND window = Child(WC_BUTTONW, caption, BS_PUSHBUTTON, x, 10, 40, 20);
        // An EXPECT, since the ASSERT macros return without a value and can't be used in a
        // function that returns one.
        EXPECT_TRUE(m_button->SubclassWindow(window));
        m_button->SetSkin(m_skin, RECT{1, 1, 1, 1});
        return *m_button;
    }

    // What the button draws for an item state, reaching it as the dialog's
    // reflected custom-draw notification.
    LRESULT DrawThroughParent(HDC dc, DWORD stage, UINT state)
    {
        NMCUSTOMDRAW cd{};
        // The parent's reflection finds the child through the window handle in this header, so it
        // must be the button's.
        cd.hdr = NMHDR{m_button->m_hWnd, 0, NM_CUSTOMDRAW};
        cd.dwDrawStage = stage;
        cd.hdc = dc;
        cd.rc = RECT{0, 0, 40, 20};
        cd.uItemState = state;
        return SendMessageW(Backdrop(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&cd));
    }

    HBITMAP m_skin = nullptr;
    HFONT m_font = nullptr;
    std::unique_ptr<CThemedButtonCtrl> m_button;
};

TEST_F(ThemedButtonTest, SubclassingSetsTheLookOfTheButton)
{
    CThemedButtonCtrl& button = MakeButton(L"");
    EXPECT_EQ(button.m_hTopParent, Backdrop());
    EXPECT_EQ(button.m_hParentBrush, nullptr);
    EXPECT_EQ(button.m_nNormalFrame, 0);
    EXPECT_EQ(button.m_TextColor, 0xFFFFFFu);
    // Red is the lowest byte of a COLORREF: 0xFFD794 is red 0x94, green 0xD7 and blue 0xFF, a
    // light blue.
    EXPECT_EQ(button.m_PressedTextColor, 0xFFD794u);
    EXPECT_EQ(button.m_HotTextColor, 0xFFD794u);
}

// The frame used for the normal state is itself a setting of the button, so a case gives it along
// with the index expected in kFrames.
struct FrameCase {
    const char* name;
    UINT state;
    int normalFrame;
    int frame;
};

class ThemedButtonFrames : public ThemedButtonTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ThemedButtonFrames, EachStateShowsItsSkinFrame)
{
    CThemedButtonCtrl& button = MakeButton(L"");
    button.m_nNormalFrame = GetParam().normalFrame;
    CRaster dc(40, 20);
    EXPECT_EQ(DrawThroughParent(dc, CDDS_PREERASE, GetParam().state), CDRF_SKIPDEFAULT);
    const uint32_t frame = Argb(kFrames[GetParam().frame]);
    EXPECT_EQ(dc.Pixel(0, 0), frame);
    EXPECT_EQ(dc.Pixel(20, 10), frame);
    // The right edge comes from the frame's own last column, not from the columns beyond the fifth frame.
    EXPECT_EQ(dc.Pixel(39, 10), frame);
    EXPECT_EQ(dc.Pixel(39, 19), frame);
}

// Disabled wins over pressed and pressed over hot; with none of these set the normal frame is
// used. The last case shows that focus and default don't count as states and that the normal frame
// can be another than 0.
INSTANTIATE_TEST_SUITE_P(
    States, ThemedButtonFrames,
    ::testing::Values(FrameCase{"Normal", 0, 0, 0}, FrameCase{"Hot", CDIS_HOT, 0, 1},
                      FrameCase{"Disabled", CDIS_DISABLED, 0, 3}, FrameCase{"Pressed", CDIS_SELECTED, 0, 4},
                      FrameCase{"PressedUnderTheMouse", CDIS_SELECTED | CDIS_HOT, 0, 4},
                      FrameCase{"DisabledWinsOverPressed", CDIS_DISABLED | CDIS_SELECTED | CDIS_HOT, 0, 3},
                      FrameCase{"OtherNormalFrame", CDIS_FOCUS | CDIS_DEFAULT, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThemedButtonTest, OnlyThePreEraseStageDraws)
{
    MakeButton(L"");
    CRaster dc(40, 20);
    // The pre-paint stage also answers with CDRF_SKIPDEFAULT, though it draws nothing. Later
    // stages are left to the default handling, and the raster must still be white at the end.
    EXPECT_EQ(DrawThroughParent(dc, CDDS_PREPAINT, 0), CDRF_SKIPDEFAULT);
    EXPECT_EQ(DrawThroughParent(dc, CDDS_POSTPAINT, 0), CDRF_DODEFAULT);
    EXPECT_EQ(DrawThroughParent(dc, CDDS_ITEMPREPAINT, 0), CDRF_DODEFAULT);
    EXPECT_EQ(dc.Pixel(20, 10), 0xFFFFFFFFu);
}

TEST_F(ThemedButtonTest, ATransparentSkinShowsTheDialogBehindTheButtonAndItsNewPlaceAfterAMove)
{
    // Zero words are fully transparent, so whatever shows in the raster comes from the background
    // behind the button.
    HBITMAP clear = uitest::MakeBitmap(20, 4, [](int, int) { return 0u; });
    CThemedButtonCtrl& button = MakeButton(L"", 70);
    button.SetSkin(clear, RECT{1, 1, 1, 1});
    {
        CRaster dc(40, 20);
        DrawThroughParent(dc, CDDS_PREERASE, 0);
        EXPECT_EQ(dc.Pixel(5, 10), Argb(uitest::kLeftColor));   // x 75 of the dialog
        EXPECT_EQ(dc.Pixel(35, 10), Argb(uitest::kRightColor));  // x 105
    }
    EXPECT_NE(button.m_hParentBrush, nullptr);
    button.MoveWindow(120, 10, 40, 20);
    // The cached brush holds the dialog's background at the old place, so a move has to drop it.
    // The next drawing makes a new one: at x 120, pixel 5 lies over x 125, in the right-hand
    // colour.
    EXPECT_EQ(button.m_hParentBrush, nullptr);
    {
        CRaster dc(40, 20);
        DrawThroughParent(dc, CDDS_PREERASE, 0);
        EXPECT_EQ(dc.Pixel(5, 10), Argb(uitest::kRightColor));
    }
    // The button still refers to this skin, so it goes before the bitmap does.
    m_button.reset();
    DeleteObject(clear);
}

// One row of the caption test: the item state sent to the button and the one text colour that may
// appear.
struct CaptionCase {
    const char* name;
    UINT state;
    COLORREF color;
};

class ThemedButtonCaptions : public ThemedButtonTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(ThemedButtonCaptions, TheCaptionTakesTheColourOfTheState)
{
    CThemedButtonCtrl& button = MakeButton(L"M");
    m_font = CreateFontW(-18, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"DejaVu Sans");
    button.SetFont(m_font);
    button.m_TextColor = RGB(255, 255, 255);
    button.m_PressedTextColor = RGB(255, 200, 0);
    button.m_HotTextColor = RGB(0, 200, 255);
    CRaster dc(40, 20);
    DrawThroughParent(dc, CDDS_PREERASE, GetParam().state);
    int wanted = 0, others = 0;
    // Only pixels of exactly one of the three text colours are counted; blended pixels at the
    // edges of the letter match none of them. The conditional below picks the counter itself, so
    // each sum goes either to wanted or to others.
    for (const COLORREF color : {button.m_TextColor, button.m_PressedTextColor, button.m_HotTextColor}) {
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                n += dc.Pixel(x, y) == Argb(color);
        (color == GetParam().color ? wanted : others) += n;
    }
    EXPECT_GT(wanted, 5);
    EXPECT_EQ(others, 0);
    // Centred: the corners show the skin.
    EXPECT_EQ(dc.Pixel(1, 1), Argb(kFrames[button.FrameIndex(GetParam().state)]));
}

// Disabled has no text colour of its own and takes the normal one. Pressed wins over hot, as it
// does for the frames.
INSTANTIATE_TEST_SUITE_P(States, ThemedButtonCaptions,
                         ::testing::Values(CaptionCase{"Normal", 0, RGB(255, 255, 255)},
                                           CaptionCase{"Disabled", CDIS_DISABLED, RGB(255, 255, 255)},
                                           CaptionCase{"Hot", CDIS_HOT, RGB(0, 200, 255)},
                                           CaptionCase{"Pressed", CDIS_SELECTED, RGB(255, 200, 0)},
                                           CaptionCase{"PressedUnderTheMouse", CDIS_SELECTED | CDIS_HOT,
                                                       RGB(255, 200, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThemedButtonTest, ButtonWithoutSkinDrawsTheBackgroundAndCaptionOnly)
{
    CThemedButtonCtrl& button = MakeButton(L"");
    button.SetSkin(nullptr, RECT{1, 1, 1, 1});
    CRaster dc(40, 20);
    EXPECT_EQ(DrawThroughParent(dc, CDDS_PREERASE, 0), CDRF_SKIPDEFAULT);
    // Pixel 20 of a button placed at x 10 lies over x 30 of the dialog, in the left-hand colour.
    EXPECT_EQ(dc.Pixel(20, 10), Argb(uitest::kLeftColor));
}

TEST_F(ThemedButtonTest, TheTopParentIsTheEndOfTheParentAndOwnerChain)
{
    // A dialog owned by another window: the chain goes on past the dialog to the owner.
    HWND owner = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND dialog = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 200, 60, owner, nullptr, nullptr, nullptr);
    HWND group = Child(WC_STATICW, L"", 0, 0, 0, 100, 40, dialog);
    CThemedButtonCtrl nested;
    ASSERT_TRUE(nested.SubclassWindow(Child(WC_BUTTONW, L"", BS_PUSHBUTTON, 5, 5, 20, 10, group)));
    EXPECT_EQ(nested.m_hTopParent, owner);
    // A top parent set by hand replaces the one found while subclassing.
    nested.SetTopParent(dialog);
    EXPECT_EQ(nested.m_hTopParent, dialog);
    // Takes the group and the nested button with it, since child windows are destroyed with their
    // parent. The wrapper outlives its window here and must have let go of the handle.
    DestroyWindow(dialog);
    DestroyWindow(owner);
    EXPECT_EQ(nested.m_hWnd, nullptr);
}

TEST_F(ThemedButtonTest, DestroyingTheButtonFreesItsBrushButNotTheSkinOrFont)
{
    // Taken after SetUp made the skin but before the font exists, so the font is the one object
    // allowed on top of this count at the end.
    const int before = cadhost::LiveGdiObjects();
    CThemedButtonCtrl& button = MakeButton(L"OK");
    m_font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"DejaVu Sans");
    button.SetFont(m_font);
    EXPECT_EQ(button.m_hFont, m_font);
    {
        CRaster dc(40, 20);
        DrawThroughParent(dc, CDDS_PREERASE, 0);
    }
    // Makes sure there is a brush to free; without one the count below would prove nothing.
    ASSERT_NE(button.m_hParentBrush, nullptr);
    DestroyWindow(button.m_hWnd);
    EXPECT_EQ(button.m_hWnd, nullptr);
    m_button.reset();
    EXPECT_EQ(cadhost::LiveGdiObjects(), before + 1);  // the font, still the test's
    BITMAP skin{};
    // GetObjectW returns 0 for a handle that has been deleted, so a result other than 0 shows that
    // the skin is still alive.
    EXPECT_NE(GetObjectW(m_skin, sizeof skin, &skin), 0);
}

TEST_F(ThemedButtonTest, PaintingTheWindowGoesThroughTheReflectedCustomDraw)
{
    CThemedButtonCtrl& button = MakeButton(L"OK");
    // UpdateWindow sends a paint message only if some part of the window is invalid, so this has
    // to come first.
    button.InvalidateRect(nullptr, TRUE);
    button.UpdateWindow();
    // The button asked for its background while drawing itself; the system drew nothing of its own.
    EXPECT_NE(button.m_hParentBrush, nullptr);
    EXPECT_EQ(cadhost::ControlBrushForTest(button.m_hWnd), nullptr);
}

}  // namespace
