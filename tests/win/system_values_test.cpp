// System colours, metrics and parameters, and the rectangle helpers.
#include <gtest/gtest.h>

#include <cstring>

#include "../fixtures/host_state.h"
#include "win/gdihost.h"
#include "win/win32.h"

namespace {

// DcPixel gives 0xAARRGGBB while a COLORREF keeps red in its lowest byte, so the channels are
// taken apart and put together again. 0xFF102030 becomes 0x00302010, and alpha is dropped.
COLORREF PixelColour(HDC dc, int x, int y)
{
    const uint32_t argb = cadhost::DcPixel(dc, x, y);
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

class SystemValuesTest : public HostStateTest {
protected:
    void TearDown() override
    {
        // The desktop size outlives a test, so it is put back here for the tests that change it.
        cadhost::SetDesktopSize(1920, 1080);
        HostStateTest::TearDown();
    }
};

TEST_F(SystemValuesTest, SysColoursAreTheOnesEdgesArePaintedIn)
{
    HDC dc = cadhost::CreateRasterDC(10, 10);
    RECT r{0, 0, 10, 10};
    ASSERT_TRUE(DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE));
    // A raised edge is two rings of one pixel, light at the top left and dark at the bottom right,
    // with the face colour inside. Right and bottom are exclusive, so the outer ring ends at 9 and
    // the inner one at 8.
    EXPECT_EQ(PixelColour(dc, 0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(PixelColour(dc, 9, 9), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(PixelColour(dc, 1, 1), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(PixelColour(dc, 8, 8), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(PixelColour(dc, 5, 5), GetSysColor(COLOR_3DFACE));
    cadhost::FreeRasterDC(dc);
}

TEST_F(SystemValuesTest, SysColourIndicesOutsideTheSchemeGiveNothing)
{
    // 25 is a gap between the defined indices and 31 is one past the last, COLOR_MENUBAR. A colour
    // of 0 is also plain black, so it is the null brush that tells a bad index from a black one.
    for (int index : {-1, 25, 31, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(GetSysColor(index), 0u);
        EXPECT_EQ(GetSysColorBrush(index), nullptr);
    }
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), RGB(0, 0, 0));
    EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_MENU));
}

TEST_F(SystemValuesTest, SysColourBrushesBelongToTheSystem)
{
    const int before = cadhost::LiveGdiObjects();
    const int failedBefore = cadhost::FailedGdiDeletes();
    for (int index : {COLOR_MENU, COLOR_BTNFACE, COLOR_HIGHLIGHT, COLOR_MENUBAR}) {
        SCOPED_TRACE(index);
        HBRUSH brush = GetSysColorBrush(index);
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(GetSysColorBrush(index), brush);
        // Deleting a system brush reports success and has no effect. The same handle must go on
        // working, and neither the live count nor the count of failed deletes may move.
        EXPECT_TRUE(DeleteObject(brush));
        COLORREF colour = 0;
        ASSERT_TRUE(cadhost::BrushColor(brush, colour));  // still alive after the delete
        EXPECT_EQ(colour, GetSysColor(index));
    }
    EXPECT_EQ(cadhost::LiveGdiObjects(), before);
    EXPECT_EQ(cadhost::FailedGdiDeletes(), failedBefore);
}

TEST_F(SystemValuesTest, ScreenMetricsFollowTheDesktop)
{
    cadhost::SetDesktopSize(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    // The work area is the whole desktop, with nothing taken off for a taskbar.
    EXPECT_EQ(work.right - work.left, 800);
    EXPECT_EQ(work.bottom - work.top, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CYEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(-5), 0);
    EXPECT_EQ(GetSystemMetrics(9999), 0);
}

TEST_F(SystemValuesTest, NonClientMetricsTakeBothStructureSizes)
{
    // The padded border width is the last member and an int, so a structure without it is
    // sizeof(int) shorter. Both sizes are accepted and others are refused.
    const struct {
        const char* name;
        UINT size;
        bool ok;
        bool padded;
    } cases[] = {
        {"full", sizeof(NONCLIENTMETRICSW), true, true},
        {"without the padded border", sizeof(NONCLIENTMETRICSW) - sizeof(int), true, false},
        {"zero", 0, false, false},
        {"too large", sizeof(NONCLIENTMETRICSW) + 4, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NONCLIENTMETRICSW m;
        // A pattern instead of zeros shows which bytes the call leaves alone. cbSize has to be set
        // after it, or it would be overwritten.
        std::memset(&m, 0x5A, sizeof m);
        m.cbSize = c.size;
        EXPECT_EQ(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, c.size, &m, 0), c.ok ? TRUE : FALSE);
        if (!c.ok) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
            continue;
        }
        EXPECT_EQ(m.cbSize, c.size);
        // A negative lfHeight asks for a character height, a positive one for a cell height.
        EXPECT_LT(m.lfMessageFont.lfHeight, 0);
        EXPECT_NE(m.lfMessageFont.lfFaceName[0], L'\0');
        HFONT font = CreateFontIndirectW(&m.lfMessageFont);
        EXPECT_NE(font, nullptr);
        DeleteObject(font);
        if (c.padded)
            EXPECT_EQ(m.iPaddedBorderWidth, 4);
        else
            EXPECT_EQ(m.iPaddedBorderWidth, 0x5A5A5A5A);  // past the caller's structure: left alone
    }
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, nullptr, 0));
}

TEST_F(SystemValuesTest, BooleanParameters)
{
    for (UINT action : {static_cast<UINT>(SPI_GETFLATMENU), static_cast<UINT>(SPI_GETDROPSHADOW)}) {
        SCOPED_TRACE(action);
        // -7 is neither TRUE nor FALSE, so a call that succeeds without writing a value is caught.
        BOOL value = -7;
        ASSERT_TRUE(SystemParametersInfoW(action, 0, &value, 0));
        EXPECT_TRUE(value == TRUE || value == FALSE);
        EXPECT_FALSE(SystemParametersInfoW(action, 0, nullptr, 0));
    }
    BOOL value = 0;
    EXPECT_FALSE(SystemParametersInfoW(0xFFFF, 0, &value, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(SystemValuesTest, InflateAndHitRectangles)
{
    RECT r{10, 20, 30, 40};
    // Each amount moves both opposite sides outward, and a negative one moves them inward. -2
    // takes left from 10 to 12 and right from 30 to 28, while 3 takes top from 20 to 17 and bottom
    // from 40 to 43.
    ASSERT_TRUE(InflateRect(&r, -2, 3));
    EXPECT_EQ(r.left, 12);
    EXPECT_EQ(r.top, 17);
    EXPECT_EQ(r.right, 28);
    EXPECT_EQ(r.bottom, 43);
    EXPECT_FALSE(InflateRect(nullptr, 1, 1));

    const RECT box{0, 0, 18, 18};
    const struct {
        POINT point;
        bool inside;
    } cases[] = {
        {{0, 0}, true}, {{17, 17}, true}, {{18, 5}, false}, {{5, 18}, false}, {{-1, 5}, false}, {{5, -1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(PtInRect(&box, c.point) != FALSE, c.inside);
    }
    EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
}

TEST_F(SystemValuesTest, OneMonitorCoversTheDesktop)
{
    cadhost::SetDesktopSize(1024, 768);
    HWND window = cadhost::CreateWindowRecord(L"Probe", L"", nullptr);
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), monitor);
    DestroyWindow(window);
    // For a window that is gone the flag decides: none with MONITOR_DEFAULTTONULL, and the one
    // monitor with MONITOR_DEFAULTTONEAREST.
    EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), monitor);

    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(monitor, &info));
    EXPECT_EQ(info.rcWork.right, 1024);
    EXPECT_EQ(info.rcWork.bottom, 768);
    EXPECT_EQ(info.rcMonitor.right, 1024);
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
    // The size is how the call knows the structure, so a wrong one is refused even for a valid
    // monitor.
    info.cbSize = 4;
    EXPECT_FALSE(GetMonitorInfoW(monitor, &info));
    EXPECT_FALSE(GetMonitorInfoW(nullptr, &info));
}

TEST_F(SystemValuesTest, SystemCursorsOnly)
{
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursorW(nullptr, IDC_HAND), arrow);
    // With a null module only the numbers of the system's own cursors are known. The last check is
    // the reverse: a system number asked of a module finds nothing.
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(100)), nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, L"arrow"), nullptr);
    EXPECT_EQ(LoadCursorW(cadhost::ModuleForPath(L"/tmp/some.arx"), IDC_ARROW), nullptr);
}

TEST_F(SystemValuesTest, VersionTakesBothStructures)
{
    OSVERSIONINFOW plain{};
    plain.dwOSVersionInfoSize = sizeof plain;
    ASSERT_TRUE(GetVersionExW(&plain));
    EXPECT_EQ(plain.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    // Later than NT 5.1, so flat menus and drop shadows are asked for.
    EXPECT_TRUE(plain.dwMajorVersion > 5 || (plain.dwMajorVersion == 5 && plain.dwMinorVersion >= 1));

    OSVERSIONINFOEXW ex{};
    ex.dwOSVersionInfoSize = sizeof ex;
    // The larger structure begins with the same members as the plain one, so the cast is allowed.
    // The size set above tells the call which of the two it has.
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex)));
    EXPECT_EQ(ex.dwMajorVersion, plain.dwMajorVersion);
    EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);

    OSVERSIONINFOW bad{};
    bad.dwOSVersionInfoSize = 8;
    EXPECT_FALSE(GetVersionExW(&bad));
    // A refused call leaves the structure as it was, here zeroed.
    EXPECT_EQ(bad.dwMajorVersion, 0u);
    EXPECT_FALSE(GetVersionExW(nullptr));
}

}  // namespace
