/*
 * Drives the message boxes, the help window, the task dialog links and the about box, then reads
 * back what was shown. cadhost keeps boxes, browser launches and help windows in one list, so the
 * tests check kind, text, style and order through ShownBoxes(). Most tests build a CAppContext
 * first, since titles and texts come from its message table. Input that a dialog needs is queued
 * before the call that shows it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "frame_fixture.h"
#include "ed/editor.h"
#include "frame/AppContext.h"
#include "frame/Boxes.h"
#include "win/win32.h"

namespace {

class BoxesTest : public FrameFixture {};

struct BoxCase {
    int locale;
    bool error;
    long style;
    const wchar_t* title;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BoxCase. Without it a failing case is printed as raw bytes.
void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.locale << (c.error ? ":error" : ":info");
}

class BoxStyleTest : public FrameFixture, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxStyleTest, IsOwnedByTheMainWindowWithTheRunsTitle)
{
    // The locale is set before the context is built, because the context takes its texts in the
    // language in force at that time.
    cadhost::SetProductLocale(GetParam().locale);
    CAppContext context;
    if (GetParam().error)
        ShowErrorBox(L"Error 402-36");
    else
        ShowInfoBox(L"notice");
    auto boxes = cadhost::ShownBoxes();
    // A fatal assertion, so that boxes[0] is not read from an empty list.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, L"MessageBox");
    EXPECT_EQ(boxes[0].owner, adsw_acadMainWnd());
    EXPECT_EQ(boxes[0].style, GetParam().style);
    EXPECT_EQ(boxes[0].title, GetParam().title);
}

// Each title is message 1050, a space and message 10: "Velmora" and "Message", or "Сообщение" for
// 1049. Locale 1031 gets the English words. The style depends on the kind of box alone, not on the
// language.
INSTANTIATE_TEST_SUITE_P(Boxes, BoxStyleTest, ::testing::Values(
    BoxCase{1033, true, 0x30, L"Velmora Message"},
    BoxCase{1033, false, 0x40, L"Velmora Message"},
    BoxCase{1049, true, 0x30, L"Velmora Сообщение"},
    BoxCase{1031, false, 0x40, L"Velmora Message"}));

TEST_F(BoxesTest, ErrorBoxWithoutARunningCommandStillHasATitle)
{
    // No CAppContext exists here, so there is no message table to take the second word from and
    // the title is the bare name.
    ShowErrorBox(L"Critical Error 23");
    auto boxes = cadhost::ShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, L"Velmora");
}

// `expected` holds edges, not a size: right and bottom are left plus width and top plus height.
struct Placement {
    int width, height;
    RECT expected;
};

void PrintTo(const Placement& c, std::ostream* os)
{
    *os << c.width << "x" << c.height;
}

class HelpPlacementTest : public ::testing::TestWithParam<Placement> {};

TEST_P(HelpPlacementTest, TakesTwoThirdsCentredOrTheWholeScreen)
{
    // For 1920 x 1080, two thirds are 1280 x 720. The margins are (1920 - 1280) / 2 = 320 and
    // (1080 - 720) / 2 = 180, which puts the right edge at 1600 and the bottom at 900.
    RECT r = HelpWindowPlacement(GetParam().width, GetParam().height);
    EXPECT_EQ(r.left, GetParam().expected.left);
    EXPECT_EQ(r.top, GetParam().expected.top);
    EXPECT_EQ(r.right, GetParam().expected.right);
    EXPECT_EQ(r.bottom, GetParam().expected.bottom);
}

// Width and height are decided separately. Two thirds of 1024 x 768 are about 682 x 512, both too
// small, so the window fills the screen; at 1200 x 800 only the height does, and the width stays
// centred.
INSTANTIATE_TEST_SUITE_P(Desktops, HelpPlacementTest, ::testing::Values(
    Placement{1024, 768, {0, 0, 1024, 768}},
    Placement{1920, 1080, {320, 180, 1600, 900}},
    Placement{1200, 800, {200, 0, 1000, 800}},   // 800 wide is enough, 533 high is not
    Placement{3840, 2160, {640, 360, 3200, 1800}}));

TEST_F(BoxesTest, HelpTopicOpensAnExistingFileAndPlacesItsWindow)
{
    cadhost::SetDesktopSize(1920, 1080);
    // A module of its own, so that parallel test runs never share the help file.
    g_hInstance = cadhost::ModuleForPath((m_Folder / "Velmora.arx").wstring());
    CAppContext context;
    // Without the file beside the module: the notice and no help window.
    std::filesystem::path file = m_Folder / "Velmora-EN.chm";
    ShowHelpTopic(L"help_index.htm");
    auto boxes = cadhost::ShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Help file was not found!");

    // Emptied so that the count below covers the second call alone.
    cadhost::ClearShownBoxes();
    { std::ofstream(file) << "help"; }
    // The temporary stream is destroyed at the end of its statement, so the file is closed and on
    // disk before the topic is asked for. Its content is no real help file; the test needs only
    // its existence.
    ShowHelpTopic(L"help_index.htm");
    boxes = cadhost::ShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, L"HtmlHelp");
    // "::/" separates the compiled help file from the page inside it.
    EXPECT_EQ(boxes[0].text, file.wstring() + L"::/help_index.htm");
}

// When `opened` and `trace` are both null, the callback must do nothing visible, yet still return
// S_OK.
struct LinkCase {
    UINT notification;
    const wchar_t* reference;
    const wchar_t* opened;  // the address the browser opened, or null
    const wchar_t* trace;   // the debug trace, or null
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.notification;
}

class LinkCallbackTest : public FrameFixture, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkCallbackTest, OpensCode101AndTracesTheRest)
{
    CAppContext context;
    // Building the context writes to the debug log too, so the log is emptied after that and
    // before the callback.
    cadhost::ClearDebugLog();
    // For a clicked link the LPARAM carries a pointer to the link's reference text, hence the
    // cast.
    EXPECT_EQ(TaskDialogLinkCallback(nullptr, GetParam().notification, 0,
                                     reinterpret_cast<LPARAM>(GetParam().reference), 0), S_OK);
    auto boxes = cadhost::ShownBoxes();
    if (GetParam().opened) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, L"Browser");
        EXPECT_EQ(boxes[0].text, GetParam().opened);
        EXPECT_EQ(boxes[0].style, SW_SHOWMAXIMIZED);
    } else {
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(cadhost::DebugLogText(), GetParam().trace ? GetParam().trace : L"");
}

INSTANTIATE_TEST_SUITE_P(Links, LinkCallbackTest, ::testing::Values(
    LinkCase{TDN_HYPERLINK_CLICKED, L"101*https://velmora.example/index.html", L"https://velmora.example/index.html", nullptr},
    LinkCase{TDN_HYPERLINK_CLICKED, L"101*a*https://x.example/", L"https://x.example/", nullptr},
    LinkCase{TDN_HYPERLINK_CLICKED, L"https://velmora.example", nullptr, nullptr},
    LinkCase{TDN_HYPERLINK_CLICKED, L"202*something", nullptr, L"\nString: <202*something>"},
    LinkCase{TDN_HYPERLINK_CLICKED, L"abc*def", nullptr, L"\nString: <abc*def>"},
    LinkCase{TDN_CREATED, L"101*https://velmora.example/index.html", nullptr, nullptr}));

TEST_F(BoxesTest, AboutBoxShowsVersionAndLinksAndLeavesTheTableAlone)
{
    CAppContext context;
    // A copy, not a reference, so that a placeholder filled in the live table would show up as a
    // difference.
    const MessageTable before = context.GetMessageTable();
    cadhost::PushInput(L"@link 1");
    ShowAboutBox(adsw_acadMainWnd());
    EXPECT_EQ(context.GetMessageTable(), before);
    auto boxes = cadhost::ShownBoxes();
    // The browser entry precedes the dialog entry because the link is followed while the dialog is
    // still open; the dialog's entry carries the result it closed with.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].kind, L"Browser");
    EXPECT_EQ(boxes[0].text, L"https://velmora.example/index.html");
    EXPECT_EQ(boxes[1].kind, L"TaskDialog");
    EXPECT_EQ(boxes[1].title, L"About Program");
    EXPECT_EQ(boxes[1].style, TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION);
    EXPECT_EQ(boxes[1].result, IDCLOSE);
    const std::wstring version = GetModuleFileVersion();
    // Without this check an empty version would pass unnoticed, as the expected text below is
    // built from the same value.
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(boxes[1].text, L"Velmora for AutoCAD | Version: " + version + L"\n" + context.GetMessageText(3010) +
                                 L"\n" + context.GetMessageText(3015));
}

TEST_F(BoxesTest, FileVersionComesFromTheModulesResource)
{
    EXPECT_EQ(GetModuleFileVersion(), L"1.0.0");
    // The module handle is global, so it is put back at the end. The check in between is a
    // non-fatal EXPECT, which lets the restore run even when it fails.
    HINSTANCE saved = g_hInstance;
    g_hInstance = cadhost::ModuleForPath(L"/nonexistent/Velmora.arx");
    EXPECT_EQ(GetModuleFileVersion(), L"");
    g_hInstance = saved;
}

}  // namespace
