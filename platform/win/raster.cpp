/*
 * Makes the pixel rasters that Cairo paints on, gives access to single words, and converts between
 * straight and premultiplied ARGB. The raster owns the words and lays a Cairo surface over them,
 * so direct access follows an order: flush first, so that pending painting reaches the words, and
 * mark dirty after writing.
 */
#include "win/raster.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <mutex>
#include <new>

namespace winimpl {

namespace {
// Larger rasters are refused rather than risked: nothing on a dialog needs more.
const int64_t kMaxPixels = int64_t(1) << 26;
}  // namespace

std::shared_ptr<CRaster> CRaster::Create(int width, int height)
{
    // The product is taken in 64 bits. 8192 x 8192 is exactly the limit and passes; 8193 x 8192 is
    // refused.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || int64_t(width) * height > kMaxPixels)
        return nullptr;
    // Zeroed memory makes a new raster fully transparent.
    uint32_t* bits = static_cast<uint32_t*>(std::calloc(size_t(width) * size_t(height), 4));
    if (!bits)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bits),
                                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        std::free(bits);
        return nullptr;
    }
    return std::shared_ptr<CRaster>(new CRaster(width, height, bits, surface));
}

CRaster::CRaster(int width, int height, uint32_t* bits, cairo_surface_t* surface)
    : m_width(width), m_height(height), m_bits(bits), m_surface(surface)
{
}

CRaster::~CRaster()
{
    // Finishing ends Cairo's use of the words even if someone else still holds a reference to the
    // surface; only then may they be freed.
    cairo_surface_finish(m_surface);
    cairo_surface_destroy(m_surface);
    std::free(m_bits);
}

uint32_t CRaster::At(int x, int y)
{
    if (!Contains(x, y))
        return 0;
    Flush();
    return m_bits[size_t(y) * m_width + x];
}

void CRaster::Put(int x, int y, uint32_t word)
{
    if (!Contains(x, y))
        return;
    Flush();
    m_bits[size_t(y) * m_width + x] = word;
    MarkDirty();
}

void CRaster::Fill(uint32_t word)
{
    Flush();
    for (size_t i = 0, n = size_t(m_width) * m_height; i < n; ++i)
        m_bits[i] = word;
    MarkDirty();
}

uint32_t Premultiply(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    if (a == 0)
        return 0;
    // Adding 127 rounds to the nearest value: 255 at alpha 128 gives 32767 / 255 = 128.
    auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) | scale(argb & 0xFF);
}

uint32_t Unpremultiply(uint32_t word)
{
    const uint32_t a = word >> 24;
    if (a == 255)
        return word;
    if (a == 0)
        return 0;
    auto unscale = [a](uint32_t c) {
        const uint32_t v = (c * 255 + a / 2) / a;
        // A colour above its alpha is not a valid premultiplied value and would overflow its byte:
        // 200 at alpha 100 gives 510, cut to 255.
        return v > 255 ? 255u : v;
    };
    return (a << 24) | (unscale((word >> 16) & 0xFF) << 16) | (unscale((word >> 8) & 0xFF) << 8) |
           unscale(word & 0xFF);
}

void ReleaseFontsAtExit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::atexit([] {
            // Cairo lets go first, as its fonts still use fontconfig's data.
            cairo_debug_reset_static_data();
            FcFini();
        });
    });
}

}  // namespace winimpl
