// Dialogs from templates: controls and units, the script's lines, EndDialog
// codes, the keyboard, WM_CLOSE, timers in the modal loop, modeless dialogs.
#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include "window_fixture.h"

namespace {

constexpr int kSettings = 100, kPlain = 101;

// The procedure of the dialog under test runs what the test put here.
struct CDialogScript {
    // Runs during WM_INITDIALOG, unless other has already claimed that message.
    std::function<void(HWND)> init;
    // Called first for a message; true ends the handling and the last argument, FALSE unless it
    // was set, becomes the procedure's answer. False lets the default handling go on.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, INT_PTR&)> other;
    // When false, button clicks fall through unhandled, which lets a test see what happens to a
    // dialog that ignores OK, Cancel and Escape.
    bool endOnPushButtons = true;
    std::vector<UINT> seen;
};
// Read without a null check by TestDialogProc, so a dialog may get messages only between
// DialogTest's SetUp and TearDown.
CDialogScript* g_script = nullptr;

INT_PTR CALLBACK TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CDialogScript& s = *g_script;
    s.seen.push_back(message);
    INT_PTR result = FALSE;
    if (s.other && s.other(dialog, message, wParam, lParam, result))
        return result;
    if (message == WM_INITDIALOG) {
        if (s.init)
            s.init(dialog);
        // TRUE lets the dialog manager put the focus on its default control.
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && s.endOnPushButtons) {
        const int id = LOWORD(wParam);
        if (id == IDOK || id == IDCANCEL || id == 1022)
            EndDialog(dialog, id);
        return TRUE;
    }
    return FALSE;
}

class DialogTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(TestDialogs());
        g_script = &m_script;
    }
    void TearDown() override
    {
        g_script = nullptr;
        WindowTest::TearDown();
    }
    INT_PTR Run(int id, HWND parent = nullptr, LPARAM init = 0)
    {
        return DialogBoxParamW(TestDialogs(), MAKEINTRESOURCEW(id), parent, TestDialogProc, init);
    }
    static std::wstring Text(HWND window)
    {
        wchar_t buffer[64];
        GetWindowTextW(window, buffer, 64);
        return buffer;
    }
    CDialogScript m_script;
};

TEST_F(DialogTest, TemplateMakesTheControlsInDialogUnitsOfItsFont)
{
    // The checks run while the dialog exists, as its windows are gone once Run returns. A failed
    // ASSERT leaves just this lambda, not the test.
    m_script.init = [](HWND dialog) {
        EXPECT_EQ(Text(dialog), L"Test settings");
        const std::pair<int, const wchar_t*> controls[] = {
            {1091, L"Static"}, {1090, L"Static"}, {1200, L"Edit"}, {1201, L"Edit"},
            {1300, L"Button"}, {1, L"Button"},    {2, L"Button"},  {1022, L"Button"},
        };
        for (const auto& [id, cls] : controls) {
            HWND c = GetDlgItem(dialog, id);
            ASSERT_TRUE(c) << id;
            wchar_t name[16];
            GetClassNameW(c, name, 16);
            EXPECT_STREQ(name, cls);
        }
        EXPECT_EQ(Text(GetDlgItem(dialog, 1201)), L"name \"quoted\"");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1090)));
        EXPECT_TRUE(GetWindowLongPtrW(GetDlgItem(dialog, 1091), GWL_STYLE) & SS_CENTERIMAGE);
        // MS Shell Dlg at 10 points: a real font of 13 pixels at 96 dpi, whose
        // cell height is the vertical base unit and whose average letter
        // width is the horizontal one.
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        ASSERT_TRUE(font);
        LOGFONTW record{};
        ASSERT_EQ(GetObjectW(font, sizeof record, &record), int(sizeof record));
        // 10 points at 96 dpi are 10 * 96 / 72 = 13.3, so 13; the minus sign asks for character
        // height rather than cell height.
        EXPECT_EQ(record.lfHeight, -13);
        EXPECT_STREQ(record.lfFaceName, L"MS Shell Dlg");
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        SIZE letters{};
        ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
        ASSERT_TRUE(GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters));
        // A bold font derived from it, as dialogs make for captions, is a real
        // font too: the same text measures wider in it.
        LOGFONTW boldRecord = record;
        boldRecord.lfWeight += FW_BOLD;
        HFONT bold = CreateFontIndirectW(&boldRecord);
        SIZE plainText{}, boldText{};
        GetTextExtentPoint32W(dc, L"Data preparation", 16, &plainText);
        SelectObject(dc, bold);
        GetTextExtentPoint32W(dc, L"Data preparation", 16, &boldText);
        EXPECT_GT(boldText.cx, plainText.cx);
        SelectObject(dc, old);
        DeleteObject(bold);
        DeleteDC(dc);
        // Dialog units are a quarter of the base width and an eighth of the base height, so 4 by 8
        // units map back to the base units themselves.
        RECT base{0, 0, 4, 8};
        ASSERT_TRUE(MapDialogRect(dialog, &base));
        EXPECT_EQ(base.bottom, metrics.tmHeight);
        // The average over 52 letters, rounded to nearest: a total of 340 gives 340 / 26 = 13,
        // then (13 + 1) / 2 = 7, where 340 / 52 is about 6.5.
        EXPECT_EQ(base.right, (letters.cx / 26 + 1) / 2);
        HWND title = GetDlgItem(dialog, 1091);
        RECT r;
        GetWindowRect(title, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        RECT units{6, 5, 104, 14};
        ASSERT_TRUE(MapDialogRect(dialog, &units));
        EXPECT_EQ(r.left, units.left);
        EXPECT_EQ(r.top, units.top);
        EXPECT_EQ(r.right, units.right);
        EXPECT_EQ(r.bottom, units.bottom);
        GetClientRect(dialog, &r);
        RECT size{0, 0, 178, 60};
        ASSERT_TRUE(MapDialogRect(dialog, &size));
        EXPECT_EQ(r.right, size.right);
        EXPECT_EQ(r.bottom, size.bottom);
        EXPECT_EQ(font, reinterpret_cast<HFONT>(SendMessageW(title, WM_GETFONT, 0, 0)));
        EndDialog(dialog, 77);
    };
    EXPECT_EQ(Run(kSettings), 77);
    EXPECT_NE(cadhost::TranscriptText().find(L"[Dialog] Test settings: #100 | Static <77>"), std::wstring::npos);
    const auto boxes = cadhost::ShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].result, 77);
}

TEST_F(DialogTest, ScriptLinesTypeCheckAndClickAsTheUserWould)
{
    int changes = 0, applies = 0;
    std::wstring typed;
    UINT checked = 0;
    m_script.other = [&](HWND dialog, UINT m, WPARAM wp, LPARAM, INT_PTR&) {
        if (m == WM_COMMAND && LOWORD(wp) == 1200 && HIWORD(wp) == EN_CHANGE)
            ++changes;
        if (m == WM_COMMAND && LOWORD(wp) == 1022)
            ++applies;
        if (m == WM_COMMAND && LOWORD(wp) == IDOK) {
            typed = Text(GetDlgItem(dialog, 1200));
            checked = IsDlgButtonChecked(dialog, 1300);
        }
        // For Apply this returns true with the answer still FALSE, so TestDialogProc never gets to
        // EndDialog with 1022. OK returns false and goes on to end the dialog, after its fields
        // were read.
        return m == WM_COMMAND && LOWORD(wp) == 1022;  // Apply does not end the dialog
    };
    // The repeated @check must leave the box checked rather than toggle it back, and the line for
    // 999 must be used up without stopping the script, as "after" is expected to be the next line.
    cadhost::PushInputLines({L"@text 1200 12a3", L"@check 1300 1", L"@check 1300 1", L"@click 1022", L"@click 999",
                             L"@click 1", L"after"});
    EXPECT_EQ(Run(kSettings), IDOK);
    EXPECT_EQ(typed, L"123");
    EXPECT_EQ(changes, 3);  // the refused letter changed nothing
    EXPECT_EQ(checked, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(applies, 1);
    std::wstring next;
    ASSERT_TRUE(cadhost::PopInput(next));
    EXPECT_EQ(next, L"after");
}

TEST_F(DialogTest, EscapeEnterAndTabGoWhereTheKeyboardSends)
{
    struct Case {
        std::vector<std::wstring> lines;
        INT_PTR code;
    };
    // Four tabs from 1200 pass 1201, 1300 and 1 to reach 2, the Cancel button. Enter then presses
    // the focused button, not the default one.
    const Case cases[] = {
        {{L"@key ESC"}, IDCANCEL},
        {{L"@key ENTER"}, IDOK},                                       // the default push button
        {{L"@text 1201 x", L"@key RETURN"}, IDOK},                      // an edit field passes Enter on
        {{L"@key TAB", L"@key TAB", L"@key TAB", L"@key TAB", L"@key ENTER"}, IDCANCEL},  // Enter on the focused button
        {{L"@click 1022"}, 1022},
    };
    for (const Case& c : cases) {
        cadhost::ClearInput();
        cadhost::PushInputLines(c.lines);
        EXPECT_EQ(Run(kSettings), c.code) << c.lines.back();
    }
    cadhost::PushInput(L"@key ENTER");
    EXPECT_EQ(Run(kPlain), IDOK);  // no default button: IDOK
}

TEST_F(DialogTest, InitDialogAnsweringFalseKeepsTheFocusItSet)
{
    m_script.other = [](HWND dialog, UINT m, WPARAM, LPARAM, INT_PTR& result) {
        if (m != WM_INITDIALOG)
            return false;
        SetFocus(GetDlgItem(dialog, 1022));
        // FALSE tells the dialog manager to leave the focus alone; returning true keeps
        // TestDialogProc from answering TRUE instead.
        result = FALSE;
        return true;
    };
    cadhost::PushInput(L"@key ENTER");
    EXPECT_EQ(Run(kSettings), 1022);  // Enter pressed the focused button, not the default one
}

TEST_F(DialogTest, CloseInADialogBecomesCancel)
{
    // Posted, so it is handled once the modal loop runs and not while the dialog is still being
    // set up.
    m_script.init = [](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); };
    EXPECT_EQ(Run(kSettings), IDCANCEL);
    const auto& seen = m_script.seen;
    auto close = std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_CLOSE));
    ASSERT_NE(close, seen.end());
    // The search starts at WM_CLOSE, so a WM_COMMAND seen earlier does not count.
    EXPECT_NE(std::find(close, seen.end(), static_cast<UINT>(WM_COMMAND)), seen.end());
}

TEST_F(DialogTest, UnansweredDialogEndsWithCancelEvenWhenItIgnoresEscape)
{
    // TestDialogProc now ignores the IDCANCEL that Escape causes, so the result has to come from
    // the host ending the dialog itself.
    m_script.endOnPushButtons = false;
    cadhost::PushInput(L"@box YES");  // for a box, not for the dialog
    EXPECT_EQ(Run(kSettings), IDCANCEL);
    std::wstring next;
    ASSERT_TRUE(cadhost::PeekInput(next));
    EXPECT_EQ(next, L"@box YES");
}

TEST_F(DialogTest, TimersTickOnceBetweenScriptLines)
{
    std::vector<UINT> states;
    m_script.init = [](HWND dialog) { SetTimer(dialog, 1, 50, nullptr); };
    m_script.other = [&](HWND dialog, UINT m, WPARAM wp, LPARAM, INT_PTR&) {
        if (m == WM_TIMER && wp == 1)
            states.push_back(IsDlgButtonChecked(dialog, 1300));
        return m == WM_TIMER;
    };
    cadhost::PushInputLines({L"@check 1300 1", L"@check 1300 0", L"@key ESC"});
    EXPECT_EQ(Run(kSettings), IDCANCEL);
    // One tick comes before the first line (unchecked), one after it (checked) and one after the
    // second (unchecked); Escape then ends the dialog. Exactly three ticks are allowed, however
    // long the lines take compared with the 50 ms interval.
    const std::vector<UINT> expected = {0, 1, 0};
    EXPECT_EQ(states, expected);
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerWhileItRuns)
{
    HWND owner = Make();
    HWND child = Make(owner, 5);
    // Starts as true so that the test fails if the hook never runs. The state is read inside the
    // hook because the owner is enabled again before Run returns.
    bool ownerEnabled = true;
    HWND dialogOwner = nullptr;
    m_script.init = [&](HWND dialog) {
        ownerEnabled = IsWindowEnabled(owner);
        dialogOwner = GetWindow(dialog, GW_OWNER);
    };
    EXPECT_EQ(Run(kSettings, child), IDCANCEL);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_EQ(dialogOwner, owner);  // the top-level window of the parent given
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);  // activation goes back to the owner
}

TEST_F(DialogTest, ResultsOfTheDialogProcedureReachTheSender)
{
    const HBRUSH brush = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x7770));
    LRESULT answered = 0, colour = 0, initParam = 0;
    m_script.other = [&](HWND dialog, UINT m, WPARAM, LPARAM lp, INT_PTR& result) {
        if (m == WM_INITDIALOG)
            initParam = lp;
        if (m == WM_USER + 5) {
            // A dialog procedure normally returns just handled or not; the sender's answer of 99
            // goes through DWLP_MSGRESULT and is used because TRUE is returned. Colour messages
            // are among the exceptions where the return value itself is the answer.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 99);
            result = TRUE;
            return true;
        }
        if (m == WM_CTLCOLORSTATIC) {
            result = reinterpret_cast<INT_PTR>(brush);  // answered directly, not through DWLP_MSGRESULT
            return true;
        }
        // False also for WM_INITDIALOG, otherwise init, which sends both messages, would not run.
        return false;
    };
    m_script.init = [&](HWND dialog) {
        answered = SendMessageW(dialog, WM_USER + 5, 0, 0);
        colour = SendMessageW(dialog, WM_CTLCOLORSTATIC, 0, 0);
    };
    Run(kSettings, nullptr, 1234);
    EXPECT_EQ(initParam, 1234);
    EXPECT_EQ(answered, 99);
    EXPECT_EQ(colour, reinterpret_cast<LRESULT>(brush));
}

TEST_F(DialogTest, ModelessDialogTakesTheKeyboardThroughIsDialogMessage)
{
    int cancels = 0;
    // Cancel is counted but not acted on; a modeless dialog is ended with DestroyWindow, not
    // EndDialog.
    m_script.endOnPushButtons = false;
    m_script.other = [&](HWND, UINT m, WPARAM wp, LPARAM, INT_PTR&) {
        cancels += m == WM_COMMAND && LOWORD(wp) == IDCANCEL;
        return false;
    };
    HWND dialog = CreateDialogParamW(TestDialogs(), MAKEINTRESOURCEW(kPlain), nullptr, TestDialogProc, 0);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(IsWindowVisible(dialog));  // its template does not ask to be shown
    RECT r;
    GetWindowRect(dialog, &r);
    // With that font a horizontal unit is 8 / 4 = 2 pixels and a vertical one 16 / 8 = 2, so these
    // are 10 and 8 units.
    EXPECT_EQ(r.left, 20);  // the system font: 8 x 16
    EXPECT_EQ(r.top, 16);
    // The key goes to a child, as real keys go to the focused control; IsDialogMessageW recognises
    // it and turns Escape into IDCANCEL.
    PostMessageW(GetDlgItem(dialog, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageW(dialog, &msg))
            DispatchMessageW(&msg);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(IsWindow(dialog));
    // Must happen before TearDown clears g_script, which TestDialogProc still needs for the
    // dialog's last messages.
    DestroyWindow(dialog);
    EXPECT_NE(cadhost::TranscriptText().find(L"[Dialog] Plain: #101 <0>"), std::wstring::npos);
}

TEST_F(DialogTest, MissingTemplatesAndBadParentsFail)
{
    SetLastError(0);
    // Failure has two codes: -1 when the template cannot be found or read, 0 when the parent is
    // not a window. Creating a modeless dialog reports failure with null.
    EXPECT_EQ(Run(555), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    HWND gone = Make();
    DestroyWindow(gone);
    EXPECT_EQ(Run(kSettings, gone), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    const WORD garbage[8] = {1, 0x1234, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, garbage, nullptr, TestDialogProc, 0), -1);
    EXPECT_EQ(CreateDialogParamW(TestDialogs(), MAKEINTRESOURCEW(555), nullptr, TestDialogProc, 0), nullptr);
    EXPECT_TRUE(cadhost::ShownBoxes().empty());
}

TEST_F(DialogTest, AnotherThreadEndsTheDialogWhileItsThreadWaitsForIt)
{
    std::atomic<HWND> window{nullptr};
    // The worker ends the dialog while the dialog's thread waits for the worker, as a
    // dialog does that joins its work on cancel.
    std::thread worker([&] {
        // The worker starts before the dialog exists and spins until init publishes its handle.
        while (!window.load())
            std::this_thread::yield();
        EndDialog(window, 5);
    });
    m_script.init = [&](HWND dialog) {
        window = dialog;
        // Joining here blocks the dialog's thread, so EndDialog must finish without that thread
        // handling a message, or both would wait forever.
        worker.join();
    };
    EXPECT_EQ(Run(kSettings), 5);
}

TEST_F(DialogTest, AWorkerThatFallsSilentForAWhileIsWaitedForNotAnsweredFor)
{
    // A worker starved of the processor for longer than the quiet time: while it
    // runs, the script's empty queue must not press Escape in the user's place.
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> reported{false};
    std::thread worker;
    m_script.init = [&](HWND dialog) {
        window = dialog;
        worker = std::thread([&] {
            PostMessageW(window, WM_USER, 0, 0);
            reported = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(900));
            PostMessageW(window, WM_USER + 1, 0, 0);
        });
        // Init returns once the first message is posted, so the worker is known to be running
        // before its silence begins.
        while (!reported)
            std::this_thread::yield();
    };
    m_script.other = [](HWND dialog, UINT message, WPARAM, LPARAM, INT_PTR& result) {
        if (message != WM_USER + 1)
            return false;
        EndDialog(dialog, 7);
        result = TRUE;
        return true;
    };
    EXPECT_EQ(Run(kSettings), 7);
    // The worker uses window and reported by reference, so it is joined before they go out of
    // scope.
    worker.join();
}

TEST(DialogText, ResourceCompilerRefusesWhatIsNoDialog)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("vlmr_dlgtext_" + std::to_string(getpid()));
    fs::create_directories(folder);
    // Each text breaks one rule. The control with 1 2 3 lacks its fourth number, and 70000 and
    // 99999 are beyond 65535, the largest 16-bit value.
    const char* const bad[] = {
        "CAPTION \"x\"\n",                                        // no size
        "SIZE 10 10\nSTYLE WS_CAPTION | NO_SUCH_STYLE\n",
        "SIZE 10 10\nCAPTION \"open\n",
        "SIZE 10 10\nCONTROL Button 1 \"OK\" 1 2 3\n",
        "SIZE 10 10\nCONTROL Button 70000 \"OK\" 1 2 3 4\n",
        "SIZE 10 10\nSTYLE WS_CHILD |\n",
        "SIZE 99999 10\n",
        "SIZE 10 10\nMENU 5\n",
    };
    for (const char* text : bad) {
        // The temporary streams are destroyed at the end of their statements, so both files are
        // flushed and closed before the compiler reads them.
        std::ofstream(folder / "list.rcl") << "DIALOG 1 d.dlg\n";
        std::ofstream(folder / "d.dlg") << text;
        const std::string command = std::string(VLMR_RESCOMP) + " " + (folder / "list.rcl").string() + " " +
                                    (folder / "out.res").string() + " 2>/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0) << text;
    }
    fs::remove_all(folder);
}

}  // namespace
