// A loop of the thread's own that waits with the mouse captured, as a
// drop-down picker's does, is answered by the script like a modal dialog.
#include <string>
#include <vector>

#include "win/commctrl.h"
#include "window_fixture.h"

namespace {

struct CLoopEvent {
    UINT message;
    WPARAM wParam;
    int x;
    int y;
    bool operator==(const CLoopEvent& o) const
    {
        return message == o.message && wParam == o.wParam && x == o.x && y == o.y;
    }
};

class CaptureScriptTest : public WindowTest {
protected:
    // A popup 144 wide: a text entry at the top (0..20), two rows of two 18 x 18
    // cells (tooltip tools) from x 10 at y 20, and a text entry below (56..76).
    HWND MakePicker()
    {
        HWND popup = CreateWindowExW(0, kClass, L"", WS_POPUP, 100, 100, 144, 76, nullptr, nullptr, nullptr, nullptr);
        m_windows.push_back(popup);
        HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                   popup, nullptr, nullptr, nullptr);
        m_windows.push_back(tip);
        static wchar_t name[] = L"cell";
        for (int i = 0; i < 4; ++i) {
            TOOLINFOW ti{};
            ti.cbSize = sizeof ti;
            ti.hwnd = popup;
            ti.uId = 1;
            ti.rect = RECT{10 + (i % 2) * 18, 20 + (i / 2) * 18, 28 + (i % 2) * 18, 38 + (i / 2) * 18};
            ti.lpszText = name;
            SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        }
        return popup;
    }
    // The picker's loop: runs while the popup holds the capture; a button
    // release or Enter ends it when `endOnChoice`, Escape only when `endOnEscape`.
    static std::vector<CLoopEvent> RunLoop(HWND popup, bool endOnEscape)
    {
        std::vector<CLoopEvent> events;
        SetCapture(popup);
        MSG msg;
        while (GetCapture() == popup && GetMessageW(&msg, nullptr, 0, 0)) {
            const int x = static_cast<short>(LOWORD(msg.lParam)), y = static_cast<short>(HIWORD(msg.lParam));
            switch (msg.message) {
            case WM_KEYDOWN:
                events.push_back({msg.message, msg.wParam, 0, 0});
                if (msg.wParam == VK_RETURN || (msg.wParam == VK_ESCAPE && endOnEscape))
                    ReleaseCapture();
                break;
            case WM_MOUSEMOVE:
                events.push_back({msg.message, 0, x, y});
                break;
            case WM_LBUTTONUP:
                events.push_back({msg.message, 0, x, y});
                ReleaseCapture();
                break;
            default:
                DispatchMessageW(&msg);
            }
        }
        return events;
    }
};

TEST_F(CaptureScriptTest, KeysAndPicksGoToTheCapturedLoopAsTheUserWouldMakeThem)
{
    struct Case {
        std::vector<std::wstring> lines;
        std::vector<CLoopEvent> events;
        size_t linesLeft;
    };
    const Case cases[] = {
        // Keys, then a pick of cell 3: the mouse moves there and the button goes up.
        {{L"@key RIGHT", L"@key down", L"@pick 3"},
         {{WM_KEYDOWN, VK_RIGHT, 0, 0}, {WM_KEYDOWN, VK_DOWN, 0, 0}, {WM_MOUSEMOVE, 0, 37, 47}, {WM_LBUTTONUP, 0, 37, 47}},
         0},
        // The text entries lie above and below the cells.
        {{L"@pick AUTO"}, {{WM_MOUSEMOVE, 0, 72, 10}, {WM_LBUTTONUP, 0, 72, 10}}, 0},
        {{L"@pick MORE"}, {{WM_MOUSEMOVE, 0, 72, 66}, {WM_LBUTTONUP, 0, 72, 66}}, 0},
        {{L"@pick OUTSIDE"}, {{WM_MOUSEMOVE, 0, -10, -10}, {WM_LBUTTONUP, 0, -10, -10}}, 0},
        // Space, Home and End are keys too; Enter ends this loop.
        {{L"@key SPACE", L"@key HOME", L"@key END", L"@key ENTER"},
         {{WM_KEYDOWN, VK_SPACE, 0, 0}, {WM_KEYDOWN, VK_HOME, 0, 0}, {WM_KEYDOWN, VK_END, 0, 0},
          {WM_KEYDOWN, VK_RETURN, 0, 0}},
         0},
        // A line that is not for the loop stays for whoever asks next: Escape ends the loop.
        {{L"@click 1022"}, {{WM_KEYDOWN, VK_ESCAPE, 0, 0}}, 1},
        // No line left: Escape.
        {{}, {{WM_KEYDOWN, VK_ESCAPE, 0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.empty() ? std::string("no line") : std::string(c.lines.front().begin(), c.lines.front().end()));
        cadhost::ClearInput();
        cadhost::PushInputLines(c.lines);
        HWND popup = MakePicker();
        EXPECT_EQ(RunLoop(popup, true), c.events);
        size_t left = 0;
        std::wstring line;
        while (cadhost::PopInput(line))
            ++left;
        EXPECT_EQ(left, c.linesLeft);
    }
}

TEST_F(CaptureScriptTest, ALoopThatIgnoresEscapeLosesTheCapture)
{
    HWND popup = MakePicker();
    const std::vector<CLoopEvent> events = RunLoop(popup, false);
    const std::vector<CLoopEvent> expected = {{WM_KEYDOWN, VK_ESCAPE, 0, 0}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
