// Message queues across threads: posting from workers, sent messages that wait
// for the owner thread and are served inside its message loop, WM_QUIT.
#include <atomic>
#include <thread>

#include "window_fixture.h"

namespace {

TEST_F(WindowTest, PostedMessagesFromAWorkerArriveInOrderThenQuit)
{
    HWND w = Make();
    const DWORD self = GetCurrentThreadId();
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            PostMessageW(w, WM_USER + 1, static_cast<WPARAM>(i), 0);
        // Posted to the thread and not to a window, so it arrives with a null hwnd. That is how
        // the loop below tells it apart.
        PostThreadMessageW(self, WM_APP, 5, 0);
        PostMessageW(w, WM_CLOSE, 0, 0);
        PostThreadMessageW(self, WM_QUIT, 0, 0);
    });
    MSG msg;
    std::vector<WPARAM> seen;
    int threadMessages = 0;
    // GetMessageW returns 0 for WM_QUIT and -1 for an error, and the comparison with 0 ends the
    // loop on both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != WM_QUIT) {
        if (!msg.hwnd && msg.message == WM_APP)
            ++threadMessages;
        if (msg.message == WM_USER + 1)
            seen.push_back(msg.wParam);
        DispatchMessageW(&msg);
        // The dispatched WM_CLOSE destroys the window, so the loop normally ends here, perhaps
        // before the worker's WM_QUIT has been read.
        if (!IsWindow(w))
            break;
    }
    // The worker uses locals of this test by reference, so it must be joined before they go.
    worker.join();
    ASSERT_EQ(seen.size(), 100u);
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], i);
    EXPECT_EQ(threadMessages, 1);
    EXPECT_FALSE(IsWindow(w));  // WM_CLOSE posted by the worker destroyed it here
}

TEST_F(WindowTest, QuitComesWhenThePostedMessagesAreDone)
{
    // PostQuitMessage only marks the queue. WM_QUIT is made once no posted message is left, so the
    // WM_APP posted after it still comes first.
    PostQuitMessage(3);
    PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 3u);
    // The WM_QUIT was handed out once and does not come again.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostThreadMessageW(0xFFFFFFF0u, WM_APP, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

TEST_F(WindowTest, PeekWithoutRemovingLeavesTheMessageAndFiltersApply)
{
    HWND a = Make(), b = Make();
    PostMessageW(a, WM_USER + 1, 0, 0);
    PostMessageW(b, WM_USER + 2, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, a);
    // The window filter reaches past the older message for a, which stays at the head of the
    // queue.
    ASSERT_TRUE(PeekMessageW(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    // What is left is WM_USER + 1, one below the range asked for, so nothing matches.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 5, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    // Messages still queued for a window that goes are dropped with it.
    PostMessageW(a, WM_USER + 3, 0, 0);
    DestroyWindow(a);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
}

TEST_F(WindowTest, SendFromAWorkerWaitsAndIsServedInsideTheOwnersGetMessage)
{
    HWND w = Make(nullptr, 0, 0, L"owner's");
    std::atomic<LRESULT> answer{0};
    std::wstring textSeen;
    std::thread worker([&] {
        // Blocks until the owner thread handles the message. The answers these tests expect are
        // twice the wParam: 21 gives 42, and further down 8 gives 16 and 5 gives 10.
        answer = SendMessageW(w, WM_USER + 7, 21, 0);
        wchar_t buffer[32];
        GetWindowTextW(w, buffer, 32);  // sent to the owner thread too
        textSeen = buffer;
        SetWindowTextW(w, L"from the worker");
        // Sent messages are served without GetMessageW returning, so a posted one has to tell the
        // loop that the worker is through.
        PostMessageW(w, WM_USER + 9, 0, 0);
    });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageW(&msg);
        if (msg.message == WM_USER + 9)
            break;
    }
    // textSeen is a plain string written by the worker, so it may be read only after the join.
    worker.join();
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(textSeen, L"owner's");
    wchar_t buffer[32];
    GetWindowTextW(w, buffer, 32);
    EXPECT_STREQ(buffer, L"from the worker");
}

TEST_F(WindowTest, TwoThreadsSendingToEachOtherDoNotLock)
{
    HWND mine = Make();
    std::atomic<HWND> theirs{nullptr};
    std::atomic<bool> done{false};
    std::atomic<LRESULT> theirAnswer{0};
    std::thread worker([&] {
        HWND w = CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        theirs = w;
        // While this waits for the main thread, the main thread's send to us is served here.
        theirAnswer = SendMessageW(mine, WM_USER + 7, 5, 0);
        PostMessageW(mine, WM_NULL, 0, 0);  // a sent message served does not end GetMessageW: this does
        MSG msg;
        while (!done && GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        DestroyWindow(w);
    });
    // The worker publishes its handle before it sends, so this wait ends without the main thread
    // serving any message.
    while (!theirs.load())
        std::this_thread::yield();
    const LRESULT mineAnswer = SendMessageW(theirs, WM_USER + 7, 8, 0);
    MSG msg;
    // Zero stands for no answer yet, which works because the expected answer, 10, is not zero.
    while (theirAnswer.load() == 0 && GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    // The flag must be set before the wake-up is posted. The other way round the worker could take
    // WM_NULL, still see done as false and wait in GetMessageW for good.
    done = true;
    PostMessageW(theirs, WM_NULL, 0, 0);
    worker.join();
    EXPECT_EQ(mineAnswer, 16);
    EXPECT_EQ(theirAnswer.load(), 10);
}

TEST_F(WindowTest, AThreadThatEndsTakesItsWindowsAndAnswersNoMore)
{
    HWND orphan = nullptr;
    // The window belongs to the short-lived thread that made it. After the join that thread has
    // ended, and orphan keeps a handle value whose window is gone.
    std::thread([&] { orphan = Make(); }).join();
    ASSERT_TRUE(orphan);
    EXPECT_FALSE(IsWindow(orphan));
    EXPECT_EQ(SendMessageW(orphan, WM_USER + 7, 1, 0), 0);
}

TEST_F(WindowTest, DestroyingAnotherThreadsWindowIsRefused)
{
    HWND w = Make();
    BOOL destroyed = TRUE;
    DWORD error = 0;
    std::thread([&] {
        // Only the thread that created a window may destroy it. The last error is kept per thread,
        // so it is read here in the worker and carried out in a variable.
        destroyed = DestroyWindow(w);
        error = GetLastError();
    }).join();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(IsWindow(w));
}

}  // namespace
