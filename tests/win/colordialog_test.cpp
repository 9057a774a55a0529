// The colour dialog and the framework's CColorDialog, answered from the script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fixtures/host_state.h"
#include "win/colordialog.h"
#include "win/filedialog.h"
#include "win/win32.h"

namespace {

class ColorDialogTest : public HostStateTest {};

// A case pushes script lines, runs the dialog modally and checks the result, the colour, the lines
// left over and the recorded box together. A malformed @color line is used up yet counts as a
// cancel, while a line of another kind is left for a later reader.
TEST_F(ColorDialogTest, ScriptedAnswers)
{
    // Three different bytes make a swapped channel order visible: the COLORREF is 0x563412, while
    // the script and the recorded text write it as 123456.
    const COLORREF initial = RGB(0x12, 0x34, 0x56);
    const struct {
        const char* name;
        std::vector<std::wstring> script;
        INT_PTR result;
        COLORREF color;
        size_t pendingAfter;
    } cases[] = {
        {"colour", {L"@color FF8000"}, IDOK, RGB(0xFF, 0x80, 0x00), 0},
        {"lower case with hash and spaces", {L"@color   #0a0b0c  "}, IDOK, RGB(0x0A, 0x0B, 0x0C), 0},
        {"black", {L"@color 000000"}, IDOK, RGB(0, 0, 0), 0},
        {"cancel", {L"@color CANCEL"}, IDCANCEL, initial, 0},
        {"cancel in lower case", {L"@color cancel"}, IDCANCEL, initial, 0},
        {"too short", {L"@color FFF"}, IDCANCEL, initial, 0},
        {"not hex", {L"@color GG0000"}, IDCANCEL, initial, 0},
        {"two words", {L"@color FF0000 00FF00"}, IDCANCEL, initial, 0},
        {"empty answer", {L"@color "}, IDCANCEL, initial, 0},
        {"no script", {}, IDCANCEL, initial, 0},
        {"other line stays queued", {L"@file /tmp/x"}, IDCANCEL, initial, 1},
        // Escape closes the colour dialog alone, and Enter takes the colour it shows.
        {"escape", {L"@key ESC"}, IDCANCEL, initial, 0},
        {"enter", {L"@key enter"}, IDOK, initial, 0},
        {"another key stays queued", {L"@key TAB"}, IDCANCEL, initial, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh start, since exactly one shown box is expected and the @file
        // line that one case leaves queued would otherwise be first in line for the next.
        Reset();
        cadhost::PushInputLines(c.script);
        CColorDialog dialog(initial, CC_FULLOPEN | CC_ANYCOLOR);
        EXPECT_EQ(dialog.DoModal(nullptr), c.result);
        EXPECT_EQ(dialog.GetColor(), c.color);
        EXPECT_EQ(cadhost::PendingInput(), c.pendingAfter);
        // Zero even for a cancel: that is how callers tell a cancelled dialog from one that
        // failed, as neither yields a new colour.
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        const auto boxes = cadhost::ShownBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, L"ColorDialog");
        EXPECT_EQ(boxes[0].result, static_cast<int>(c.result));
        // The last two flags were not passed in: CC_ENABLEHOOK comes from the framework class and
        // CC_RGBINIT from giving an initial colour that is not black.
        EXPECT_EQ(static_cast<DWORD>(boxes[0].style), static_cast<DWORD>(CC_FULLOPEN | CC_ANYCOLOR | CC_ENABLEHOOK |
                                                                          CC_RGBINIT));
        EXPECT_EQ(boxes[0].text.substr(0, 6), L"123456");
    }
}

TEST_F(ColorDialogTest, TranscriptLineSaysWhatWasChosen)
{
    cadhost::PushInputLines({L"@color 00FF00"});
    CColorDialog dialog(RGB(255, 0, 0));
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_NE(cadhost::TranscriptText().find(L"[ColorDialog] Color: FF0000 -> 00FF00"), std::wstring::npos);
}

TEST_F(ColorDialogTest, InitialColourAndOwner)
{
    // Black is no initial colour to the framework: it shows none.
    CColorDialog black(0, CC_FULLOPEN);
    EXPECT_FALSE(black.m_cc.Flags & CC_RGBINIT);
    black.DoModal();
    EXPECT_EQ(cadhost::ShownBoxes().back().text, L"");

    HWND owner = cadhost::CreateWindowRecord(L"Owner", L"owner", nullptr);
    CColorDialog owned(RGB(1, 2, 3));
    owned.DoModal(owner);
    EXPECT_EQ(owned.m_cc.hwndOwner, owner);
    EXPECT_EQ(cadhost::ShownBoxes().back().owner, owner);
    DestroyWindow(owner);
}

TEST_F(ColorDialogTest, CustomColoursStayTheCallers)
{
    COLORREF custom[16];
    for (int i = 0; i < 16; ++i)
        custom[i] = RGB(i, i, i);
    CColorDialog dialog(RGB(9, 9, 9), CC_FULLOPEN);
    EXPECT_EQ(dialog.m_cc.lpCustColors, CColorDialog::GetCustomColors());
    // The default custom colours are static to the class, so this also expects that nothing
    // earlier in the process changed them from white.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(CColorDialog::GetCustomColors()[i], 0xFFFFFFu);
    // Replacing the pointer before DoModal makes the dialog use the caller's array; choosing
    // 808080 must not be written into it.
    dialog.m_cc.lpCustColors = custom;
    cadhost::PushInputLines({L"@color 808080"});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(custom[i], RGB(i, i, i));
}

TEST_F(ColorDialogTest, BadStructuresFailWithAnError)
{
    COLORREF custom[16] = {};
    CHOOSECOLORW wrongSize{};
    // Eight bytes short, 64 instead of 72 in a 64-bit build; the custom colours are set so that
    // the size is the sole reason to refuse.
    wrongSize.lStructSize = sizeof(CHOOSECOLORW) - 8;
    wrongSize.lpCustColors = custom;
    CHOOSECOLORW noCustom{};
    noCustom.lStructSize = sizeof(CHOOSECOLORW);
    const struct {
        const char* name;
        CHOOSECOLORW* cc;
        DWORD error;
    } cases[] = {
        {"no structure", nullptr, CDERR_STRUCTSIZE},
        {"wrong size", &wrongSize, CDERR_STRUCTSIZE},
        {"no custom colours", &noCustom, CDERR_INITIALIZATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cadhost::PushInputLines({L"@color FFFFFF"});
        EXPECT_FALSE(ChooseColorW(c.cc));
        EXPECT_EQ(CommDlgExtendedError(), c.error);
        EXPECT_EQ(cadhost::PendingInput(), 1u);  // nothing was shown to answer
        // The refused call left the line queued, so it is removed here or the next case would
        // count two.
        cadhost::ClearInput();
    }
    EXPECT_TRUE(cadhost::ShownBoxes().empty());
    if (sizeof(void*) == 8) {
        EXPECT_EQ(sizeof(CHOOSECOLORW), 72u);  // the size callers pass as a literal
    }
}

}  // namespace
