// The tooltip control keeps its tools; it is created as the colour picker does it.
#include <string>

#include "win/commctrl.h"
#include "window_fixture.h"

namespace {

// Tips made here join m_windows, so the base TearDown destroys them unless they went earlier with
// their owner.
class ToolTipsTest : public WindowTest {
protected:
    // Gives null when creation fails, and then stores nothing for TearDown. The caller checks the
    // result before sending to it.
    HWND MakeToolTip(HWND owner)
    {
        HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                   owner, nullptr, nullptr, nullptr);
        if (tip)
            m_windows.push_back(tip);
        return tip;
    }
    // Stores the text pointer as it is, so the buffer must live until the message has been sent. A
    // smaller size plays a caller that knows only an older, shorter structure.
    static TOOLINFOW Info(HWND window, UINT_PTR id, RECT rect, LPWSTR text, UINT size = sizeof(TOOLINFOW))
    {
        TOOLINFOW ti{};
        ti.cbSize = size;
        ti.hwnd = window;
        ti.uId = id;
        ti.rect = rect;
        ti.lpszText = text;
        return ti;
    }
};

TEST_F(ToolTipsTest, KeepsEveryToolOfOneWindowAndId)
{
    HWND popup = Make();
    HWND tip = MakeToolTip(popup);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(GetWindow(tip, GW_OWNER), popup);
    wchar_t names[3][16] = {L"Black", L"Brown", L"Dark Teal"};
    for (int i = 0; i < 3; ++i) {
        // All three tools share window and id and differ in rectangle and text. With i = 1 the
        // rectangle runs from 18 to 36, which is checked below.
        TOOLINFOW ti = Info(popup, 1, RECT{i * 18, 0, i * 18 + 18, 18}, names[i]);
        EXPECT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
    }
    names[0][0] = L'X';  // the control keeps copies
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 3);
    // Reads the list back in the order of adding, so index 0 is Black. It would read "Xlack" if
    // the control had kept the pointer into names.
    auto tools = cadhost::ToolTipToolsForTest(tip);
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[0].text, L"Black");
    EXPECT_EQ(tools[2].text, L"Dark Teal");
    EXPECT_EQ(tools[1].rect.left, 18);
    EXPECT_EQ(tools[1].rect.right, 36);
    EXPECT_EQ(tools[2].window, popup);

    // Deleting takes the first tool of that window and id.
    TOOLINFOW del = Info(popup, 1, RECT{}, nullptr);
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&del));
    tools = cadhost::ToolTipToolsForTest(tip);
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0].text, L"Brown");
    // No tool was added with id 2, so this deletion must leave the count at 2.
    TOOLINFOW other = Info(popup, 2, RECT{}, nullptr);
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);

    DestroyWindow(popup);  // owned windows go with their owner
    EXPECT_FALSE(IsWindow(tip));
    // The handle is dead by now; asking for its tools must give an empty list.
    EXPECT_TRUE(cadhost::ToolTipToolsForTest(tip).empty());
}

TEST_F(ToolTipsTest, ToolTexts)
{
    HWND tip = MakeToolTip(Make());
    ASSERT_NE(tip, nullptr);
    // Each row gives the text and structure size to send, then whether the tool is added and how
    // its text is classified. The last row is one byte short of the smallest accepted size.
    const struct {
        const char* name;
        LPWSTR text;
        UINT size;
        bool added;
        bool callback;
        UINT resource;
    } cases[] = {
        {"callback", LPSTR_TEXTCALLBACKW, sizeof(TOOLINFOW), true, true, 0},
        {"resource id", MAKEINTRESOURCEW(140), sizeof(TOOLINFOW), true, false, 140},
        {"no text", nullptr, sizeof(TOOLINFOW), true, false, 0},
        {"older structure", nullptr, TTTOOLINFOW_V2_SIZE, true, false, 0},
        {"oldest structure", nullptr, TTTOOLINFOW_V1_SIZE, true, false, 0},
        {"too small", nullptr, TTTOOLINFOW_V1_SIZE - 1, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One tip serves all the rows and its tools pile up, so each row is measured against the
        // count just before it.
        const size_t before = cadhost::ToolTipToolsForTest(tip).size();
        TOOLINFOW ti = Info(tip, 7, RECT{0, 0, 1, 1}, c.text, c.size);
        EXPECT_EQ(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)) != 0, c.added);
        auto tools = cadhost::ToolTipToolsForTest(tip);
        ASSERT_EQ(tools.size(), before + (c.added ? 1 : 0));
        if (!c.added)
            continue;
        // A new tool goes to the end of the list, so back() is the one this row added.
        EXPECT_EQ(tools.back().callback, c.callback);
        EXPECT_EQ(tools.back().resourceId, c.resource);
        // A callback or a resource id is a marker and not a string pointer, so it must not be read
        // as text.
        EXPECT_TRUE(tools.back().text.empty());
    }
    // A null structure pointer is refused.
    EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, 0));
    if (sizeof(void*) == 8) {  // the sizes callers pass as literals
        // With 8-byte pointers the fields take 4+4+8+8+16+8+8+8+8 = 72 bytes; without the last
        // pointer that is 64.
        EXPECT_EQ(sizeof(TOOLINFOW), 72u);
        EXPECT_EQ(TTTOOLINFOW_V2_SIZE, 64u);
    }
}

TEST_F(ToolTipsTest, ActivationAndRelay)
{
    HWND tip = MakeToolTip(Make());
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(cadhost::ToolTipActiveForTest(tip));
    SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
    EXPECT_FALSE(cadhost::ToolTipActiveForTest(tip));
    SendMessageW(tip, TTM_ACTIVATE, TRUE, 0);
    EXPECT_TRUE(cadhost::ToolTipActiveForTest(tip));
    MSG msg{tip, WM_MOUSEMOVE, 0, 0, 0, POINT{0, 0}};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    // The same message is relayed twice to show that the counter counts calls and does not merge
    // equal ones.
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    EXPECT_EQ(cadhost::ToolTipRelayedForTest(tip), 2);
    // A window that is not a tooltip has no counter and reports 0.
    EXPECT_EQ(cadhost::ToolTipRelayedForTest(Make()), 0);
}

}  // namespace
