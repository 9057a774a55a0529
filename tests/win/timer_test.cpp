// Timers: due on the timers' clock, which tests move on instead of waiting.
#include "window_fixture.h"

namespace {

TEST_F(WindowTest, TimerComesDueOnceItsTimeHasPassedAndDoesNotPileUp)
{
    HWND w = Make();
    ASSERT_EQ(SetTimer(w, 7, 60000, nullptr), 7u);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    cadhost::AdvanceTimersForTest(3 * 60000);
    // Three intervals passed, one WM_TIMER: the queue makes it when asked.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // Posted messages come before it.
    cadhost::AdvanceTimersForTest(60000);
    PostMessageW(w, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    ASSERT_TRUE(KillTimer(w, 7));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(KillTimer(w, 7));
}

TEST_F(WindowTest, TimerProcedureIsCalledByDispatchAndGetMessageWaitsForTheTimer)
{
    static int calls = 0;
    calls = 0;
    const UINT_PTR id = SetTimer(nullptr, 0, 60000, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
    ASSERT_NE(id, 0u);
    cadhost::AdvanceTimersForTest(60000);
    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    DispatchMessageW(&msg);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(KillTimer(nullptr, id));
    // A WM_TIMER that names a procedure no timer has is not called.
    DispatchMessageW(&msg);
    const MSG forged{nullptr, WM_TIMER, id, 0x1234, 0, POINT{0, 0}};
    DispatchMessageW(&forged);
    EXPECT_EQ(calls, 1);
}

TEST_F(WindowTest, TimersOfAWindowGoWithIt)
{
    HWND w = Make();
    SetTimer(w, 1, 60000, nullptr);
    SetTimer(w, 1, 120000, nullptr);  // the same timer set again
    DestroyWindow(w);
    cadhost::AdvanceTimersForTest(120000);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
