// The themed controls' tests: a popup that paints two colours in its erase
// handler and reflects its children's notifications as the settings dialog
// does, 32-bit bitmaps made pixel by pixel, and GDI objects counted around
// every test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "win/atlwin.h"
#include "win/gdi.h"
#include "win/gdihost.h"
#include "win/hostwin.h"
#include "win/window.h"

namespace uitest {

constexpr COLORREF kLeftColor = RGB(200, 0, 0);   // x < 100
constexpr COLORREF kRightColor = RGB(0, 0, 200);  // x >= 100

// Straight ARGB of an opaque COLORREF, as DcPixel reports it.
inline uint32_t Argb(COLORREF color)
{
    return 0xFF000000u | (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}

class CBackdropWindow
    : public ATL::CWindowImpl<CBackdropWindow, ATL::CWindow, ATL::CWinTraits<WS_POPUP | WS_VISIBLE, 0>> {
public:
    BEGIN_MSG_MAP(CBackdropWindow)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

private:
    LRESULT OnEraseBackground(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        HDC dc = reinterpret_cast<HDC>(wParam);
        HBRUSH left = CreateSolidBrush(kLeftColor), right = CreateSolidBrush(kRightColor);
        RECT l{0, 0, 100, 60}, r{100, 0, 200, 60};
        FillRect(dc, &l, left);
        FillRect(dc, &r, right);
        DeleteObject(left);
        DeleteObject(right);
        return 1;
    }
};

// A top-down 32-bit DIB section whose words are given premultiplied.
inline HBITMAP MakeBitmap(int width, int height, const std::function<uint32_t(int x, int y)>& word)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    uint32_t* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[y * width + x] = word(x, y);
    return bitmap;
}

// A raster DC that frees itself.
class CRaster {
public:
    CRaster(int width, int height) : m_dc(cadhost::CreateRasterDC(width, height)) {}
    ~CRaster() { cadhost::FreeRasterDC(m_dc); }
    CRaster(const CRaster&) = delete;
    CRaster& operator=(const CRaster&) = delete;
    operator HDC() const { return m_dc; }
    uint32_t Pixel(int x, int y) const { return cadhost::DcPixel(m_dc, x, y); }

private:
    HDC m_dc;
};

// Every test leaves as many live GDI objects as it found: the controls free
// the brushes they made.
class ThemedControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_live = cadhost::LiveGdiObjects();
        m_backdrop = std::make_unique<CBackdropWindow>();
        RECT rect{0, 0, 200, 60};
        ASSERT_NE(m_backdrop->Create(nullptr, rect), nullptr);
    }
    void TearDown() override
    {
        if (m_backdrop->IsWindow())
            m_backdrop->DestroyWindow();
        m_backdrop.reset();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        EXPECT_EQ(cadhost::LiveGdiObjects(), m_live) << "GDI objects leaked";
    }

    HWND Child(const wchar_t* className, const wchar_t* text, DWORD style, int x, int y, int width, int height,
               HWND parent = nullptr)
    {
        return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                               parent ? parent : m_backdrop->m_hWnd, nullptr, nullptr, nullptr);
    }

    HWND Backdrop() const { return m_backdrop->m_hWnd; }

    std::unique_ptr<CBackdropWindow> m_backdrop;
    int m_live = 0;
};

}  // namespace uitest
