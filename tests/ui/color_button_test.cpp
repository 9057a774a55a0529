// The colour button and its picker as a user works them: the entries the
// arrow keys reach, where the popup opens and what lies where in it, and the
// notifications the parent gets for a choice, a cancel and the colour dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui_fixture.h"
#include "base/hostio.h"
#include "ui/ColorButton.h"
#include "win/commctrl.h"
#include "win/window.h"

namespace {

constexpr int kNone = CColorButton::kNoEntry, kAuto = CColorButton::kDefaultEntry, kMore = CColorButton::kCustomEntry;
constexpr COLORREF kRed = 0x0000FF, kOrange = 0x2068FF;
const UINT kStealCapture = WM_APP + 1;

struct KeyCase {
    int from;
    UINT key;
    bool hasDefault, hasCustom;
    int to;
};

class PickerKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PickerKeys, MoveTheSelectionAroundTheGridAndTheTextEntries)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(CColorButton::NextEntry(c.from, c.key, 40, 8, c.hasDefault, c.hasCustom), c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Transitions, PickerKeys,
    ::testing::Values(
        // From nothing selected.
        KeyCase{kNone, VK_LEFT, true, true, kMore}, KeyCase{kNone, VK_UP, true, true, kMore},
        KeyCase{kNone, VK_RIGHT, true, true, kAuto}, KeyCase{kNone, VK_DOWN, true, true, kAuto},
        // From "Automatic" and "More Colors...".
        KeyCase{kAuto, VK_RIGHT, true, true, 0}, KeyCase{kAuto, VK_DOWN, true, true, 0},
        KeyCase{kAuto, VK_LEFT, true, true, kMore}, KeyCase{kMore, VK_UP, true, true, 39},
        KeyCase{kMore, VK_RIGHT, true, true, kAuto}, KeyCase{kMore, VK_DOWN, true, true, kAuto},
        // From colours: rows of eight, leaving the grid at either end.
        KeyCase{5, VK_RIGHT, true, true, 6}, KeyCase{5, VK_DOWN, true, true, 13}, KeyCase{13, VK_UP, true, true, 5},
        KeyCase{39, VK_RIGHT, true, true, kMore}, KeyCase{35, VK_DOWN, true, true, kMore},
        KeyCase{0, VK_LEFT, true, true, kAuto}, KeyCase{3, VK_UP, true, true, kAuto},
        // Missing entries are stepped over.
        KeyCase{0, VK_LEFT, false, true, kMore}, KeyCase{39, VK_RIGHT, true, false, kAuto},
        KeyCase{39, VK_RIGHT, false, false, 0}, KeyCase{0, VK_LEFT, false, false, 39},
        KeyCase{kNone, VK_RIGHT, false, true, 0}, KeyCase{kNone, VK_LEFT, true, false, 39},
        // Other keys change nothing.
        KeyCase{7, VK_HOME, true, true, 7}));

// A parent that reflects its children's notifications, as the settings dialog
// does, and keeps the colour button's notifications in order.
class CNotifyParent
    : public ATL::CWindowImpl<CNotifyParent, ATL::CWindow, ATL::CWinTraits<WS_POPUP | WS_VISIBLE, 0>> {
public:
    BEGIN_MSG_MAP(CNotifyParent)
        MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
        MESSAGE_HANDLER(kStealCapture, OnStealCapture)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

    std::vector<UINT> m_Codes;
    std::vector<COLORREF> m_Colors;
    LRESULT m_ToolsSeen = -1;
    CColorButton* m_pButton = nullptr;

private:
    LRESULT OnNotify(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
    {
        const auto* nm = reinterpret_cast<const NMCOLORBUTTON*>(lParam);
        if (nm->hdr.code >= COLORBTN_CHANGED && nm->hdr.code <= COLORBTN_CANCELLED) {
            m_Codes.push_back(nm->hdr.code);
            m_Colors.push_back(nm->clr);
            return 0;
        }
        bHandled = FALSE;
        return 0;
    }
    // Dispatched by the picker's loop: another window takes the mouse.
    LRESULT OnStealCapture(UINT, WPARAM, LPARAM, BOOL&)
    {
        if (m_pButton && m_pButton->m_hToolTip)
            m_ToolsSeen = ::SendMessageW(m_pButton->m_hToolTip, TTM_GETTOOLCOUNT, 0, 0);
        ::SetCapture(m_hWnd);
        ::ReleaseCapture();
        return 0;
    }
};

class ColorButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cadhost::ClearInput();
        cadhost::ClearShownBoxes();
        RECT rect{100, 100, 400, 200};
        ASSERT_NE(m_Parent.Create(nullptr, rect), nullptr);
        m_Parent.m_pButton = &m_Button;
        HWND button = CreateWindowExW(0, L"Button", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 10,
                                      60, 20, m_Parent.m_hWnd, reinterpret_cast<HMENU>(1032), nullptr, nullptr);
        ASSERT_TRUE(m_Button.SubclassWindow(button));
    }
    void TearDown() override
    {
        m_Parent.DestroyWindow();
        cadhost::ClearInput();
    }
    // Clicks the button with the script lines queued for the picker.
    void Click(const std::vector<std::wstring>& lines)
    {
        m_Parent.m_Codes.clear();
        m_Parent.m_Colors.clear();
        cadhost::PushInputLines(lines);
        m_Button.SendMessage(BM_CLICK);
        EXPECT_EQ(cadhost::PendingInput(), 0u);
    }

    CNotifyParent m_Parent;
    CColorButton m_Button;
};

struct ChoiceCase {
    const char* name;
    std::vector<std::wstring> lines;
    COLORREF color;
    std::vector<UINT> codes;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class PickerChoice : public ColorButtonTest, public ::testing::WithParamInterface<ChoiceCase> {};

const UINT kDrop = COLORBTN_DROPDOWN, kChanged = COLORBTN_CHANGED, kCloseUp = COLORBTN_CLOSEUP,
           kChosen = COLORBTN_CHOSEN, kCancelled = COLORBTN_CANCELLED;

TEST_P(PickerChoice, NotifiesTheParentInOrderAndKeepsTheColourChosen)
{
    m_Button.SetColor(kRed);
    Click(GetParam().lines);
    EXPECT_EQ(m_Button.GetColor(), GetParam().color);
    EXPECT_EQ(m_Parent.m_Codes, GetParam().codes);
    EXPECT_FALSE(m_Button.m_bDroppedDown);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(::IsWindow(m_Button.m_Picker.m_hWnd));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PickerChoice,
    ::testing::Values(
        ChoiceCase{"pick_a_colour", {L"@pick 9"}, kOrange, {kDrop, kChanged, kCloseUp, kChosen}},
        ChoiceCase{"pick_the_same_colour", {L"@pick 16"}, kRed, {kDrop, kCloseUp, kChosen}},
        ChoiceCase{"automatic", {L"@pick AUTO"}, CLR_DEFAULT, {kDrop, kChanged, kCloseUp, kChosen}},
        ChoiceCase{"keys_to_automatic", {L"@key RIGHT", L"@key ENTER"}, CLR_DEFAULT, {kDrop, kChanged, kCloseUp, kChosen}},
        ChoiceCase{"keys_to_white", {L"@key LEFT", L"@key LEFT", L"@key SPACE"}, 0xFFFFFF,
                   {kDrop, kChanged, kCloseUp, kChosen}},
        ChoiceCase{"enter_with_nothing_selected", {L"@key ENTER"}, kRed, {kDrop, kCloseUp, kCancelled}},
        ChoiceCase{"escape", {L"@key DOWN", L"@key ESC"}, kRed, {kDrop, kCloseUp, kCancelled}},
        ChoiceCase{"click_outside", {L"@pick OUTSIDE"}, kRed, {kDrop, kCloseUp, kCancelled}},
        ChoiceCase{"no_script_left", {}, kRed, {kDrop, kCloseUp, kCancelled}},
        ChoiceCase{"more_colors_chosen", {L"@pick MORE", L"@color 00FF80"}, RGB(0, 255, 128),
                   {kDrop, kChanged, kCloseUp, kChosen}},
        ChoiceCase{"more_colors_cancelled", {L"@pick MORE", L"@color CANCEL"}, kRed, {kDrop, kCloseUp, kCancelled}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorButtonTest, TheColourDialogStartsFromAConcreteColour)
{
    // "Automatic" stands for the default colour, which the dialog is given.
    m_Button.SetDefaultColor(kRed);
    m_Button.SetColor(CLR_DEFAULT);
    Click({L"@pick MORE", L"@color CANCEL"});
    ASSERT_FALSE(cadhost::ShownBoxes().empty());
    EXPECT_EQ(cadhost::ShownBoxes().back().kind, L"ColorDialog");
    EXPECT_EQ(cadhost::ShownBoxes().back().text, L"FF0000");
}

TEST_F(ColorButtonTest, LosingTheCaptureAfterAnEarlierChoiceIsACancel)
{
    Click({L"@pick 9"});
    ASSERT_EQ(m_Button.GetColor(), kOrange);
    m_Parent.m_Codes.clear();
    m_Parent.PostMessage(kStealCapture);
    m_Button.SendMessage(BM_CLICK);
    EXPECT_EQ(m_Parent.m_Codes, (std::vector<UINT>{kDrop, kCloseUp, kCancelled}));
    EXPECT_EQ(m_Button.GetColor(), kOrange);
    // Every colour cell had its tooltip while the picker ran.
    EXPECT_EQ(m_Parent.m_ToolsSeen, 40);
}

TEST_F(ColorButtonTest, TheLayoutPutsTheTextEntriesAroundAGridOfEightByFive)
{
    m_Button.SetColor(0x123456);  // no table colour: "More Colors..." is the initial entry
    ASSERT_TRUE(m_Button.OpenPicker());
    const RECT grid = m_Button.m_GridRect, top = m_Button.m_DefaultTextRect, bottom = m_Button.m_CustomTextRect;
    EXPECT_EQ(m_Button.m_nInitialSel, kMore);
    EXPECT_EQ(grid.right - grid.left, 8 * 18);
    EXPECT_EQ(grid.bottom - grid.top, 5 * 18);
    EXPECT_EQ(top.bottom, grid.top);
    EXPECT_EQ(bottom.top, grid.bottom);
    EXPECT_GT(top.bottom - top.top, 0);
    const struct {
        POINT at;
        int entry;
    } hits[] = {
        {{grid.left + 1, grid.top + 1}, 0},
        {{grid.left + 9 * 1 + 18 * 1, grid.top + 18 * 1 + 9}, 9},
        {{grid.right - 1, grid.bottom - 1}, 39},
        {{(top.left + top.right) / 2, (top.top + top.bottom) / 2}, kAuto},
        {{(bottom.left + bottom.right) / 2, (bottom.top + bottom.bottom) / 2}, kMore},
        {{-5, -5}, kNone},
    };
    for (const auto& h : hits) {
        EXPECT_EQ(m_Button.HitTest(h.at), h.entry) << h.at.x << "," << h.at.y;
        if (h.entry != kNone) {
            const RECT cell = m_Button.GetCellRect(h.entry);
            EXPECT_TRUE(PtInRect(&cell, h.at)) << h.entry;
        }
    }
    // The popup opens under the button.
    RECT popup{}, button{};
    m_Button.m_Picker.GetWindowRect(&popup);
    m_Button.GetWindowRect(&button);
    EXPECT_EQ(popup.top, button.bottom);
    EXPECT_EQ(popup.left, button.left);
    m_Button.ClosePicker();
    UnregisterClassW(L"ColorPicker", ATL::_AtlBaseModule.GetResourceInstance());
}

TEST_F(ColorButtonTest, NearTheScreensBottomThePopupOpensAboveTheButton)
{
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN), screenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_Parent.MoveWindow(screenWidth - 50, screenHeight - 60, 300, 100);
    ASSERT_TRUE(m_Button.OpenPicker());
    RECT popup{}, button{};
    m_Button.m_Picker.GetWindowRect(&popup);
    m_Button.GetWindowRect(&button);
    EXPECT_EQ(popup.bottom, button.top);
    EXPECT_LE(popup.right, screenWidth);  // moved left to stay on the screen
    m_Button.ClosePicker();
    UnregisterClassW(L"ColorPicker", ATL::_AtlBaseModule.GetResourceInstance());
}

struct StyleCase {
    const char* name;
    DWORD type;
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class ColorButtonStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(ColorButtonStyle, SubclassingMakesAnyButtonOwnerDrawn)
{
    CNotifyParent parent;
    RECT rect{0, 0, 200, 100};
    ASSERT_NE(parent.Create(nullptr, rect), nullptr);
    HWND window = CreateWindowExW(0, L"Button", L"", WS_CHILD | WS_TABSTOP | GetParam().type, 0, 0, 60, 20,
                                  parent.m_hWnd, nullptr, nullptr, nullptr);
    {
        CColorButton button;
        ASSERT_TRUE(button.SubclassWindow(window));
        const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
        EXPECT_EQ(style & BS_TYPEMASK, BS_OWNERDRAW);
        EXPECT_TRUE(style & WS_TABSTOP);
        ::DestroyWindow(window);
    }
    parent.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Types, ColorButtonStyle,
                         ::testing::Values(StyleCase{"push", BS_PUSHBUTTON}, StyleCase{"default", BS_DEFPUSHBUTTON},
                                           StyleCase{"radio", BS_RADIOBUTTON}, StyleCase{"group", BS_GROUPBOX}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FaceCase {
    const char* name;
    COLORREF color;
    UINT state;
    bool swatch;
    COLORREF shown;
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }

class ColorButtonFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(ColorButtonFace, ShowsTheSwatchUnlessDisabled)
{
    CColorButton button;
    button.SetDefaultColor(RGB(0, 200, 0));
    button.SetColor(GetParam().color);
    uitest::CRaster raster(60, 20);
    DRAWITEMSTRUCT item{};
    item.hDC = raster;
    item.itemState = GetParam().state;
    item.rcItem = RECT{0, 0, 60, 20};
    button.OnDrawItem(item);
    const uint32_t middle = raster.Pixel(20, 10);
    if (GetParam().swatch)
        EXPECT_EQ(middle, uitest::Argb(GetParam().shown));
    else
        EXPECT_NE(middle, uitest::Argb(GetParam().color));
}

INSTANTIATE_TEST_SUITE_P(States, ColorButtonFace,
                         ::testing::Values(FaceCase{"colour", kOrange, 0, true, kOrange},
                                           FaceCase{"automatic", CLR_DEFAULT, 0, true, RGB(0, 200, 0)},
                                           FaceCase{"pressed", kOrange, ODS_SELECTED, true, kOrange},
                                           FaceCase{"disabled", kOrange, ODS_DISABLED, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
