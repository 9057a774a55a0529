// What a screen would show: message boxes, task dialogs, the browser, help
// windows and the desktop, answered from the script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fixtures/host_state.h"
#include "win/win32.h"

namespace {

class BoxTest : public HostStateTest {
protected:
    void TearDown() override
    {
        // The desktop size is shared by the whole process, so a test that changed it must not
        // leave it to the next one.
        cadhost::SetDesktopSize(1920, 1080);
        HostStateTest::TearDown();
    }
};

TEST_F(BoxTest, MessageBoxAnswersWithItsDefaultButton)
{
    struct Case {
        UINT type;
        int answer;
    };
    // MB_DEFBUTTON picks a button by its place, not its meaning: with MB_YESNOCANCEL the second is
    // No and the third is Cancel. A place the box does not have falls back to the first button, as
    // in MB_OK with MB_DEFBUTTON2, and the icon bits change nothing.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_DEFBUTTON2, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_RETRYCANCEL | MB_ICONWARNING, IDRETRY},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxW(nullptr, L"text", L"title", c.type), c.answer) << std::hex << c.type;
    // One record for each call, so an answer without a shown box would be noticed.
    EXPECT_EQ(cadhost::ShownBoxes().size(), std::size(cases));
}

TEST_F(BoxTest, ScriptLineAnswersTheNextBoxOnly)
{
    // An answer may be a button name in either case, with trailing blanks, or a number. "maybe" is
    // used up but names no button, so the fourth box takes its default. The fifth box finds "VLMR"
    // at the front and leaves it, and so never gets to the YES behind it; two lines stay queued.
    cadhost::PushInputLines({L"@box NO", L"@box cancel  ", L"@box 7", L"@box maybe", L"VLMR", L"@box YES"});
    EXPECT_EQ(MessageBoxW(nullptr, L"a", L"t", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"b", L"t", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxW(nullptr, L"c", L"t", MB_YESNO), 7);
    EXPECT_EQ(MessageBoxW(nullptr, L"d", L"t", MB_YESNO | MB_DEFBUTTON2), IDNO);  // not a button: the default
    // A line that is no box answer stays for the command line.
    EXPECT_EQ(MessageBoxW(nullptr, L"e", L"t", MB_OKCANCEL), IDOK);
    std::wstring next;
    ASSERT_TRUE(cadhost::PeekInput(next));
    EXPECT_EQ(next, L"VLMR");
    EXPECT_EQ(cadhost::PendingInput(), 2u);
}

TEST_F(BoxTest, BoxIsRecordedAndPrintedOnOneLine)
{
    HWND owner = cadhost::HostMainWindow();
    cadhost::PushInput(L"@box YES");
    EXPECT_EQ(MessageBoxW(owner, L"Line one\r\nLine two", L"Velmora", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(MessageBoxW(nullptr, L"no caption", nullptr, MB_OK | MB_ICONERROR), IDOK);
    const auto boxes = cadhost::ShownBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].kind, L"MessageBox");
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes[0].title, L"Velmora");
    // The record keeps the text as it was passed, line break included, while the transcript below
    // writes the break as a visible \n.
    EXPECT_EQ(boxes[0].text, L"Line one\r\nLine two");
    EXPECT_EQ(boxes[0].style, static_cast<long>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[0].result, IDYES);
    EXPECT_EQ(boxes[1].title, L"Error");  // as Windows titles a box without a caption
    // The number in angle brackets is the answer: 6 is IDYES and 1 is IDOK.
    EXPECT_EQ(cadhost::TranscriptText(),
              L"\n[MessageBox] Velmora: Line one\\nLine two <6>\n\n[MessageBox] Error: no caption <1>\n");
}

// A task dialog with links in its content and footer; the callback records what it is told.
class TaskDialogTest : public BoxTest {
protected:
    struct Event {
        UINT code;
        WPARAM wParam;
        std::wstring link;
        LONG_PTR data;
    };
    // Static because the task dialog takes a plain function pointer; that is why the recorded
    // events are static as well.
    static HRESULT Callback(HWND window, UINT code, WPARAM wParam, LPARAM lParam, LONG_PTR data)
    {
        EXPECT_TRUE(IsWindow(window));
        // lParam holds the link's address for a click alone, so it is read as a string in that
        // case and nowhere else. The text is copied, as the event outlives the call.
        std::wstring link = code == TDN_HYPERLINK_CLICKED ? reinterpret_cast<const wchar_t*>(lParam) : L"";
        events.push_back(Event{code, wParam, link, data});
        return S_OK;
    }
    void SetUp() override
    {
        BoxTest::SetUp();
        // The list is static and would otherwise carry over the events of the previous test.
        events.clear();
        config = TASKDIALOGCONFIG{};
        // The dialog refuses a structure whose cbSize is wrong, so it is filled in before anything
        // else.
        config.cbSize = sizeof config;
        config.hwndParent = cadhost::HostMainWindow();
        config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
        config.dwCommonButtons = TDCBF_CLOSE_BUTTON;
        config.pszWindowTitle = L"About";
        config.pszMainInstruction = L"Velmora 1.0.0";
        config.pszContent = L"Site: <a href=\"https://velmora.example/\">web</a>, "
                            L"<a href=\"mailto:help@velmora.example\">mail</a>";
        config.pszFooter = L"<a href=\"https://velmora.example/licence\">Licence</a>";
        config.pfCallback = Callback;
        // Passed back with every notification; the link test checks that it arrives unchanged.
        config.lpCallbackData = 77;
    }
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (auto& e : events)
            codes.push_back(e.code);
        return codes;
    }
    static std::vector<Event> events;
    TASKDIALOGCONFIG config{};
};
std::vector<TaskDialogTest::Event> TaskDialogTest::events;

TEST_F(TaskDialogTest, LinkLinesClickTheNthLink)
{
    // Links are numbered through the content and then the footer: 1 is the web page, 2 the mail
    // address and 3 the licence. Numbers 9 and x match no link and are used up without an event.
    // CLOSE presses the button, and NEXT stays queued.
    cadhost::PushInputLines({L"@link 3", L"@link 1", L"@link 9", L"@link x", L"@box CLOSE", L"NEXT"});
    int button = 0;
    ASSERT_EQ(TaskDialogIndirect(&config, &button, nullptr, nullptr), S_OK);
    EXPECT_EQ(button, IDCLOSE);
    // The two valid link lines make events 2 and 3 and the button makes event 4, which the indices
    // below rely on.
    EXPECT_EQ(Codes(), (std::vector<UINT>{TDN_DIALOG_CONSTRUCTED, TDN_CREATED, TDN_HYPERLINK_CLICKED,
                                          TDN_HYPERLINK_CLICKED, TDN_BUTTON_CLICKED, TDN_DESTROYED}));
    EXPECT_EQ(events[2].link, L"https://velmora.example/licence");
    EXPECT_EQ(events[3].link, L"https://velmora.example/");
    EXPECT_EQ(events[4].wParam, static_cast<WPARAM>(IDCLOSE));
    for (auto& e : events)
        EXPECT_EQ(e.data, 77);
    EXPECT_EQ(cadhost::PendingInput(), 1u);  // "NEXT" is not the dialog's
    const auto boxes = cadhost::ShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, L"TaskDialog");
    EXPECT_EQ(boxes[0].title, L"About");
    const HWND owner = config.hwndParent;  // a packed member: no reference to it
    EXPECT_EQ(boxes[0].owner, owner);
    // The main instruction comes first in the recorded text, followed by a separator; together
    // they are 16 characters.
    EXPECT_EQ(boxes[0].text.substr(0, 16), L"Velmora 1.0.0 | ");
}

TEST_F(TaskDialogTest, LinksNeedTheFlag)
{
    config.dwFlags = 0;
    // The same link is present, but without TDF_ENABLE_HYPERLINKS the line causes no click event.
    // The dialog then closes with its default button, and the null result pointer is accepted.
    cadhost::PushInput(L"@link 1");
    ASSERT_EQ(TaskDialogIndirect(&config, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(Codes(), (std::vector<UINT>{TDN_DIALOG_CONSTRUCTED, TDN_CREATED, TDN_BUTTON_CLICKED, TDN_DESTROYED}));
}

TEST_F(TaskDialogTest, DefaultButtonAndBadSize)
{
    static const TASKDIALOG_BUTTON buttons[] = {{1001, L"First"}, {1002, L"Second"}};
    struct Case {
        DWORD common;
        UINT count;
        int defaultButton;
        int answer;
    };
    // With no default named, the dialog's own buttons come before the common ones, so 1001 wins
    // over Close. Among the common buttons the order is fixed, whatever order the flags are
    // written in: Yes comes before No and Cancel. A named default wins over both rules, and a
    // dialog without buttons answers IDOK.
    const Case cases[] = {
        {TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, 0, 0, IDOK},
        {TDCBF_CANCEL_BUTTON | TDCBF_NO_BUTTON | TDCBF_YES_BUTTON, 0, 0, IDYES},
        {TDCBF_CANCEL_BUTTON | TDCBF_RETRY_BUTTON, 0, 0, IDRETRY},
        {TDCBF_YES_BUTTON | TDCBF_NO_BUTTON, 0, IDNO, IDNO},
        {TDCBF_CLOSE_BUTTON, 2, 0, 1001},
        {0, 2, 1002, 1002},
        {0, 0, 0, IDOK},
    };
    for (const Case& c : cases) {
        config.dwCommonButtons = c.common;
        config.cButtons = c.count;
        // The array is given only together with a count, so the cases without own buttons pass a
        // null pointer.
        config.pButtons = c.count ? buttons : nullptr;
        config.nDefaultButton = c.defaultButton;
        int button = 0;
        ASSERT_EQ(TaskDialogIndirect(&config, &button, nullptr, nullptr), S_OK);
        EXPECT_EQ(button, c.answer) << c.common << "/" << c.count << "/" << c.defaultButton;
    }
    // Four bytes short: the size is checked before anything is shown, and the call fails just like
    // one without a configuration.
    config.cbSize = sizeof config - 4;
    EXPECT_EQ(TaskDialogIndirect(&config, nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(TaskDialogIndirect(nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
}

TEST_F(BoxTest, ShellOpensOnlyWebAddressesAndTakesNoAnswer)
{
    struct Case {
        const wchar_t* file;
        BOOL opened;
        const wchar_t* kind;
    };
    const Case cases[] = {
        {L"https://velmora.example/help", TRUE, L"Browser"},
        {L"http://velmora.example/", TRUE, L"Browser"},
        {L"/usr/bin/xterm", FALSE, L"Shell"},
        {L"file:///etc/passwd", FALSE, L"Shell"},
        {L"httpsx://odd", FALSE, L"Shell"},
    };
    // An answer is waiting all the time; it must still be queued at the end, because opening an
    // address asks nothing.
    cadhost::PushInput(L"@box OK");
    for (const Case& c : cases) {
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        info.lpVerb = L"open";
        info.lpFile = c.file;
        info.nShow = SW_SHOWNORMAL;
        // Cleared on each round, so an error code left by the previous case cannot satisfy the
        // check.
        SetLastError(0);
        EXPECT_EQ(ShellExecuteExW(&info), c.opened) << cadhost::ToUtf8(c.file);
        if (!c.opened) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        }
        // Stops the test on an empty list, since back() on one is undefined.
        ASSERT_FALSE(cadhost::ShownBoxes().empty());
        EXPECT_EQ(cadhost::ShownBoxes().back().kind, c.kind);
        EXPECT_EQ(cadhost::ShownBoxes().back().text, c.file);
    }
    EXPECT_EQ(cadhost::PendingInput(), 1u);
    SHELLEXECUTEINFOW bad{};
    // Eight bytes short, so the call fails with an error other than the file-not-found of a
    // refused address.
    bad.cbSize = sizeof bad - 8;
    bad.lpFile = L"https://velmora.example/";
    EXPECT_FALSE(ShellExecuteExW(&bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(BoxTest, HelpOpensAWindowForAnExistingFile)
{
    // The part before the double colon names the file that has to exist, and the rest is the page
    // inside it. The record keeps the whole string.
    const std::wstring topic = VLMR_FIXTURES_DIR_W L"/test_data.bin::/index.htm";
    HWND help = HtmlHelpW(cadhost::HostMainWindow(), topic.c_str(), HH_DISPLAY_TOPIC, 0);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(IsWindow(help));
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(help, &rect));
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_EQ(rect.bottom - rect.top, 600);
    ASSERT_EQ(cadhost::ShownBoxes().size(), 1u);
    EXPECT_EQ(cadhost::ShownBoxes()[0].kind, L"HtmlHelp");
    EXPECT_EQ(cadhost::ShownBoxes()[0].text, topic);
    EXPECT_EQ(HtmlHelpW(nullptr, VLMR_FIXTURES_DIR_W L"/missing.chm", HH_DISPLAY_TOPIC, 0), nullptr);
    EXPECT_EQ(HtmlHelpW(nullptr, nullptr, HH_CLOSE_ALL, 0), nullptr);
    // Neither the missing file nor HH_CLOSE_ALL adds a record, so the count stays at the one
    // window opened above.
    EXPECT_EQ(cadhost::ShownBoxes().size(), 1u);
}

TEST_F(BoxTest, DesktopAndWindowPlacement)
{
    cadhost::SetDesktopSize(1280, 1024);
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 1280);
    EXPECT_EQ(rect.bottom, 1024);

    HWND window = cadhost::CreateWindowRecord(L"Test", L"placed", nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    ASSERT_TRUE(SetWindowPos(window, nullptr, 10, 20, 300, 200, SWP_NOZORDER | SWP_SHOWWINDOW));
    // SWP_NOSIZE makes the zero sizes count for nothing: the window keeps 300 by 200, so its right
    // edge is 50 + 300 = 350 and its bottom edge 60 + 200 = 260.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 50, 60, 0, 0, SWP_NOSIZE));
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.top, 60);
    EXPECT_EQ(rect.right, 350);
    EXPECT_EQ(rect.bottom, 260);
    // SWP_NOMOVE is the reverse: the position (50, 60) stays and the new size puts both far edges
    // at 90, from 50 + 40 and 60 + 30.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_HIDEWINDOW));
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.right, 90);
    EXPECT_EQ(rect.bottom, 90);
    EXPECT_FALSE(IsWindowVisible(window));

    // The address of a local variable gives a handle that is not null but belongs to no window, so
    // the calls must look it up and not just test for null.
    int notAWindow = 0;
    EXPECT_FALSE(GetWindowRect(reinterpret_cast<HWND>(&notAWindow), &rect));
    EXPECT_FALSE(SetWindowPos(reinterpret_cast<HWND>(&notAWindow), nullptr, 0, 0, 1, 1, 0));
    // The window is real here; the missing output rectangle alone makes the call fail.
    EXPECT_FALSE(GetWindowRect(window, nullptr));
}

}  // namespace
