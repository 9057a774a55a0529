// Helpers of the painting tests: a memory DC over a DIB section, PNG bytes
// made with Cairo, and GDI objects counted around each test.
#pragma once
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "win/gdihost.h"
#include "win/hostwin.h"
#include "win/win32.h"

namespace painttest {

// Every test leaves as many live GDI objects and failed deletes as it found.
class CountedFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_live = cadhost::LiveGdiObjects();
        m_failed = cadhost::FailedGdiDeletes();
    }
    void TearDown() override
    {
        EXPECT_EQ(cadhost::LiveGdiObjects(), m_live) << "GDI objects leaked";
        EXPECT_EQ(cadhost::FailedGdiDeletes() - m_failed, m_expectedFailedDeletes);
    }
    int m_live = 0;
    int m_failed = 0;
    int m_expectedFailedDeletes = 0;
};

// A memory DC with a top-down 32-bit DIB section of the given size selected.
class CMemoryDc {
public:
    CMemoryDc(int width, int height, COLORREF fill = RGB(255, 255, 255))
    {
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        RECT all{0, 0, width, height};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    ~CMemoryDc()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    CMemoryDc(const CMemoryDc&) = delete;
    CMemoryDc& operator=(const CMemoryDc&) = delete;
    operator HDC() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    uint32_t* Bits() const { return m_bits; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

inline cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// PNG bytes of straight ARGB pixels, row by row.
inline std::vector<unsigned char> MakePng(int width, int height, const std::vector<uint32_t>& argb)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = argb[size_t(y) * width + x], a = c >> 24;
            auto scale = [a](uint32_t v) { return (v * a + 127) / 255; };
            reinterpret_cast<uint32_t*>(data + y * stride)[x] =
                (a << 24) | (scale((c >> 16) & 0xFF) << 16) | (scale((c >> 8) & 0xFF) << 8) | scale(c & 0xFF);
        }
    cairo_surface_mark_dirty(surface);
    std::vector<unsigned char> bytes;
    cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

}  // namespace painttest
