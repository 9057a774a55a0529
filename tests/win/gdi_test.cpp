// Brushes with their live count, GDI+ tokens and common controls.
#include <gtest/gtest.h>

#include "win/hostwin.h"
#include "win/win32.h"

namespace {

// Creates and releases brushes and GDI+ tokens and checks the host's counters around each step.
// The counters cover everything alive at that moment, so those tests take a starting value first
// and compare differences. Failed deletes have a counter of their own that only grows here. Common
// controls have no release step, so their test checks the collected class bits.
TEST(Brushes, LiveCountFollowsCreateAndDelete)
{
    const int live = cadhost::LiveGdiObjects();
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The extra high byte is not part of the colour, and BrushColor has to return the value
    // without it.
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255) | 0xFF000000u);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(red, blue);
    EXPECT_EQ(cadhost::LiveGdiObjects(), live + 2);
    COLORREF color = 0;
    ASSERT_TRUE(cadhost::BrushColor(blue, color));
    EXPECT_EQ(color, RGB(0, 0, 255));
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(blue));
    EXPECT_EQ(cadhost::LiveGdiObjects(), live);
    EXPECT_FALSE(cadhost::BrushColor(red, color));
}

TEST(Brushes, DoubleDeleteFailsAndIsCounted)
{
    const int failed = cadhost::FailedGdiDeletes();
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_TRUE(DeleteObject(brush));
    // Clears the last error, so the value read below must come from the failing delete.
    SetLastError(0);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(DeleteObject(nullptr));
    // The null handle counts as a failed delete as well, which makes two.
    EXPECT_EQ(cadhost::FailedGdiDeletes(), failed + 2);
}

TEST(Brushes, StaleHandleDoesNotDeleteALaterBrush)
{
    const int live = cadhost::LiveGdiObjects();
    const int failed = cadhost::FailedGdiDeletes();
    HBRUSH first = CreateSolidBrush(RGB(10, 20, 30));
    ASSERT_TRUE(DeleteObject(first));
    // A brush made right after may take the freed brush's memory; the old handle is still dead.
    HBRUSH second = CreateSolidBrush(RGB(40, 50, 60));
    // Handles must differ even if the memory is reused; otherwise the stale delete below would
    // destroy the second brush.
    EXPECT_NE(second, first);
    EXPECT_FALSE(DeleteObject(first));
    EXPECT_EQ(cadhost::FailedGdiDeletes(), failed + 1);
    COLORREF color = 0;
    ASSERT_TRUE(cadhost::BrushColor(second, color));
    EXPECT_EQ(color, RGB(40, 50, 60));
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_EQ(cadhost::LiveGdiObjects(), live);
}

TEST(Gdiplus, TokensLiveFromStartupToShutdown)
{
    const int live = cadhost::LiveGdiplusTokens();
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR first = 0, second = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&first, &input, nullptr), Gdiplus::Ok);
    ASSERT_EQ(Gdiplus::GdiplusStartup(&second, &input, nullptr), Gdiplus::Ok);
    EXPECT_NE(first, second);
    EXPECT_EQ(cadhost::LiveGdiplusTokens(), live + 2);
    Gdiplus::GdiplusShutdown(first);
    // Shutting down the same token again has no effect, so the count falls by one and the second
    // token stays alive.
    Gdiplus::GdiplusShutdown(first);
    EXPECT_EQ(cadhost::LiveGdiplusTokens(), live + 1);
    Gdiplus::GdiplusShutdown(second);
    EXPECT_EQ(cadhost::LiveGdiplusTokens(), live);

    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput wrongVersion;
    // A startup version other than the default is refused.
    wrongVersion.GdiplusVersion = 2;
    EXPECT_EQ(Gdiplus::GdiplusStartup(&token, &wrongVersion, nullptr), Gdiplus::InvalidParameter);
    Gdiplus::GdiplusStartupInput noThread;
    // Suppressing the background thread requires an output structure, and this call passes none.
    noThread.SuppressBackgroundThread = TRUE;
    EXPECT_EQ(Gdiplus::GdiplusStartup(&token, &noThread, nullptr), Gdiplus::InvalidParameter);
    EXPECT_EQ(Gdiplus::GdiplusStartup(nullptr, &input, nullptr), Gdiplus::InvalidParameter);
    // The three refused startups must not leave a token behind.
    EXPECT_EQ(cadhost::LiveGdiplusTokens(), live);
}

TEST(CommonControls, ClassesAddUpAndSizeIsChecked)
{
    INITCOMMONCONTROLSEX bars{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    INITCOMMONCONTROLSEX tabs{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&bars));
    EXPECT_TRUE(InitCommonControlsEx(&tabs));
    // The mask limits the check to the two classes asked for, since other bits may be set already.
    // Both being present shows that the second call added to the first and did not replace it.
    EXPECT_EQ(cadhost::InitialisedControlClasses() & (ICC_BAR_CLASSES | ICC_TAB_CLASSES),
              static_cast<DWORD>(ICC_BAR_CLASSES | ICC_TAB_CLASSES));
    // The first field is the structure's size, and 4 does not match it.
    INITCOMMONCONTROLSEX bad{4, ICC_TREEVIEW_CLASSES};
    EXPECT_FALSE(InitCommonControlsEx(&bad));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

}  // namespace
