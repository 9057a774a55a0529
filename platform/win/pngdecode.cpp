/*
 * Turns a PNG held in memory into a raster. The header is checked first, then Cairo pulls the
 * bytes through a callback that moves a cursor over the caller's buffer, and the decoded pixels
 * are copied row by row into a new raster. A failure at one of these steps gives null, and the
 * Cairo surface is destroyed on both ways out once it has been created.
 */
#include <cairo.h>

#include <cstring>

#include "win/png.h"

namespace winimpl {

namespace {

struct Reader {
    const unsigned char* data;
    size_t size;
    size_t position;
};

cairo_status_t ReadChunk(void* closure, unsigned char* out, unsigned int length)
{
    auto* reader = static_cast<Reader*>(closure);
    // The position does not pass the size, so the subtraction cannot wrap. With 10 bytes and the
    // position at 8, a request for 4 fails whole, which is how a truncated file ends in an error
    // status.
    if (length > reader->size - reader->position)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

uint32_t BigEndian(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The size from the header, checked before decoding, so that a damaged or
// hostile header cannot make the decoder allocate without bound.
bool HeaderFits(const unsigned char* data, size_t size)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes are the signature (8) and the whole IHDR chunk (4 + 4 + 13 + 4), so the reads at
    // 12, 16 and 20 stay in bounds.
    if (size < 33 || std::memcmp(data, signature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t width = BigEndian(data + 16), height = BigEndian(data + 20);
    return width > 0 && height > 0 && width <= 32767 && height <= 32767 &&
           uint64_t(width) * height <= (uint64_t(1) << 26);
}

}  // namespace

RasterPtr DecodePng(const unsigned char* data, size_t size)
{
    if (!data || !HeaderFits(data, size))
        return nullptr;
    Reader reader{data, size, 0};
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(ReadChunk, &reader);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    const cairo_format_t format = cairo_image_surface_get_format(image);
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    RasterPtr raster = (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)
                           ? CRaster::Create(width, height)
                           : nullptr;
    if (raster) {
        cairo_surface_flush(image);
        const unsigned char* source = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        uint32_t* bits = raster->Bits();
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(source + size_t(y) * stride);
            // Cairo leaves the top byte of an RGB24 pixel undefined, so it is set to opaque;
            // ARGB32 is already premultiplied, as the raster wants.
            for (int x = 0; x < width; ++x)
                bits[size_t(y) * width + x] = format == CAIRO_FORMAT_RGB24 ? (row[x] | 0xFF000000u) : row[x];
        }
        raster->MarkDirty();
    }
    cairo_surface_destroy(image);
    return raster;
}

}  // namespace winimpl
