// Filling, lines, shapes, pixels and block transfers on a DC's raster.
// Rectangles are filled and copied word by word, so that they land exactly;
// ellipses and wide lines go through Cairo with anti-aliasing off.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "win/gdi.h"
#include "win/gdiobjects.h"
#include "win/kernel.h"

namespace {

using winimpl::CRaster;
using winimpl::DeviceContext;
using winimpl::GdiObject;
typedef std::lock_guard<std::recursive_mutex> GdiLock;

// Half-open: right and bottom lie one past the last pixel, so 0..10 covers ten pixels.
struct Box {
    int left, top, right, bottom;
    bool Empty() const { return right <= left || bottom <= top; }
};

// A box wholly outside comes back inverted rather than as zeros: 50..60 on a raster 40 wide gives
// left 50, right 40. Callers therefore test Empty or loop with a less-than condition.
Box Clip(Box box, const CRaster& raster)
{
    return Box{std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, raster.Width()),
               std::min(box.bottom, raster.Height())};
}

// The DC with a raster to paint on, or null.
DeviceContext* Target(HDC dc)
{
    DeviceContext* context = winimpl::FindDc(dc);
    if (!context || !context->raster) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return context;
}

// Keeps two kinds of "nothing" apart: valid is false when the handle is no live brush, while null
// means there is nothing to paint. The pattern pointer is borrowed from the brush object, so it
// must not be kept beyond the lock.
struct BrushPaint {
    bool valid = false;
    bool null = true;
    uint32_t word = 0;
    CRaster* pattern = nullptr;
};

// Resolves a brush handle for one call. A live brush that is neither solid nor a pattern with
// pixels, such as BS_NULL, comes back valid but null, so FillRect succeeds with it and paints
// nothing.
BrushPaint BrushOf(const DeviceContext& dc, HGDIOBJ handle)
{
    BrushPaint paint;
    GdiObject* brush = winimpl::FindObject(handle, OBJ_BRUSH);
    if (!brush)
        return paint;
    paint.valid = true;
    if (brush->style == BS_SOLID) {
        paint.null = false;
        // DC_BRUSH has no colour of its own; it is read from the DC at paint time, so the same
        // handle can paint differently in two DCs.
        paint.word = winimpl::WordOf(brush->dcColor ? dc.state.dcBrushColor : brush->color);
    } else if (brush->style == BS_PATTERN && brush->raster) {
        paint.null = false;
        paint.pattern = brush->raster.get();
    }
    return paint;
}

// The common path of the rectangle fills: cuts the box to the raster, then writes words directly.
// It reads null, word and pattern but not valid, so callers that must reject a bad handle check
// that themselves.
void FillBox(DeviceContext& dc, Box box, const BrushPaint& brush)
{
    CRaster& r = *dc.raster;
    box = Clip(box, r);
    if (box.Empty() || brush.null)
        return;
    // Cairo wants pending drawing flushed before a surface's memory is touched directly, and wants
    // to be told afterwards; Flush and MarkDirty bracket the writes for that reason.
    r.Flush();
    uint32_t* bits = r.Bits();
    if (brush.pattern)
        brush.pattern->Flush();
    const int pw = brush.pattern ? brush.pattern->Width() : 1, ph = brush.pattern ? brush.pattern->Height() : 1;
    for (int y = box.top; y < box.bottom; ++y) {
        uint32_t* row = bits + size_t(y) * r.Width();
        if (!brush.pattern) {
            std::fill(row + box.left, row + box.right, brush.word);
            continue;
        }
        // In C++ the remainder of a negative number is negative, hence the second step. With
        // origin 3 and a pattern 8 high, row 0 gives -3, then 5, so it reads pattern row 5.
        // Columns work the same way.
        const int py = ((y - dc.state.brushOrigin.y) % ph + ph) % ph;
        const uint32_t* source = brush.pattern->Bits() + size_t(py) * pw;
        for (int x = box.left; x < box.right; ++x)
            row[x] = source[((x - dc.state.brushOrigin.x) % pw + pw) % pw];
    }
    r.MarkDirty();
}

// Swaps edges given in the wrong order without shifting them by a pixel: PatBlt at x 10 with width
// -5 gives 5..10 and so paints columns 5 to 9.
Box Normalised(int left, int top, int right, int bottom)
{
    return Box{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

struct PenPaint {
    bool null = true;
    int width = 1;
    uint32_t word = 0;
};

// The pen counterpart of BrushOf. A handle that is no live pen and a PS_NULL pen both give a null
// paint, so callers simply leave the line out.
PenPaint PenOf(const DeviceContext& dc)
{
    PenPaint paint;
    GdiObject* pen = winimpl::FindObject(dc.state.pen, OBJ_PEN);
    if (!pen || pen->style == PS_NULL)
        return paint;
    paint.null = false;
    paint.width = pen->width;
    paint.word = winimpl::WordOf(pen->dcColor ? dc.state.dcPenColor : pen->color);
    return paint;
}

// Leaves the alpha byte out, as cairo_set_source_rgb paints opaque. 0xFFFF8000 becomes red 1.0,
// green 128/255 and blue 0.
void SetCairoSource(cairo_t* cr, uint32_t word)
{
    cairo_set_source_rgb(cr, ((word >> 16) & 0xFF) / 255.0, ((word >> 8) & 0xFF) / 255.0, (word & 0xFF) / 255.0);
}

// The caller owns the context and must end it with cairo_destroy. Without anti-aliasing a pixel is
// painted fully or not at all, so no mixed colours appear along edges.
cairo_t* Painter(CRaster& raster)
{
    cairo_t* cr = cairo_create(raster.Surface());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    return cr;
}

// Expects a brush that is not null; callers test that first, since a null one would be painted
// with word 0.
void SetBrushSource(cairo_t* cr, const DeviceContext& dc, const BrushPaint& brush)
{
    if (!brush.pattern) {
        SetCairoSource(cr, brush.word);
        return;
    }
    brush.pattern->Flush();
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(brush.pattern->Surface());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t matrix;
    // A Cairo pattern matrix maps drawing coordinates to pattern coordinates, hence the minus
    // signs: with origin 3, x 3 reads pattern column 0, in agreement with FillBox.
    cairo_matrix_init_translate(&matrix, -dc.state.brushOrigin.x, -dc.state.brushOrigin.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern by now, so this gives up just the one
    // made here.
    cairo_pattern_destroy(pattern);
}

// A one-pixel line leaves out its last point, as GDI's lines do.
void ThinLine(CRaster& r, int x0, int y0, int x1, int y1, uint32_t word)
{
    r.Flush();
    // Bresenham's line, with dy kept negative so that one error term serves every direction. From
    // (0,0) to (3,1), dx is 3, dy is -1 and err starts at 2; the pixels set are (0,0), (1,0) and
    // (2,1).
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    uint32_t* bits = r.Bits();
    // The end is tested before a pixel is set, which is what leaves the last point out; a line of
    // zero length sets nothing.
    while (x0 != x1 || y0 != y1) {
        // Points outside are skipped one at a time instead of cutting the line beforehand, so the
        // visible part keeps the same steps as the whole line.
        if (r.Contains(x0, y0))
            bits[size_t(y0) * r.Width() + x0] = word;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    r.MarkDirty();
}

// Carries out the operations that need no source, for PatBlt and StretchBlt. False means the code
// is not one of these; a null brush still counts as done.
bool PatternRop(DeviceContext& dc, Box box, DWORD rop)
{
    CRaster& r = *dc.raster;
    switch (rop) {
    case PATCOPY: {
        BrushPaint brush = BrushOf(dc, dc.state.brush);
        FillBox(dc, box, brush);
        return true;
    }
    case BLACKNESS: case WHITENESS: {
        // A hand-made paint, so the selected brush plays no part.
        BrushPaint brush;
        brush.null = false;
        brush.word = rop == BLACKNESS ? 0xFF000000u : 0xFFFFFFFFu;
        FillBox(dc, box, brush);
        return true;
    }
    case DSTINVERT: case PATINVERT: {
        BrushPaint brush = BrushOf(dc, dc.state.brush);
        if (rop == PATINVERT && (brush.null || brush.pattern))
            return true;  // only solid patterns are inverted onto the destination
        // The top byte of the mask is zero, so alpha stays as it was. Applying the same operation
        // twice brings the old colours back.
        const uint32_t mask = rop == DSTINVERT ? 0x00FFFFFFu : (brush.word & 0x00FFFFFFu);
        box = Clip(box, r);
        r.Flush();
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                r.Bits()[size_t(y) * r.Width() + x] ^= mask;
        r.MarkDirty();
        return true;
    }
    }
    return false;
}

// Works out the new destination word of one pixel; SRCCOPY falls through to the source word, alpha
// included.
uint32_t Combine(uint32_t dest, uint32_t source, DWORD rop)
{
    switch (rop) {
    case SRCPAINT: return dest | source;
    case SRCAND: return dest & source;
    // The XOR of two opaque alphas is 0, so alpha is set again: equal words 0xFF00FF00 give
    // 0xFF000000, opaque black.
    case SRCINVERT: return (dest ^ source) | 0xFF000000u;
    }
    return source;
}

}  // namespace

namespace winimpl {

// Does not test for a raster, so the caller must have found one, as Target does.
void FillSolid(DeviceContext& dc, int left, int top, int right, int bottom, COLORREF color)
{
    BrushPaint brush;
    brush.null = false;
    brush.word = WordOf(color);
    FillBox(dc, Box{left, top, right, bottom}, brush);
}

// XOR with the colour bits is its own inverse and leaves alpha alone; DrawFocusRect relies on this
// to remove its outline by drawing it again.
void InvertPixel(DeviceContext& dc, int x, int y)
{
    if (dc.raster && dc.raster->Contains(x, y))
        dc.raster->Put(x, y, dc.raster->At(x, y) ^ 0x00FFFFFFu);
}

}  // namespace winimpl

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = Target(dc);
    if (!context || !rect)
        return 0;
    BrushPaint paint = BrushOf(*context, brush);
    if (!paint.valid)
        return 0;
    // An inverted rectangle is empty, as on the real system.
    FillBox(*context, Box{rect->left, rect->top, rect->right, rect->bottom}, paint);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = Target(dc);
    if (!context || !rect)
        return 0;
    BrushPaint paint = BrushOf(*context, brush);
    if (!paint.valid)
        return 0;
    const Box box{rect->left, rect->top, rect->right, rect->bottom};
    // Needed before the strips below: they are one pixel thick whatever the box, so a box of zero
    // width would otherwise still get its left and right lines.
    if (box.Empty())
        return 1;
    // The strips overlap at the corners. That does no harm, because a pixel's word depends on its
    // position and not on how often it is written.
    FillBox(*context, Box{box.left, box.top, box.right, box.top + 1}, paint);
    FillBox(*context, Box{box.left, box.bottom - 1, box.right, box.bottom}, paint);
    FillBox(*context, Box{box.left, box.top, box.left + 1, box.bottom}, paint);
    FillBox(*context, Box{box.right - 1, box.top, box.right, box.bottom}, paint);
    return 1;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = Target(dc);
    if (!context)
        return FALSE;
    return PatternRop(*context, Normalised(x, y, x + width, y + height), rop) ? TRUE : FALSE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = Target(dc);
    if (!context)
        return FALSE;
    const Box box = Normalised(left, top, right, bottom);
    const PenPaint pen = PenOf(*context);
    const BrushPaint brush = BrushOf(*context, context->state.brush);
    if (pen.null) {
        // Without a pen the filled area is a pixel smaller on the right and at the bottom.
        FillBox(*context, Box{box.left, box.top, box.right - 1, box.bottom - 1}, brush);
        return TRUE;
    }
    const int w = pen.width;
    // The interior begins where the pen ends: pen width 2 on 0..10 fills 2..8. If the pen takes up
    // the whole box this one is empty and FillBox skips it.
    FillBox(*context, Box{box.left + w, box.top + w, box.right - w, box.bottom - w}, brush);
    BrushPaint line;
    line.null = false;
    line.word = pen.word;
    // The limits keep a thick pen inside the box: with width 5 on a box 3 high, the top strip ends
    // at the box's bottom.
    FillBox(*context, Box{box.left, box.top, box.right, std::min(box.top + w, box.bottom)}, line);
    FillBox(*context, Box{box.left, std::max(box.bottom - w, box.top), box.right, box.bottom}, line);
    FillBox(*context, Box{box.left, box.top, std::min(box.left + w, box.right), box.bottom}, line);
    FillBox(*context, Box{std::max(box.right - w, box.left), box.top, box.right, box.bottom}, line);
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = Target(dc);
    if (!context)
        return FALSE;
    const Box box = Normalised(left, top, right, bottom);
    if (box.Empty())
        return TRUE;
    const PenPaint pen = PenOf(*context);
    const BrushPaint brush = BrushOf(*context, context->state.brush);
    // Cairo centres a stroke on its path, so the path is drawn in by half the pen. On 0..20 with
    // width 2 the radius is 9 and the stroke reaches from 8 to 10 out from the centre, just inside
    // the box.
    const double inset = pen.null ? 0.0 : pen.width / 2.0;
    const double rx = (box.right - box.left) / 2.0 - inset, ry = (box.bottom - box.top) / 2.0 - inset;
    cairo_t* cr = Painter(*context->raster);
    // A pen as wide as the box or wider leaves no radius; nothing is drawn and the call still
    // succeeds.
    if (rx > 0 && ry > 0) {
        // The scale turns a unit circle into the ellipse. It is undone before stroking, as it
        // would stretch the line width too; the path itself survives cairo_restore.
        cairo_save(cr);
        cairo_translate(cr, (box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        if (!brush.null) {
            SetBrushSource(cr, *context, brush);
            // Keeps the path, which the stroke below still needs.
            cairo_fill_preserve(cr);
        }
        if (!pen.null) {
            SetCairoSource(cr, pen.word);
            cairo_set_line_width(cr, pen.width);
            cairo_stroke(cr);
        }
    }
    cairo_destroy(cr);
    return TRUE;
}

// Returns 0 for failure, which cannot be mistaken for an earlier mode, since ALTERNATE is 1 and
// WINDING is 2. It needs no raster, so it looks the DC up directly instead of through Target.
int SetPolyFillMode(HDC dc, int mode)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = winimpl::FindDc(dc);
    if (!context || (mode != ALTERNATE && mode != WINDING))
        return 0;
    const int previous = context->state.polyFillMode;
    context->state.polyFillMode = mode;
    return previous;
}

BOOL Polygon(HDC dc, const POINT* points, int count)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = Target(dc);
    if (!context || !points || count < 2)
        return FALSE;
    const PenPaint pen = PenOf(*context);
    const BrushPaint brush = BrushOf(*context, context->state.brush);
    // Two points enclose no area, so they get the outline alone. In the fill, the first
    // cairo_line_to acts as a move because the new path has no current point yet.
    if (!brush.null && count >= 3) {
        cairo_t* cr = Painter(*context->raster);
        cairo_set_fill_rule(cr, context->state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                                       : CAIRO_FILL_RULE_EVEN_ODD);
        // Pixel centres inside the outline are filled.
        for (int i = 0; i < count; ++i)
            cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
        cairo_close_path(cr);
        SetBrushSource(cr, *context, brush);
        cairo_fill(cr);
        cairo_destroy(cr);
    }
    if (!pen.null) {
        for (int i = 0; i < count; ++i) {
            const POINT& a = points[i];
            // The remainder joins the last point to the first. ThinLine leaves out a segment's
            // end, and the next segment begins there, so the outline has no gaps.
            const POINT& b = points[(i + 1) % count];
            ThinLine(*context->raster, a.x, a.y, b.x, b.y, pen.word);
        }
    }
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = Target(dc);
    if (!context || !points || count < 2)
        return FALSE;
    const PenPaint pen = PenOf(*context);
    // No segment follows the last one, so the final point stays unpainted, unlike in Polygon. The
    // DC's current position is neither read nor moved.
    for (int i = 0; !pen.null && i + 1 < count; ++i)
        ThinLine(*context->raster, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, pen.word);
    return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = winimpl::FindDc(dc);
    if (!context)
        return FALSE;
    // The old position is handed out before it is overwritten.
    if (previous)
        *previous = context->state.position;
    context->state.position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = Target(dc);
    if (!context)
        return FALSE;
    const POINT from = context->state.position;
    // The position moves before the pen is looked at, so a run of LineTo calls stays connected
    // even while a null pen is selected.
    context->state.position = POINT{x, y};
    const PenPaint pen = PenOf(*context);
    if (pen.null)
        return TRUE;
    if (pen.width <= 1) {
        ThinLine(*context->raster, from.x, from.y, x, y, pen.word);
        return TRUE;
    }
    cairo_t* cr = Painter(*context->raster);
    SetCairoSource(cr, pen.word);
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Whole numbers are pixel corners in Cairo; the half moves both ends to pixel centres. With
    // the round caps a wide line covers its end point and reaches past it, unlike ThinLine.
    cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
    cairo_line_to(cr, x + 0.5, y + 0.5);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = Target(dc);
    // CLR_INVALID has its top byte set, while ColorOfWord yields 24 bits, so the failure value
    // cannot be a real colour.
    if (!context || !context->raster->Contains(x, y))
        return CLR_INVALID;
    return winimpl::ColorOfWord(context->raster->At(x, y));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = Target(dc);
    if (!context || !context->raster->Contains(x, y))
        return static_cast<COLORREF>(-1);
    // WordOf drops the top byte of the COLORREF and makes the pixel opaque; the value returned is
    // cut to 24 bits to match.
    context->raster->Put(x, y, winimpl::WordOf(color));
    return color & 0xFFFFFF;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    // Equal sizes make the mapping one to one. A negative width flips both sides, and the two
    // flips cancel, so nothing is mirrored. StretchBlt takes the lock.
    return StretchBlt(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

namespace {

// Maps destination pixels to source pixels of a transfer, nearest pixel first.
struct Stretch {
    int x, y, width, height;
    int sourceX, sourceY, sourceWidth, sourceHeight;
    bool flipX = false, flipY = false;

    // Must run before the mappings below. It turns negative sizes positive and moves the corner: x
    // 10 with width -4 becomes x 6 with width 4, flipped. False means one of the sizes is zero,
    // which would leave nothing to copy or divide by zero.
    bool Normalise()
    {
        if (width < 0) { x += width; width = -width; flipX = !flipX; }
        if (height < 0) { y += height; height = -height; flipY = !flipY; }
        if (sourceWidth < 0) { sourceX += sourceWidth; sourceWidth = -sourceWidth; flipX = !flipX; }
        if (sourceHeight < 0) { sourceY += sourceHeight; sourceHeight = -sourceHeight; flipY = !flipY; }
        return width > 0 && height > 0 && sourceWidth > 0 && sourceHeight > 0;
    }
    int SourceColumn(int i) const
    {
        // Takes the source pixel under the centre of destination pixel i, in 64 bits so that the
        // product does not overflow. Stretching 2 columns to 4 reads 0, 0, 1, 1; shrinking 4 to 2
        // reads 1 and 3. A flip counts the same result from the far end.
        int u = static_cast<int>((int64_t(i) * 2 + 1) * sourceWidth / (int64_t(width) * 2));
        return sourceX + (flipX ? sourceWidth - 1 - u : u);
    }
    int SourceRow(int j) const
    {
        int v = static_cast<int>((int64_t(j) * 2 + 1) * sourceHeight / (int64_t(height) * 2));
        return sourceY + (flipY ? sourceHeight - 1 - v : v);
    }
};

// Copies the source words first, so that a transfer within one raster reads
// what was there before it began.
template <typename Write>
void Transfer(CRaster& dest, CRaster& source, const Stretch& s, Write write)
{
    source.Flush();
    dest.Flush();
    // The whole source is copied, not just the part in use, so the cost grows with the source
    // raster even for a small transfer.
    std::vector<uint32_t> copy(size_t(source.Width()) * source.Height());
    std::copy(source.Bits(), source.Bits() + copy.size(), copy.begin());
    uint32_t* bits = dest.Bits();
    for (int j = 0; j < s.height; ++j) {
        const int dy = s.y + j, sy = s.SourceRow(j);
        // Pixels outside either raster are skipped, not cut off beforehand, so the remaining ones
        // keep their place in the mapping.
        if (dy < 0 || dy >= dest.Height() || sy < 0 || sy >= source.Height())
            continue;
        for (int i = 0; i < s.width; ++i) {
            const int dx = s.x + i, sx = s.SourceColumn(i);
            if (dx < 0 || dx >= dest.Width() || sx < 0 || sx >= source.Width())
                continue;
            uint32_t& word = bits[size_t(dy) * dest.Width() + dx];
            // The callback gets the old destination word and the source word and returns the new
            // one; Combine and the blend below plug in here.
            word = write(word, copy[size_t(sy) * source.Width() + sx]);
        }
    }
    dest.MarkDirty();
}

}  // namespace

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* target = Target(dest);
    if (!target)
        return FALSE;
    // Handled before the source is looked up, so these operations work with a null source DC. Any
    // other code must be one that Combine knows.
    if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATINVERT)
        return PatternRop(*target, Normalised(x, y, x + width, y + height), rop) ? TRUE : FALSE;
    if (rop != SRCCOPY && rop != SRCPAINT && rop != SRCAND && rop != SRCINVERT)
        return FALSE;
    DeviceContext* from = Target(source);
    if (!from)
        return FALSE;
    Stretch s{x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight};
    if (!s.Normalise())
        return TRUE;
    Transfer(*target->raster, *from->raster, s, [rop](uint32_t d, uint32_t w) { return Combine(d, w, rop); });
    return TRUE;
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* target = Target(dest);
    DeviceContext* from = Target(source);
    if (!target || !from || blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0)
        return FALSE;
    // The real call refuses negative sizes and source rectangles outside the source.
    if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0 || sourceX < 0 || sourceY < 0 ||
        sourceX + sourceWidth > from->raster->Width() || sourceY + sourceHeight > from->raster->Height()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Stretch s{x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight};
    // Negative sizes were refused above, so nothing is flipped here; false means a size of zero,
    // which succeeds without painting.
    if (!s.Normalise())
        return TRUE;
    const uint32_t constant = blend.SourceConstantAlpha;
    const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    Transfer(*target->raster, *from->raster, s, [constant, perPixel](uint32_t d, uint32_t w) {
        auto channel = [](uint32_t v, int shift) { return (v >> shift) & 0xFF; };
        // The weight of the source: its own alpha, if used, scaled by the constant. Adding 127
        // before dividing by 255 rounds to the nearest value.
        const uint32_t sourceAlpha = perPixel ? (channel(w, 24) * constant + 127) / 255 : constant;
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            // Without per-pixel alpha the source counts as opaque. Premultiplied colours are
            // scaled by the constant alone: 0x80800000 over 0xFF0000FF with constant 255 gives red
            // 128, blue 127 and alpha 255, that is 0xFF80007F.
            uint32_t s = shift == 24 ? (perPixel ? channel(w, 24) : 255) : channel(w, shift);
            s = (s * constant + 127) / 255;
            const uint32_t c = s + (channel(d, shift) * (255 - sourceAlpha) + 127) / 255;
            // A source word whose colour exceeds its alpha can push the sum past 255, and the
            // excess would run into the next channel: 255 at alpha 128 over 255 gives 382, cut to
            // 255.
            out |= std::min<uint32_t>(c, 255) << shift;
        }
        return out;
    });
    return TRUE;
}
