// GDI+ images: bitmaps over rasters, PNG decoding from streams, pixel access,
// locking and GDI bitmaps made from them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "win/gdiobjects.h"
#include "win/gdiplus.h"
#include "win/png.h"

namespace Gdiplus {

namespace {

using winimpl::CRaster;
using winimpl::RasterPtr;

// The formats a Bitmap may report. LockBits and the constructor taking pixel rows are stricter:
// they work on 32-bit words and refuse 24bppRGB.
bool SupportedFormat(PixelFormat format)
{
    return format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB || format == PixelFormat32bppRGB ||
           format == PixelFormat24bppRGB;
}

// Tests the flag bit, so it is true for both ARGB and PARGB and false for the two RGB formats.
bool HasAlpha(PixelFormat format) { return (format & PixelFormatAlpha) != 0; }

// Streams larger than this are not images this system reads.
const uint64_t kMaxStreamBytes = uint64_t(1) << 28;

// Appends the stream from its current position to bytes and returns false on a failed read or when
// the size limit is passed. bytes may then hold partial data, which the caller must not use.
bool ReadAll(IStream* stream, std::vector<unsigned char>& bytes)
{
    unsigned char chunk[65536];
    for (;;) {
        ULONG read = 0;
        const HRESULT result = stream->Read(chunk, sizeof chunk, &read);
        if (FAILED(result))
            return false;
        // The count is capped at the chunk size, so a stream reporting more than was asked for
        // cannot make this read past the buffer.
        bytes.insert(bytes.end(), chunk, chunk + std::min<ULONG>(read, sizeof chunk));
        if (bytes.size() > kMaxStreamBytes)
            return false;
        // A short read marks the end. 100000 bytes take reads of 65536 and 34464; a stream of
        // exactly 65536 bytes takes a second read that returns 0.
        if (read < sizeof chunk)
            return true;
    }
}

// Copies a rectangle into a new raster, or returns null if that cannot be made. The area is not
// checked here: callers must pass one that lies wholly inside source. Rows have no padding, so row
// r of the source starts at word r * Width().
RasterPtr CopyArea(CRaster& source, int x, int y, int width, int height)
{
    RasterPtr copy = CRaster::Create(width, height);
    if (!copy)
        return nullptr;
    // Cairo requires pending drawing to be flushed before pixels are read directly, and MarkDirty
    // after they have been written directly. The code below follows the same rule.
    source.Flush();
    for (int row = 0; row < height; ++row)
        std::memcpy(copy->Bits() + size_t(row) * width, source.Bits() + size_t(y + row) * source.Width() + x,
                    size_t(width) * 4);
    copy->MarkDirty();
    return copy;
}

}  // namespace

Image::~Image() = default;

Image* Image::FromStream(IStream* stream, BOOL useEmbeddedColorManagement)
{
    return Bitmap::FromStream(stream, useEmbeddedColorManagement);
}

UINT Image::GetWidth() const
{
    // A failed image has no size: the result is 0 and the failure is recorded, so callers should
    // not divide by the result unchecked.
    if (!m_raster) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return UINT(m_raster->Width());
}

UINT Image::GetHeight() const
{
    if (!m_raster) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return UINT(m_raster->Height());
}

PixelFormat Image::GetPixelFormat() const
{
    if (!m_raster) {
        SetStatus(InvalidParameter);
        return 0;
    }
    return m_format;
}

Status Image::GetBounds(RectF* bounds, Unit* unit) const
{
    if (!m_raster || !bounds || !unit)
        return SetStatus(InvalidParameter);
    *bounds = RectF(0, 0, REAL(m_raster->Width()), REAL(m_raster->Height()));
    *unit = UnitPixel;
    return Ok;
}

Image* Image::Clone() const
{
    if (!m_raster) {
        SetStatus(InvalidParameter);
        return nullptr;
    }
    // The cast is valid only because image objects are created as Bitmap; another class derived
    // from Image would break it.
    auto* bitmap = static_cast<const Bitmap*>(this);
    return bitmap->Clone(0, 0, m_raster->Width(), m_raster->Height(), m_format);
}

Bitmap::Bitmap(INT width, INT height, PixelFormat format)
{
    if (width <= 0 || height <= 0 || !SupportedFormat(format)) {
        Broken(InvalidParameter);
        return;
    }
    m_raster = CRaster::Create(width, height);
    if (!m_raster) {
        Broken(OutOfMemory);
        return;
    }
    m_format = format;
    // Formats without alpha must hold opaque words from the start, so a new bitmap of that kind is
    // solid black.
    if (!HasAlpha(format))
        m_raster->Fill(0xFF000000u);
}

// The delegated constructor checks size and format and makes the raster. If it failed, its status
// stands; if scan0 is null, the new bitmap is left blank.
Bitmap::Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0) : Bitmap(width, height, format)
{
    if (!m_raster || !scan0)
        return;
    // 24bppRGB passes the delegated check but is refused here, since rows are read as 32-bit
    // words. The absolute value admits a negative stride, with scan0 at the top row and later rows
    // lower in memory: stride -400 puts row 2 at scan0 - 800.
    if (format == PixelFormat24bppRGB || std::abs(stride) < width * 4) {
        m_raster.reset();
        Broken(InvalidParameter);
        return;
    }
    uint32_t* bits = m_raster->Bits();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(scan0 + ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Converted to the raster's premultiplied form: PARGB already has it, RGB only needs
            // its unused top byte set to opaque, and ARGB is multiplied out.
            const uint32_t word = row[x];
            bits[size_t(y) * width + x] = format == PixelFormat32bppPARGB ? word
                                          : format == PixelFormat32bppRGB ? (word | 0xFF000000u)
                                                                          : winimpl::Premultiply(word);
        }
    }
    m_raster->MarkDirty();
}

Bitmap::Bitmap(IStream* stream, BOOL)
{
    std::vector<unsigned char> bytes;
    if (!stream || !ReadAll(stream, bytes)) {
        Broken(InvalidParameter);
        return;
    }
    m_raster = winimpl::DecodePng(bytes.data(), bytes.size());
    if (!m_raster)
        Broken(InvalidParameter);  // what GDI+ reports for a stream it cannot decode
}

Bitmap::Bitmap(HBITMAP bitmap, HPALETTE)
{
    // Held through both the lookup and the copy, so that other threads taking this mutex cannot
    // change the GDI bitmap in between. The pixels are copied, so later drawing on that bitmap
    // does not show here.
    std::lock_guard<std::recursive_mutex> lock(winimpl::GdiMutex());
    RasterPtr source = winimpl::RasterOfBitmap(bitmap);
    if (!source) {
        Broken(InvalidParameter);
        return;
    }
    m_raster = CopyArea(*source, 0, 0, source->Width(), source->Height());
    if (!m_raster) {
        Broken(OutOfMemory);
        return;
    }
    // GDI bitmaps carry no alpha for GDI+: the result is opaque.
    m_format = PixelFormat32bppRGB;
    uint32_t* bits = m_raster->Bits();
    for (size_t i = 0, n = size_t(m_raster->Width()) * m_raster->Height(); i < n; ++i)
        bits[i] |= 0xFF000000u;
    m_raster->MarkDirty();
}

Bitmap::Bitmap(INT width, INT height, Graphics*) : Bitmap(width, height, PixelFormat32bppPARGB) {}

Bitmap* Bitmap::FromStream(IStream* stream, BOOL useEmbeddedColorManagement)
{
    return new Bitmap(stream, useEmbeddedColorManagement);
}

Bitmap* Bitmap::FromHBITMAP(HBITMAP bitmap, HPALETTE palette) { return new Bitmap(bitmap, palette); }

// The overload that does the work; the others end up here. It copies from the raster, so words
// changed under an open lock are missing until UnlockBits writes them back.
Bitmap* Bitmap::Clone(INT x, INT y, INT width, INT height, PixelFormat format) const
{
    // The size is subtracted from the raster's instead of being added to x or y, because x + width
    // could overflow for a huge width. The tests for positive sizes must come first.
    if (!m_raster || !SupportedFormat(format) || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x > m_raster->Width() - width || y > m_raster->Height() - height) {
        SetStatus(InvalidParameter);
        return nullptr;
    }
    RasterPtr copy = CopyArea(*m_raster, x, y, width, height);
    if (!copy) {
        SetStatus(OutOfMemory);
        return nullptr;
    }
    auto* bitmap = new Bitmap();
    bitmap->m_raster = std::move(copy);
    bitmap->m_format = format;
    if (!HasAlpha(format)) {
        // Without alpha the colours show as if drawn over black.
        uint32_t* bits = bitmap->m_raster->Bits();
        // The words are premultiplied, so setting alpha is enough: half-transparent red,
        // 0x80800000, becomes 0xFF800000, a dark red.
        for (size_t i = 0, n = size_t(width) * height; i < n; ++i)
            bits[i] |= 0xFF000000u;
        bitmap->m_raster->MarkDirty();
    }
    return bitmap;
}

Bitmap* Bitmap::Clone(const Rect& rect, PixelFormat format) const
{
    return Clone(rect.X, rect.Y, rect.Width, rect.Height, format);
}

Bitmap* Bitmap::Clone(REAL x, REAL y, REAL width, REAL height, PixelFormat format) const
{
    // NaN, infinities and magnitudes above a million are refused before rounding, because they may
    // not fit an INT. The four values are then rounded separately, halves away from zero: 10.5
    // becomes 11.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height) ||
        std::fabs(x) > 1e6f || std::fabs(y) > 1e6f || std::fabs(width) > 1e6f || std::fabs(height) > 1e6f) {
        SetStatus(InvalidParameter);
        return nullptr;
    }
    return Clone(INT(std::lround(x)), INT(std::lround(y)), INT(std::lround(width)), INT(std::lround(height)),
                 format);
}

Bitmap* Bitmap::Clone(const RectF& rect, PixelFormat format) const
{
    return Clone(rect.X, rect.Y, rect.Width, rect.Height, format);
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const
{
    if (!m_raster || !color || !m_raster->Contains(x, y))
        return SetStatus(InvalidParameter);
    *color = Color(winimpl::Unpremultiply(m_raster->At(x, y)));
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    if (!m_raster || !m_raster->Contains(x, y))
        return SetStatus(InvalidParameter);
    // Tested after the arguments, so a point outside the image gives InvalidParameter even while
    // the bitmap is locked.
    if (m_lock)
        return SetStatus(WrongState);
    const uint32_t argb = HasAlpha(m_format) ? color.GetValue() : (color.GetValue() | 0xFF000000u);
    m_raster->Put(x, y, winimpl::Premultiply(argb));
    return Ok;
}

// Gives the caller a converted copy of an area, not the raster itself, so changes take effect only
// through UnlockBits. All checks come before the first write to data, so a refused call leaves it
// as it was.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data)
{
    if (!m_raster || !data || !(flags & (ImageLockModeRead | ImageLockModeWrite)) ||
        (format != PixelFormat32bppARGB && format != PixelFormat32bppPARGB && format != PixelFormat32bppRGB))
        return SetStatus(InvalidParameter);
    const Rect area = rect ? *rect : Rect(0, 0, m_raster->Width(), m_raster->Height());
    if (area.X < 0 || area.Y < 0 || area.Width <= 0 || area.Height <= 0 ||
        area.X > m_raster->Width() - area.Width || area.Y > m_raster->Height() - area.Height)
        return SetStatus(InvalidParameter);
    if (m_lock)
        return SetStatus(WrongState);
    // A caller's buffer needs a positive stride of at least four bytes per pixel: 400 for an area
    // 100 wide.
    if ((flags & ImageLockModeUserInputBuf) && (!data->Scan0 || data->Stride < area.Width * 4))
        return SetStatus(InvalidParameter);
    auto lock = std::make_unique<Lock>();
    lock->rect = area;
    lock->flags = flags;
    lock->format = format;
    lock->words.resize(size_t(area.Width) * area.Height);
    // Without the Read flag the words stay at the zeros resize gave them, so a write-only user
    // must fill the whole area.
    if (flags & ImageLockModeRead) {
        m_raster->Flush();
        for (int y = 0; y < area.Height; ++y)
            for (int x = 0; x < area.Width; ++x) {
                // The raster is indexed by its full width and the copy by the area's width. ARGB
                // and RGB callers get straight colours, and RGB also gets an opaque top byte.
                const uint32_t word = m_raster->Bits()[size_t(area.Y + y) * m_raster->Width() + area.X + x];
                lock->words[size_t(y) * area.Width + x] = format == PixelFormat32bppPARGB ? word
                                                          : format == PixelFormat32bppRGB
                                                              ? (winimpl::Unpremultiply(word) | 0xFF000000u)
                                                              : winimpl::Unpremultiply(word);
            }
    }
    if (flags & ImageLockModeUserInputBuf) {
        for (int y = 0; y < area.Height; ++y)
            std::memcpy(static_cast<BYTE*>(data->Scan0) + ptrdiff_t(y) * data->Stride,
                        lock->words.data() + size_t(y) * area.Width, size_t(area.Width) * 4);
    } else {
        data->Scan0 = lock->words.data();
        data->Stride = area.Width * 4;
    }
    data->Width = UINT(area.Width);
    data->Height = UINT(area.Height);
    data->PixelFormat = format;
    data->Reserved = reinterpret_cast<UINT_PTR>(lock.get());
    // Moving the unique_ptr does not move the Lock, so the Scan0 and Reserved pointers stored in
    // data remain valid.
    m_lock = std::move(lock);
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData* data)
{
    // With no lock open the result is WrongState; with a lock open but null or foreign data it is
    // InvalidParameter, and the lock stays in place.
    if (!m_raster || !data || !m_lock || data->Reserved != reinterpret_cast<UINT_PTR>(m_lock.get()))
        return SetStatus(m_lock ? InvalidParameter : WrongState);
    // Taken out of the member first, so the bitmap is unlocked and the words are freed on return.
    // A Scan0 that pointed into them must not be used afterwards.
    std::unique_ptr<Lock> lock = std::move(m_lock);
    if (lock->flags & ImageLockModeWrite) {
        const Rect& area = lock->rect;
        m_raster->Flush();
        for (int y = 0; y < area.Height; ++y) {
            // For a caller's buffer the rows are read through data at this moment, so the buffer
            // must still exist and Scan0 and Stride must still describe it.
            const uint32_t* row = (lock->flags & ImageLockModeUserInputBuf)
                                      ? reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(data->Scan0) +
                                                                          ptrdiff_t(y) * data->Stride)
                                      : lock->words.data() + size_t(y) * area.Width;
            for (int x = 0; x < area.Width; ++x) {
                uint32_t word = row[x];
                // Must come before premultiplying: an RGB word such as 0x00FF8040 has a zero top
                // byte and would otherwise turn black. As 0xFFFF8040 it keeps its colours.
                if (lock->format == PixelFormat32bppRGB || !HasAlpha(m_format))
                    word |= 0xFF000000u;
                if (lock->format != PixelFormat32bppPARGB)
                    word = winimpl::Premultiply(word);
                m_raster->Bits()[size_t(area.Y + y) * m_raster->Width() + area.X + x] = word;
            }
        }
        m_raster->MarkDirty();
    }
    return Ok;
}

// Leaves the image itself unchanged and works on a copy. *bitmap is cleared first, so it is null
// after a later failure; on Ok the caller has a new bitmap handle.
Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* bitmap) const
{
    if (!bitmap)
        return SetStatus(InvalidParameter);
    *bitmap = nullptr;
    if (!m_raster)
        return SetStatus(InvalidParameter);
    RasterPtr copy = CopyArea(*m_raster, 0, 0, m_raster->Width(), m_raster->Height());
    if (!copy)
        return SetStatus(OutOfMemory);
    if (background.GetA() != 0) {
        // The background is premultiplied too, as both sides of the blend below must be in the
        // same form.
        const uint32_t under = winimpl::Premultiply(background.GetValue());
        uint32_t* bits = copy->Bits();
        for (size_t i = 0, n = size_t(copy->Width()) * copy->Height(); i < n; ++i) {
            // The share of the background that shows through: 0 for an opaque pixel, 255 for a
            // fully transparent one.
            const uint32_t word = bits[i], rest = 255 - (word >> 24);
            uint32_t out = 0;
            // Alpha and colours blend alike: pixel + background * rest / 255, rounded.
            // Half-transparent red 0x80800000 over white has rest 127, so the background adds (255
            // * 127 + 127) / 255 = 127 to each channel, giving 0xFFFF7F7F. The cap at 255 keeps a
            // sum from spilling into the next channel.
            for (int shift = 0; shift < 32; shift += 8)
                out |= std::min<uint32_t>(((word >> shift) & 0xFF) + (((under >> shift) & 0xFF) * rest + 127) / 255,
                                          255)
                       << shift;
            bits[i] = out;
        }
        copy->MarkDirty();
    }
    *bitmap = winimpl::MakeBitmap(copy, true);
    return *bitmap ? Ok : SetStatus(OutOfMemory);
}

}  // namespace Gdiplus
