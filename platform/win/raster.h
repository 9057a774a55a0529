// A 32-bit raster as GDI and GDI+ paint it: one ARGB word per pixel, top row
// first, with premultiplied alpha so that Cairo can paint on it directly.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>

namespace winimpl {

class CRaster {
public:
    // Rasters of zero or negative size, or too big to allocate, come back null.
    static std::shared_ptr<CRaster> Create(int width, int height);
    ~CRaster();
    CRaster(const CRaster&) = delete;
    CRaster& operator=(const CRaster&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_width * 4; }
    // Direct access: call Flush before reading or writing the words and
    // MarkDirty after writing them, so that Cairo sees the change.
    uint32_t* Bits() { return m_bits; }
    void Flush() { cairo_surface_flush(m_surface); }
    void MarkDirty() { cairo_surface_mark_dirty(m_surface); }
    cairo_surface_t* Surface() { return m_surface; }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // Premultiplied words; out-of-range reads give 0 and writes are dropped.
    uint32_t At(int x, int y);
    void Put(int x, int y, uint32_t word);
    void Fill(uint32_t word);

private:
    CRaster(int width, int height, uint32_t* bits, cairo_surface_t* surface);
    int m_width;
    int m_height;
    uint32_t* m_bits;
    cairo_surface_t* m_surface;
};

typedef std::shared_ptr<CRaster> RasterPtr;

// Conversions between straight ARGB (GDI+'s Color, PNG files) and the
// premultiplied words of a raster.
uint32_t Premultiply(uint32_t argb);
uint32_t Unpremultiply(uint32_t word);

// Cairo and fontconfig keep the fonts they load for the life of the process,
// where leak checkers take them for leaks; text painting calls this so that
// both let them go when the process ends.
void ReleaseFontsAtExit();

}  // namespace winimpl
