// The standard controls and subclassing them.
#include "window_fixture.h"

namespace {

// Controls share one parent per test, made on first use by Control unless the test has set
// m_parent itself. The parent's window procedure records its messages, and Commands filters the
// WM_COMMAND notifications out of that record in order of arrival.
class ControlTest : public WindowTest {
protected:
    HWND Control(const wchar_t* cls, DWORD style, UINT id, const wchar_t* text = L"")
    {
        if (!m_parent)
            m_parent = Make();
        // For a child window the menu argument carries the control id, which is what
        // IsDlgButtonChecked looks up and WM_COMMAND reports.
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 14, m_parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }
    // The WM_COMMAND notifications the parent got: (id, code).
    std::vector<std::pair<int, int>> Commands() const
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& r : Records())
            if (r.window == m_parent && r.message == WM_COMMAND)
                out.emplace_back(LOWORD(r.wParam), HIWORD(r.wParam));
        return out;
    }
    HWND m_parent = nullptr;
};

TEST_F(ControlTest, ButtonsClickNotifyAndCheck)
{
    HWND push = Control(WC_BUTTONW, BS_PUSHBUTTON, 10, L"Go");
    HWND autoBox = Control(WC_BUTTONW, BS_AUTOCHECKBOX, 11);
    HWND plainBox = Control(WC_BUTTONW, BS_CHECKBOX, 12);
    SendMessageW(push, BM_CLICK, 0, 0);
    SendMessageW(autoBox, BM_CLICK, 0, 0);
    SendMessageW(plainBox, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(autoBox, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(plainBox, BM_GETCHECK, 0, 0), BST_UNCHECKED);  // its owner checks it
    SendMessageW(plainBox, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(IsDlgButtonChecked(m_parent, 12), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(SendMessageW(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    const std::vector<std::pair<int, int>> expected = {{10, BN_CLICKED}, {11, BN_CLICKED}, {12, BN_CLICKED}};
    EXPECT_EQ(Commands(), expected);
    // A disabled button does not click.
    EnableWindow(push, FALSE);
    // The count stays at three and the focus stays where the last successful click put it, on
    // plainBox.
    SendMessageW(push, BM_CLICK, 0, 0);
    EXPECT_EQ(Commands().size(), 3u);
    EXPECT_EQ(GetFocus(), plainBox);  // clicking takes the focus
}

// Groups as a dialog template makes them: a control with WS_GROUP starts a
// group that runs up to the next one; check boxes inside a group are left alone.
TEST_F(ControlTest, AutoRadioButtonUnchecksTheOtherRadiosOfItsGroupOnly)
{
    HWND caption = Control(WC_STATICW, WS_GROUP, 50);
    HWND first = Control(WC_BUTTONW, BS_AUTORADIOBUTTON, 51);
    HWND second = Control(WC_BUTTONW, BS_AUTORADIOBUTTON, 52);
    HWND box = Control(WC_BUTTONW, BS_AUTOCHECKBOX, 53);
    HWND plain = Control(WC_BUTTONW, BS_RADIOBUTTON, 54);
    HWND next = Control(WC_BUTTONW, BS_AUTORADIOBUTTON | WS_GROUP, 55);
    HWND nextSecond = Control(WC_BUTTONW, BS_AUTORADIOBUTTON, 56);
    (void)caption;
    // BM_SETCHECK touches just the button it is sent to, so all six start checked, even several
    // radios of one group.
    for (HWND w : {first, second, box, plain, next, nextSecond})
        SendMessageW(w, BM_SETCHECK, BST_CHECKED, 0);
    struct Step {
        HWND clicked;
        std::vector<int> checked;  // 51, 52, 53, 54, 55, 56
    };
    // The first group is 50 to 54 and the second 55 to 56. Clicking 51 with everything checked
    // clears 52 and 54, keeps the check box 53 and leaves 55 and 56 to their own group's clicks.
    // Each step goes on from the state the one before it left.
    const Step steps[] = {
        {first, {1, 0, 1, 0, 1, 1}},   // the plain radio of the group is unchecked too
        {second, {0, 1, 1, 0, 1, 1}},  // a click, not BM_SETCHECK, moves the check
        {nextSecond, {0, 1, 1, 0, 0, 1}},
        {next, {0, 1, 1, 0, 1, 0}},
    };
    for (const Step& step : steps) {
        SendMessageW(step.clicked, BM_CLICK, 0, 0);
        std::vector<int> checked;
        for (UINT id = 51; id <= 56; ++id)
            checked.push_back(static_cast<int>(IsDlgButtonChecked(m_parent, static_cast<int>(id))));
        EXPECT_EQ(checked, step.checked) << GetDlgCtrlID(step.clicked);
    }
    // The mouse goes the same way.
    SendMessageW(first, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // The button acts on the release, so down and up are both sent; 52 held the check after the
    // steps above and loses it to 51.
    SendMessageW(first, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(m_parent, 52), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(m_parent, 51), static_cast<UINT>(BST_CHECKED));
}

TEST_F(ControlTest, EditTakesTypingWithinItsLimitAndNumbersOnlyWhenAsked)
{
    struct Case {
        DWORD style;
        UINT limit;
        const wchar_t* typed;
        const wchar_t* result;
    };
    const Case cases[] = {
        {0, 0, L"ab 1", L"ab 1"},
        {ES_NUMBER, 0, L"1a2.3", L"123"},
        {0, 3, L"abcdef", L"abc"},
        {ES_UPPERCASE, 0, L"abC", L"ABC"},
        {ES_READONLY, 0, L"abc", L"old"},
        {0, 0, L"ab\bc", L"ac"},
    };
    UINT id = 20;
    for (const Case& c : cases) {
        HWND edit = Control(WC_EDITW, c.style, ++id, L"old");
        // A limit of 0 in the table means that the default limit is left in place.
        if (c.limit)
            SendMessageW(edit, EM_SETLIMITTEXT, c.limit, 0);
        // Selecting the whole text makes the first accepted character replace "old"; the read-only
        // field refuses typing and so keeps it.
        SendMessageW(edit, EM_SETSEL, 0, -1);
        for (const wchar_t* p = c.typed; *p; ++p)
            SendMessageW(edit, WM_CHAR, *p, 0);
        wchar_t buffer[32];
        GetWindowTextW(edit, buffer, 32);
        EXPECT_STREQ(buffer, c.result) << c.typed;
    }
    // Each accepted key is one change; setting the text is one more.
    HWND edit = Control(WC_EDITW, ES_NUMBER, 40);
    // Here 1 and 2 are accepted and x is refused, which makes two changes, and SetWindowTextW adds
    // the third.
    for (wchar_t ch : std::wstring(L"1x2"))
        SendMessageW(edit, WM_CHAR, ch, 0);
    SetWindowTextW(edit, L"77");
    size_t changes = 0;
    for (const auto& [cid, code] : Commands())
        changes += cid == 40 && code == EN_CHANGE;
    EXPECT_EQ(changes, 3u);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(ControlTest, PaintingAsksTheParentForColoursAndKeepsTheBrush)
{
    HBRUSH given = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x5550));
    m_parent = Make();
    WNDPROC colours = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        // The answer encodes the message: WM_CTLCOLOREDIT gives 0x5550, WM_CTLCOLORBTN, two
        // higher, 0x5552 and WM_CTLCOLORSTATIC, five higher, 0x5555. The values are mere marks to
        // compare, so a control that kept the brush of another question is noticed.
        if (m >= WM_CTLCOLOREDIT && m <= WM_CTLCOLORSTATIC)
            return 0x5550 + (m - WM_CTLCOLOREDIT);
        return RecordingProc(w, m, wp, lp);
    };
    // The procedure is replaced before any control exists, so no early colour request goes to the
    // recording procedure alone.
    SetWindowLongPtrW(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(colours));
    ShowWindow(m_parent, SW_SHOW);
    struct Case {
        const wchar_t* cls;
        DWORD style;
        UINT message;
    };
    const Case cases[] = {
        {WC_STATICW, SS_LEFT, WM_CTLCOLORSTATIC},       {WC_BUTTONW, BS_PUSHBUTTON, WM_CTLCOLORBTN},
        {WC_BUTTONW, BS_AUTOCHECKBOX, WM_CTLCOLORSTATIC}, {WC_EDITW, 0, WM_CTLCOLOREDIT},
        {WC_EDITW, ES_READONLY, WM_CTLCOLORSTATIC},
    };
    std::vector<HWND> controls;
    for (const Case& c : cases)
        controls.push_back(Control(c.cls, c.style, 1));
    // Pumping delivers the paint messages during which a control asks its parent and stores the
    // brush read below.
    Pump();
    for (size_t i = 0; i < controls.size(); ++i) {
        UINT message = 0;
        HBRUSH brush = cadhost::ControlBrushForTest(controls[i], &message);
        EXPECT_EQ(message, cases[i].message) << i;
        EXPECT_EQ(brush, reinterpret_cast<HBRUSH>(reinterpret_cast<uintptr_t>(given) + (message - WM_CTLCOLOREDIT)));
    }
}

TEST_F(ControlTest, OwnerDrawnButtonAsksItsParentToDrawIt)
{
    // Static because a lambda converted to a WNDPROC cannot capture; it is reset separately
    // because a static is initialised just once per process.
    static DRAWITEMSTRUCT drawn;
    drawn = DRAWITEMSTRUCT{};
    m_parent = Make();
    WNDPROC drawing = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_DRAWITEM)
            drawn = *reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        return RecordingProc(w, m, wp, lp);
    };
    SetWindowLongPtrW(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(drawing));
    ShowWindow(m_parent, SW_SHOW);
    HWND button = Control(WC_BUTTONW, BS_OWNERDRAW, 60);
    Pump();
    EXPECT_EQ(drawn.CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(drawn.CtlID, 60u);
    EXPECT_EQ(drawn.hwndItem, button);
    EXPECT_TRUE(drawn.hDC);
    EXPECT_EQ(drawn.rcItem.right, 50);
    EXPECT_EQ(cadhost::ControlBrushForTest(button), nullptr);  // it asked for no colours
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(Commands().back(), std::make_pair(60, static_cast<int>(BN_CLICKED)));
}

// SwallowingProc is a plain function with no room for context, so the procedure it replaces and
// its hit count live in globals.
WNDPROC g_oldButtonProc = nullptr;
int g_subclassSaw = 0;

LRESULT CALLBACK SwallowingProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_LBUTTONUP) {
        ++g_subclassSaw;
        return 0;  // the click never reaches the button
    }
    // CallWindowProcW is used rather than a direct call, as the value returned by
    // SetWindowLongPtrW may be a handle and not a plain function address.
    return CallWindowProcW(g_oldButtonProc, w, m, wp, lp);
}

TEST_F(ControlTest, SubclassedControlSeesItsMessagesFirst)
{
    HWND box = Control(WC_BUTTONW, BS_AUTOCHECKBOX, 50);
    g_subclassSaw = 0;
    const LONG_PTR old = SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SwallowingProc));
    g_oldButtonProc = reinterpret_cast<WNDPROC>(old);
    ASSERT_TRUE(g_oldButtonProc);
    // BM_CLICK goes through the button's own procedure and from there sends the mouse messages to
    // the window, where the subclass sees them first. Without the release there is no check and no
    // WM_COMMAND.
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(g_subclassSaw, 1);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_TRUE(Commands().empty());
    SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_oldButtonProc));
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
}

}  // namespace
