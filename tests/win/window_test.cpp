// Windows: creation and destruction, family, values, text, geometry, painting,
// focus and capture, and what a bad handle gets.
#include "window_fixture.h"

namespace {

TEST_F(WindowTest, CreationPassesTheCreateStructAndChildrenTakeTheirIds)
{
    struct Seen {
        std::wstring name;
        int x, cx;
        LPVOID param;
    };
    // Static, because a lambda used as a plain function pointer cannot capture locals.
    static Seen seen;
    static LRESULT (*const proc)(HWND, UINT, WPARAM, LPARAM) = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_CREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
            // The name is copied into a string, since the structure is only good while the message
            // is being handled.
            seen = Seen{cs->lpszName, cs->x, cs->cx, cs->lpCreateParams};
        }
        return DefWindowProcW(w, m, wp, lp);
    };
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = L"VlmrCreateStruct";
    RegisterClassExW(&wc);
    int param = 0;
    // The class was registered in mixed case and is asked for in lower case: class names are
    // matched without regard to case.
    HWND top =
        CreateWindowExW(0, L"vlmrcreatestruct", L"Top", WS_POPUP, 5, 6, 70, 80, nullptr, nullptr, nullptr, &param);
    ASSERT_TRUE(top);
    m_windows.push_back(top);
    EXPECT_EQ(seen.name, L"Top");
    EXPECT_EQ(seen.x, 5);
    EXPECT_EQ(seen.cx, 70);
    EXPECT_EQ(seen.param, &param);

    HWND child = Make(top, 1234);
    ASSERT_TRUE(child);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetDlgCtrlID(child), 1234);
    EXPECT_EQ(GetDlgItem(top, 1234), child);
    // An id that no child has gives null.
    EXPECT_EQ(GetDlgItem(top, 99), nullptr);
    EXPECT_TRUE(IsChild(top, child));
    EXPECT_EQ(GetWindow(top, GW_CHILD), child);
    const std::vector<UINT> first = MessagesOf(child);
    ASSERT_GE(first.size(), 2u);
    // WM_NCCREATE must come before WM_CREATE, with nothing ahead of them.
    EXPECT_EQ(first[0], static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(first[1], static_cast<UINT>(WM_CREATE));
    // A popup's parent is its owner's top-level window.
    HWND owned = Make(nullptr);
    HWND popup = CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 1, 1, child, nullptr, nullptr, nullptr);
    m_windows.push_back(popup);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
    EXPECT_NE(GetWindow(owned, GW_OWNER), top);
}

TEST_F(WindowTest, CreationRefusedByTheProcedureGivesNoWindow)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Answering -1 to WM_CREATE makes the system drop the half-made window, and the creating call
    // returns null.
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        return m == WM_CREATE ? -1 : DefWindowProcW(w, m, wp, lp);
    };
    wc.lpszClassName = L"VlmrRefuses";
    RegisterClassExW(&wc);
    auto create = [](const wchar_t* cls, DWORD style) {
        return CreateWindowExW(0, cls, L"", style, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    };
    EXPECT_EQ(create(L"VlmrRefuses", WS_POPUP), nullptr);
    // Cleared so that the error read next can only come from the call below.
    SetLastError(0);
    EXPECT_EQ(create(L"NoSuchClass", WS_POPUP), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    // A child window needs a parent, and create passes none.
    EXPECT_EQ(create(kClass, WS_CHILD), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
    // The class is still registered although its window was refused, so a second registration
    // fails.
    EXPECT_EQ(RegisterClassExW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
}

TEST_F(WindowTest, DestroyGoesDownWithDestroyAndComesBackUpWithNcDestroy)
{
    HWND top = Make();
    HWND child = Make(top, 1);
    HWND grandchild = Make(child, 2);
    // Not added to m_windows, because it must go together with its owner.
    HWND owned = CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 1, 1, top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(DestroyWindow(top));
    // The other messages of creation and destruction are left out, so only the order of these two
    // kinds is compared.
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& r : Records())
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
            order.emplace_back(r.window, r.message);
    // The owned window is finished completely before its owner hears anything. After that
    // WM_DESTROY runs from parent to child, and WM_NCDESTROY runs back from the grandchild to the
    // top.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_DESTROY}, {child, WM_DESTROY},
        {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expected);
    for (HWND w : {top, child, grandchild, owned})
        EXPECT_FALSE(IsWindow(w));
    // The handle is dead, so destroying it again fails.
    EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowTest, CloseByDefaultDestroys)
{
    HWND w = Make();
    // The recording procedure passes WM_CLOSE on to DefWindowProcW, which does the destroying.
    SendMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTest, TextFontAndLongsGoThroughTheWindow)
{
    HWND w = Make(nullptr, 0, 0, L"first");
    wchar_t buffer[16];
    // The result counts the characters without the terminating zero.
    EXPECT_EQ(GetWindowTextW(w, buffer, 16), 5);
    EXPECT_STREQ(buffer, L"first");
    ASSERT_TRUE(SetWindowTextW(w, L"a longer title"));
    EXPECT_EQ(GetWindowTextLengthW(w), 14);
    EXPECT_EQ(GetWindowTextW(w, buffer, 5), 4);  // cut to the buffer, terminated
    EXPECT_STREQ(buffer, L"a lo");
    // The title given at creation does not count as a WM_SETTEXT. The two GetWindowTextW calls
    // account for both WM_GETTEXT messages, so asking for the length must not send one.
    EXPECT_EQ(Count(w, WM_SETTEXT), 1u);
    EXPECT_EQ(Count(w, WM_GETTEXT), 2u);
    // A null text empties the title.
    ASSERT_TRUE(SetWindowTextW(w, nullptr));
    EXPECT_EQ(GetWindowTextLengthW(w), 0);

    // The handle is only stored and given back here; nothing draws with it.
    HFONT font = reinterpret_cast<HFONT>(static_cast<uintptr_t>(0x1234));
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)), font);

    // The call returns the previous value, which is 0 for a new window.
    EXPECT_EQ(SetWindowLongPtrW(w, GWLP_USERDATA, 42), 0);
    EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 42);
    // The fixture asks for 16 extra bytes, so an 8-byte value at offset 8 just fits: 8 + 8 = 16.
    EXPECT_EQ(SetWindowLongPtrW(w, 8, 7), 0);  // the class's extra bytes
    EXPECT_EQ(GetWindowLongPtrW(w, 8), 7);
    // At offset 9 the value would end at byte 17, past the extra bytes. As 0 is also a possible
    // value, the error code tells the failure.
    EXPECT_EQ(GetWindowLongPtrW(w, 9), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_TRUE(GetWindowLongPtrW(w, GWL_STYLE) & WS_POPUP);
    EXPECT_FALSE(GetWindowLongPtrW(w, GWL_STYLE) & WS_VISIBLE);
    ShowWindow(w, SW_SHOW);
    EXPECT_TRUE(GetWindowLongPtrW(w, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(WindowTest, VisibilityAndEnabledStateFollowTheParent)
{
    HWND top = Make();
    // The style says visible, but a window is only seen when all its parents are visible too.
    HWND child = Make(top, 1, WS_VISIBLE);
    EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
    // ShowWindow tells whether the window was visible before: no on showing, yes on hiding.
    EXPECT_FALSE(ShowWindow(top, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    EXPECT_EQ(Count(top, WM_SHOWWINDOW), 2u);
    // EnableWindow tells whether the window was disabled before, so switching it off gives FALSE
    // and switching it on again gives TRUE.
    EXPECT_FALSE(EnableWindow(child, FALSE));
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_TRUE(EnableWindow(child, TRUE));
    EXPECT_EQ(Count(child, WM_ENABLE), 2u);
}

TEST_F(WindowTest, RectanglesAndPointsMapBetweenWindowsAndScreen)
{
    HWND top = Make();
    // Arguments are left, top, width and height. This popup has no frame, so its client area
    // starts at screen point (100, 200).
    ASSERT_TRUE(SetWindowPos(top, nullptr, 100, 200, 300, 150, SWP_NOZORDER));
    HWND child = Make(top, 1);
    // The position counts from the parent's client area, so on the screen the child covers 110 to
    // 140 across and 220 to 260 down.
    ASSERT_TRUE(MoveWindow(child, 10, 20, 30, 40, TRUE));
    RECT r;
    ASSERT_TRUE(GetWindowRect(child, &r));
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 220);
    EXPECT_EQ(r.right, 140);
    EXPECT_EQ(r.bottom, 260);
    // A client rectangle starts at (0, 0), so right and bottom are the width and height.
    ASSERT_TRUE(GetClientRect(child, &r));
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 40);
    POINT p{0, 0};
    ASSERT_TRUE(ClientToScreen(child, &p));
    EXPECT_EQ(p.x, 110);
    // The point is (110, 220) on the screen; taking off the parent's origin (100, 200) leaves (10,
    // 20).
    ASSERT_TRUE(ScreenToClient(top, &p));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    // The rectangle of a child in its parent's client coordinates.
    ASSERT_TRUE(GetWindowRect(child, &r));
    // A RECT is laid out as two points, hence the count of 2. The bottom edge becomes 260 - 200 =
    // 60.
    MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 60);
    // The counts cover the child's whole life, so only MoveWindow may have sent these and not the
    // creation.
    EXPECT_EQ(Count(child, WM_SIZE), 1u);
    EXPECT_EQ(Count(child, WM_MOVE), 1u);
}

TEST_F(WindowTest, PaintComesWhenNothingElseIsWaitingAndBeginPaintValidates)
{
    HWND w = Make(nullptr, 0, WS_VISIBLE);
    Pump();
    EXPECT_EQ(Count(w, WM_PAINT), 1u);  // shown: painted once
    InvalidateRect(w, nullptr, TRUE);
    // Posted after the window became invalid and still delivered first, because WM_PAINT waits
    // until no posted message is left.
    PostMessageW(w, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    // Taking WM_PAINT from the queue does not make the window valid; BeginPaint does that.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    ASSERT_TRUE(dc);
    EXPECT_EQ(WindowFromDC(dc), w);
    // The whole client area was invalidated, and Make gives it a width of 100.
    EXPECT_EQ(ps.rcPaint.right, 100);
    EndPaint(w, &ps);
    // The DC belongs to the window only between BeginPaint and EndPaint.
    EXPECT_EQ(WindowFromDC(dc), nullptr);
    HDC other = GetDC(w);
    EXPECT_EQ(ReleaseDC(w, other), 1);
    // The DC has already been given back, so a second release reports 0.
    EXPECT_EQ(ReleaseDC(w, other), 0);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // UpdateWindow paints at once, and a hidden window is not painted.
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    // The first came through Pump and the second through UpdateWindow. The one painted by hand
    // above was not dispatched, so the recorder did not see it.
    EXPECT_EQ(Count(w, WM_PAINT), 2u);
    ShowWindow(w, SW_HIDE);
    InvalidateRect(w, nullptr, FALSE);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, FocusAndCaptureNotifyTheWindowsTheyLeave)
{
    HWND a = Make(), b = Make();
    // SetFocus returns the window that had the focus before, and at first there is none.
    EXPECT_EQ(SetFocus(a), nullptr);
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(Count(a, WM_SETFOCUS), 1u);
    EXPECT_EQ(Count(a, WM_KILLFOCUS), 1u);
    SetCapture(a);
    EXPECT_EQ(GetCapture(), a);
    // Capture also returns its previous holder, and that window is told of the loss by
    // WM_CAPTURECHANGED.
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(Count(a, WM_CAPTURECHANGED), 1u);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), nullptr);  // a destroyed window holds nothing
}

TEST_F(WindowTest, ActiveWindowIsTheThreadsOwnThenTheTestsThenTheHosts)
{
    // With no active window of the thread and none set by a test, the host's main window is the
    // answer.
    EXPECT_EQ(GetActiveWindow(), cadhost::HostMainWindow());
    HWND other = cadhost::CreateWindowRecord(L"Test", L"front", nullptr);
    // This setting outlasts the test object, so the fixture's TearDown sets it back to null.
    cadhost::SetActiveWindowForTest(other);
    EXPECT_EQ(GetActiveWindow(), other);
    HWND mine = Make();
    SetActiveWindow(mine);
    EXPECT_EQ(GetActiveWindow(), mine);
    // Once the thread's own active window is gone, the one set by the test shows again.
    DestroyWindow(mine);
    EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(WindowTest, BadHandlesFailWithInvalidWindowHandle)
{
    HWND gone = Make();
    DestroyWindow(gone);
    int notAWindow = 0;
    // Three kinds of bad handle: null, a window already destroyed, and an address that was not a
    // window at any time.
    for (HWND bad : {static_cast<HWND>(nullptr), gone, reinterpret_cast<HWND>(&notAWindow)}) {
        RECT r;
        POINT p{0, 0};
        // Starts with a character in it, so the check on GetWindowTextW can tell that the buffer
        // was emptied.
        wchar_t text[4] = L"x";
        MSG msg{};
        PAINTSTRUCT ps;
        // Clearing the error after each check makes the next call set it anew; otherwise one
        // failure would cover for those after it.
        auto check = [&](const char* call, bool failed) {
            EXPECT_TRUE(failed) << call;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << call;
            SetLastError(0);
        };
        // IsWindow only answers yes or no, so the error is set by hand to get through the common
        // check.
        check("IsWindow", !IsWindow(bad) && (SetLastError(ERROR_INVALID_WINDOW_HANDLE), true));
        check("DestroyWindow", !DestroyWindow(bad));
        // A live recorder would answer 1 * 2 = 2, so 0 shows that nothing was delivered.
        check("SendMessageW", SendMessageW(bad, WM_USER + 7, 1, 0) == 0);
        // Null has a meaning of its own here, a message to the thread, so that case is skipped and
        // the error, 1400, is set by hand. InvalidateRect, SetFocus and SetTimer below also accept
        // null and are treated alike.
        check("PostMessageW", bad ? !PostMessageW(bad, WM_USER, 0, 0) : (SetLastError(1400), true));
        check("SetWindowTextW", !SetWindowTextW(bad, L"t"));
        check("GetWindowTextW", GetWindowTextW(bad, text, 4) == 0 && text[0] == 0);
        check("GetWindowTextLengthW", GetWindowTextLengthW(bad) == 0);
        check("GetWindowLongPtrW", GetWindowLongPtrW(bad, GWLP_USERDATA) == 0);
        check("SetWindowLongPtrW", SetWindowLongPtrW(bad, GWLP_WNDPROC, 1) == 0);
        check("ShowWindow", !ShowWindow(bad, SW_SHOW));
        check("EnableWindow", !EnableWindow(bad, TRUE));
        check("GetClientRect", !GetClientRect(bad, &r));
        check("SetWindowPos", !SetWindowPos(bad, nullptr, 0, 0, 1, 1, 0));
        check("ScreenToClient", !ScreenToClient(bad, &p));
        check("InvalidateRect", bad ? !InvalidateRect(bad, nullptr, TRUE) : (SetLastError(1400), true));
        check("GetParent", GetParent(bad) == nullptr);
        check("GetDlgItem", GetDlgItem(bad, 1) == nullptr);
        check("GetDlgCtrlID", GetDlgCtrlID(bad) == 0);
        check("SetFocus", bad ? SetFocus(bad) == nullptr : (SetLastError(1400), true));
        check("SetTimer", bad ? SetTimer(bad, 1, 10, nullptr) == 0 : (SetLastError(1400), true));
        check("EndDialog", !EndDialog(bad, 1));
        check("BeginPaint", BeginPaint(bad, &ps) == nullptr);
        EXPECT_FALSE(IsWindowVisible(bad));
        EXPECT_FALSE(IsWindowEnabled(bad));
        // The message is still all zero and names no window, so dispatching it gives 0.
        EXPECT_EQ(DispatchMessageW(&msg), 0);
    }
}

}  // namespace
