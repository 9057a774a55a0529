// Mouse leave tracking: leaves come from a loss of the capture or from the test.
#include <gtest/gtest.h>

#include "window_fixture.h"

namespace {

class MouseTrackingTest : public WindowTest {
protected:
    // The hover time is filled in for all requests, so callers choose by flags alone.
    static BOOL Track(HWND window, DWORD flags)
    {
        TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), flags, window, HOVER_DEFAULT};
        return TrackMouseEvent(&t);
    }
    // Reads the current tracking state into the structure. A null hwndTrack in the result means
    // that no window is tracked.
    static TRACKMOUSEEVENT Query()
    {
        TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), TME_QUERY, nullptr, 0};
        EXPECT_TRUE(TrackMouseEvent(&t));
        return t;
    }
    void TearDown() override
    {
        // Tracking can outlast a test that ends early, so what is left is cancelled before the
        // base fixture tears down. A cancel works only for the tracked window, which is why it is
        // queried first.
        const TRACKMOUSEEVENT now = Query();
        if (now.hwndTrack)
            Track(now.hwndTrack, TME_CANCEL | TME_LEAVE | TME_HOVER);
        WindowTest::TearDown();
    }
};

TEST_F(MouseTrackingTest, LosingTheCapturePostsOneLeave)
{
    const struct {
        const char* name;
        bool takenByOther;
    } cases[] = {{"released", false}, {"taken by another window", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New windows for each case, so the message counts start at zero.
        HWND button = Make();
        HWND other = Make();
        ASSERT_TRUE(Track(button, TME_LEAVE));
        SetCapture(button);
        Pump();
        // Taking the capture is not a leave; only losing it is.
        EXPECT_EQ(Count(button, WM_MOUSELEAVE), 0u);
        if (c.takenByOther)
            SetCapture(other);
        else
            ReleaseCapture();
        // The leave is posted, not sent, so it can be counted only after the queue has been
        // pumped.
        Pump();
        EXPECT_EQ(Count(button, WM_MOUSELEAVE), 1u);
        EXPECT_EQ(Query().hwndTrack, nullptr);  // tracking ends with the leave
        // A second loss finds nothing tracked.
        SetCapture(button);
        ReleaseCapture();
        ReleaseCapture();
        Pump();
        EXPECT_EQ(Count(button, WM_MOUSELEAVE), 1u);
        EXPECT_EQ(Count(other, WM_MOUSELEAVE), 0u);
    }
}

TEST_F(MouseTrackingTest, TheTestMovesTheMouseAway)
{
    HWND window = Make();
    HWND untracked = Make();
    // Nothing is tracked yet, so there is no leave to give. The result tells whether one was
    // posted.
    EXPECT_FALSE(cadhost::MouseLeaveForTest(window));
    ASSERT_TRUE(Track(window, TME_LEAVE));
    EXPECT_FALSE(cadhost::MouseLeaveForTest(untracked));
    EXPECT_TRUE(cadhost::MouseLeaveForTest(window));
    // The leave ended the tracking, so a second one needs a new request.
    EXPECT_FALSE(cadhost::MouseLeaveForTest(window));
    Pump();
    EXPECT_EQ(Count(window, WM_MOUSELEAVE), 1u);
    EXPECT_EQ(Count(untracked, WM_MOUSELEAVE), 0u);
}

TEST_F(MouseTrackingTest, QueryCancelAndReplace)
{
    HWND first = Make();
    HWND second = Make();
    ASSERT_TRUE(Track(first, TME_LEAVE | TME_HOVER));
    TRACKMOUSEEVENT now = Query();
    EXPECT_EQ(now.hwndTrack, first);
    EXPECT_EQ(now.dwFlags, static_cast<DWORD>(TME_LEAVE | TME_HOVER));
    EXPECT_GT(now.dwHoverTime, 0u);
    // The default is a placeholder in the request; the query returns the actual time.
    EXPECT_NE(now.dwHoverTime, HOVER_DEFAULT);

    // Cancelling the hover keeps the leave.
    ASSERT_TRUE(Track(first, TME_CANCEL | TME_HOVER));
    EXPECT_EQ(Query().dwFlags, static_cast<DWORD>(TME_LEAVE));
    // Cancelling for a window that is not tracked changes nothing.
    ASSERT_TRUE(Track(second, TME_CANCEL | TME_LEAVE));
    EXPECT_EQ(Query().hwndTrack, first);

    // The mouse is over one window at a time: the second replaces the first.
    ASSERT_TRUE(Track(second, TME_LEAVE));
    EXPECT_EQ(Query().hwndTrack, second);
    // The replaced window has lost its tracking and can no longer be left.
    EXPECT_FALSE(cadhost::MouseLeaveForTest(first));

    ASSERT_TRUE(Track(second, TME_CANCEL | TME_LEAVE));
    EXPECT_EQ(Query().hwndTrack, nullptr);
    EXPECT_FALSE(cadhost::MouseLeaveForTest(second));
    Pump();
    // Neither being replaced nor being cancelled counts as a leave.
    EXPECT_EQ(Count(first, WM_MOUSELEAVE) + Count(second, WM_MOUSELEAVE), 0u);
}

TEST_F(MouseTrackingTest, BadRequestsFail)
{
    HWND window = Make();
    // The size field must match the structure; one byte less is refused even though the rest is
    // valid.
    TRACKMOUSEEVENT wrongSize{sizeof(TRACKMOUSEEVENT) - 1, TME_LEAVE, window, 0};
    EXPECT_FALSE(TrackMouseEvent(&wrongSize));
    EXPECT_FALSE(TrackMouseEvent(nullptr));
    HWND gone = Make();
    // The handle keeps its value after this but no longer names a window.
    DestroyWindow(gone);
    EXPECT_FALSE(Track(gone, TME_LEAVE));
    EXPECT_FALSE(Track(nullptr, TME_LEAVE));
    // None of the refused requests may have started tracking.
    EXPECT_EQ(Query().hwndTrack, nullptr);
}

}  // namespace
