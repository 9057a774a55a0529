// GDI+ Graphics: painting with Cairo on an image's raster or a DC's raster.
#include <cairo.h>

#include <cmath>
#include <cwchar>

#include "win/gdiobjects.h"
#include "win/gdiplus.h"

namespace Gdiplus {

namespace {

cairo_t* Cr(void* cr) { return static_cast<cairo_t*>(cr); }

// Cairo takes channels from 0 to 1 and colour that is not premultiplied, so each byte is just
// divided by 255: 128 becomes about 0.502.
void SetColor(cairo_t* cr, const Color& color)
{
    cairo_set_source_rgba(cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0, color.GetA() / 255.0);
}

void AddStop(cairo_pattern_t* pattern, double offset, ARGB argb)
{
    const Color c(argb);
    cairo_pattern_add_color_stop_rgba(pattern, offset, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0,
                                      c.GetA() / 255.0);
}

// Keeps NaN and infinity out of Cairo. A bad matrix would put the context into an error state,
// which Cairo never clears, and later drawing on it would be ignored.
bool Finite(REAL a, REAL b, REAL c, REAL d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Decides both the antialiasing of shapes and the line ends in Stroke; the default mode counts as
// not smooth.
bool Smooth(SmoothingMode mode) { return mode == SmoothingModeAntiAlias || mode == SmoothingModeHighQuality; }

}  // namespace

Graphics::Graphics(HDC dc)
{
    // Held while the DC's raster is looked up and attached. Attach takes a shared reference, so
    // the raster outlives the lock. A DC without a raster leaves the object broken.
    std::lock_guard<std::recursive_mutex> lock(winimpl::GdiMutex());
    Attach(winimpl::RasterOfDc(dc));
}

Graphics::Graphics(Image* image)
{
    if (!image || !image->m_raster) {
        Broken(InvalidParameter);
        return;
    }
    Attach(image->m_raster);
}

// Shared by both constructors. On failure m_cr stays null, and that is what Ready tests before
// each drawing call.
void Graphics::Attach(std::shared_ptr<winimpl::CRaster> raster)
{
    if (!raster) {
        Broken(InvalidParameter);
        return;
    }
    // The raster is stored first because the context is created on its surface; the shared
    // reference keeps that surface alive for as long as this object.
    m_raster = std::move(raster);
    m_cr = cairo_create(m_raster->Surface());
    // Cairo would smooth by default, so this brings the context in line with a mode for which
    // Smooth is false.
    cairo_set_antialias(Cr(m_cr), CAIRO_ANTIALIAS_NONE);
}

Graphics::~Graphics()
{
    if (m_cr) {
        // Flushing makes pending drawing reach the raster's pixels. The member m_raster is
        // released after this body has run, so the surface is still valid here.
        cairo_surface_flush(m_raster->Surface());
        cairo_destroy(Cr(m_cr));
    }
}

// The caller owns the result. It is not null even when the construction failed, so the status has
// to be checked instead.
Graphics* Graphics::FromHDC(HDC dc) { return new Graphics(dc); }
Graphics* Graphics::FromImage(Image* image) { return new Graphics(image); }

// Records the error itself, which is why callers return InvalidParameter directly instead of
// calling SetStatus again.
Status Graphics::Ready() const { return m_cr ? Ok : SetStatus(InvalidParameter); }

Status Graphics::SetSmoothingMode(SmoothingMode mode)
{
    if (Ready() != Ok)
        return InvalidParameter;
    if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias)
        return SetStatus(InvalidParameter);
    // Stored as well as applied, since Stroke reads the mode later to choose its line ends.
    m_smoothing = mode;
    cairo_set_antialias(Cr(m_cr), Smooth(mode) ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    return Ok;
}

Status Graphics::SetTextRenderingHint(TextRenderingHint hint)
{
    if (Ready() != Ok)
        return InvalidParameter;
    if (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit)
        return SetStatus(InvalidParameter);
    // Has no effect on the context yet; Text reads it and separates the two single-bit hints from
    // the rest.
    m_textHint = hint;
    return Ok;
}

Status Graphics::SetInterpolationMode(InterpolationMode mode)
{
    if (Ready() != Ok)
        return InvalidParameter;
    if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic)
        return SetStatus(InvalidParameter);
    // Read by DrawImage, which turns it into a Cairo filter for each image drawn.
    m_interpolation = mode;
    return Ok;
}

Status Graphics::Clear(const Color& color)
{
    if (Ready() != Ok)
        return InvalidParameter;
    cairo_t* cr = Cr(m_cr);
    cairo_save(cr);
    // The source operator replaces pixels, alpha included. With Cairo's default operator a
    // transparent colour would leave the old picture in place. The restore below brings back the
    // former operator and source.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    SetColor(cr, color);
    cairo_paint(cr);
    cairo_restore(cr);
    return Ok;
}

// Paints the current path and leaves it empty on success and failure alike, so nothing leaks into
// the next shape. It does not test m_cr, so callers must have passed Ready first.
Status Graphics::Fill(const Brush* brush)
{
    cairo_t* cr = Cr(m_cr);
    if (auto* solid = dynamic_cast<const SolidBrush*>(brush)) {
        Color color;
        solid->GetColor(&color);
        SetColor(cr, color);
        cairo_fill(cr);
        return Ok;
    }
    auto* gradient = dynamic_cast<const LinearGradientBrush*>(brush);
    // A null brush fails both casts and ends here too, as does a brush of another kind. The path
    // has already been built by the caller and must be dropped.
    if (!gradient || gradient->m_broken != Ok) {
        cairo_new_path(cr);
        return SetStatus(InvalidParameter);
    }
    cairo_pattern_t* pattern =
        cairo_pattern_create_linear(gradient->m_start.X, gradient->m_start.Y, gradient->m_end.X, gradient->m_end.Y);
    // Preset stops win over the two plain colours. SetInterpolationColors guarantees that they run
    // from 0 to 1 without falling.
    if (gradient->m_presetColors.size() >= 2) {
        for (size_t i = 0; i < gradient->m_presetColors.size(); ++i)
            AddStop(pattern, gradient->m_presetPositions[i], gradient->m_presetColors[i]);
    } else {
        AddStop(pattern, 0.0, gradient->m_colors[0].GetValue());
        AddStop(pattern, 1.0, gradient->m_colors[1].GetValue());
    }
    // Sets what is painted beyond the two end points: tile starts the ramp again, clamp continues
    // the end colours, and the flip modes run it back and forth.
    switch (gradient->m_wrap) {
    case WrapModeTile: cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT); break;
    case WrapModeClamp: cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD); break;
    default: cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REFLECT); break;
    }
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases just the one made here.
    cairo_pattern_destroy(pattern);
    return Ok;
}

// Like Fill, consumes the current path on each route and expects a context that passed Ready.
// Paths arrive already shifted to pixel centres.
Status Graphics::Stroke(const Pen* pen)
{
    cairo_t* cr = Cr(m_cr);
    if (!pen || pen->m_broken != Ok) {
        cairo_new_path(cr);
        return SetStatus(InvalidParameter);
    }
    // A width of 0 or below still draws one pixel wide. Without smoothing the
    // end points are drawn too; with it the ends are flat at the points.
    cairo_set_line_width(cr, pen->m_width > 1.0f ? pen->m_width : 1.0);
    // A one-pixel line from x 2 to 5 is placed at 2.5 to 5.5. Square ends add half a pixel on each
    // side, giving 2 to 6, which covers pixels 2 through 5.
    cairo_set_line_cap(cr, Smooth(m_smoothing) ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // Draws with a brush in three steps: the line goes into a group that serves as mask, the brush
    // fills the whole raster in a second group, and the second is painted through the first.
    if (pen->m_brush) {
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_new_path(cr);
        // Stroke into a path of its own so that the brush's fill applies to the line.
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
        cairo_push_group(cr);
        // The colour does not matter, but it must be opaque, because cairo_mask uses just the
        // alpha of the mask.
        SetColor(cr, Color(0xFF000000u));
        cairo_stroke_preserve(cr);
        cairo_pattern_t* mask = cairo_pop_group(cr);
        // The preserving stroke kept the line's path, which would otherwise join the rectangle
        // that Fill is about to paint.
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, m_raster->Width(), m_raster->Height());
        // Saved so that the painted group does not stay behind as the context's source.
        cairo_save(cr);
        cairo_push_group(cr);
        // If the brush is broken, Fill paints nothing and the group stays empty. The steps below
        // still run, so that each group is popped and released before the status is returned.
        Status status = Fill(pen->m_brush);
        cairo_pattern_t* painted = cairo_pop_group(cr);
        cairo_set_source(cr, painted);
        cairo_mask(cr, mask);
        cairo_restore(cr);
        cairo_pattern_destroy(painted);
        cairo_pattern_destroy(mask);
        cairo_new_path(cr);
        return status;
    }
    SetColor(cr, pen->m_color);
    cairo_stroke(cr);
    return Ok;
}

// Strokes sit on pixel centres, which GDI+ puts on whole coordinates.
Status Graphics::RectanglePath(REAL x, REAL y, REAL width, REAL height, bool stroke)
{
    if (Ready() != Ok)
        return InvalidParameter;
    // Checked before anything is added, so a rejected call leaves no path behind.
    if (!Finite(x, y, width, height))
        return SetStatus(InvalidParameter);
    // A negative size adds no path but still reports Ok, so the Fill or Stroke that follows has
    // nothing to paint. Zero passes, which lets a pen draw a flat rectangle as a line.
    if (width < 0 || height < 0)
        return Ok;
    // Drawing x 10 with width 20 puts the edges at 10.5 and 30.5, so a one-pixel pen covers
    // columns 10 and 30 exactly.
    const double offset = stroke ? 0.5 : 0.0;
    cairo_rectangle(Cr(m_cr), x + offset, y + offset, width, height);
    return Ok;
}

Status Graphics::EllipsePath(REAL x, REAL y, REAL width, REAL height, bool stroke)
{
    if (Ready() != Ok)
        return InvalidParameter;
    if (!Finite(x, y, width, height))
        return SetStatus(InvalidParameter);
    // Stricter than the rectangle: a zero size would make the scale below singular and put the
    // context into an error state.
    if (!(width > 0) || !(height > 0))
        return Ok;
    const double offset = stroke ? 0.5 : 0.0;
    cairo_t* cr = Cr(m_cr);
    cairo_save(cr);
    // Builds a unit circle under a moved and stretched coordinate system. For x 10 and width 20
    // the centre is at 20 with radius 10, or at 20.5 when stroked.
    cairo_translate(cr, x + width / 2.0 + offset, y + height / 2.0 + offset);
    cairo_scale(cr, width / 2.0, height / 2.0);
    // Without a new sub-path Cairo would join the arc to any earlier current point with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Cairo keeps the finished path when the matrix is restored. Restoring before the stroke keeps
    // the pen from being stretched along with the circle.
    cairo_restore(cr);
    return Ok;
}

// The common route of the rectangle and ellipse fills: check the brush, build the path without the
// half-pixel shift, then let Fill consume it.
Status Graphics::FillShape(const Brush* brush, bool ellipse, REAL x, REAL y, REAL width, REAL height)
{
    if (!brush)
        return SetStatus(InvalidParameter);
    const Status status = ellipse ? EllipsePath(x, y, width, height, false) : RectanglePath(x, y, width, height, false);
    // A status other than Ok was already recorded by the path method, and no path was added in
    // that case.
    return status == Ok ? Fill(brush) : status;
}

// The pen's counterpart of FillShape; passing true moves the outline onto pixel centres.
Status Graphics::DrawShape(const Pen* pen, bool ellipse, REAL x, REAL y, REAL width, REAL height)
{
    if (!pen)
        return SetStatus(InvalidParameter);
    const Status status = ellipse ? EllipsePath(x, y, width, height, true) : RectanglePath(x, y, width, height, true);
    return status == Ok ? Stroke(pen) : status;
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return FillShape(brush, false, x, y, width, height);
}
Status Graphics::FillRectangle(const Brush* brush, const RectF& r) { return FillShape(brush, false, r.X, r.Y, r.Width, r.Height); }
Status Graphics::FillRectangle(const Brush* brush, const Rect& r)
{
    return FillShape(brush, false, REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height));
}
Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height)
{
    return FillShape(brush, false, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return DrawShape(pen, false, x, y, width, height);
}
Status Graphics::DrawRectangle(const Pen* pen, const RectF& r) { return DrawShape(pen, false, r.X, r.Y, r.Width, r.Height); }
Status Graphics::DrawRectangle(const Pen* pen, const Rect& r)
{
    return DrawShape(pen, false, REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height));
}
Status Graphics::DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height)
{
    return DrawShape(pen, false, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    if (Ready() != Ok)
        return InvalidParameter;
    // The pen is tested here, before the path is begun, and Stroke tests whether it is broken.
    if (!pen || !Finite(x1, y1, x2, y2))
        return SetStatus(InvalidParameter);
    cairo_t* cr = Cr(m_cr);
    cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
    return Stroke(pen);
}
Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2)
{
    return DrawLine(pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}
// Integer coordinates select the INT overload above, which widens them; the PointF version goes
// straight to the REAL one.
Status Graphics::DrawLine(const Pen* pen, const Point& a, const Point& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
Status Graphics::DrawLine(const Pen* pen, const PointF& a, const PointF& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return FillShape(brush, true, x, y, width, height);
}
Status Graphics::FillEllipse(const Brush* brush, const RectF& r) { return FillShape(brush, true, r.X, r.Y, r.Width, r.Height); }
Status Graphics::FillEllipse(const Brush* brush, const Rect& r)
{
    return FillShape(brush, true, REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height));
}
Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height)
{
    return FillShape(brush, true, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return DrawShape(pen, true, x, y, width, height);
}
Status Graphics::DrawEllipse(const Pen* pen, const RectF& r) { return DrawShape(pen, true, r.X, r.Y, r.Width, r.Height); }
Status Graphics::DrawEllipse(const Pen* pen, const Rect& r)
{
    return DrawShape(pen, true, REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height));
}
Status Graphics::DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height)
{
    return DrawShape(pen, true, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status Graphics::DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                           Unit srcUnit, const ImageAttributes*, void*, void*)
{
    if (Ready() != Ok)
        return InvalidParameter;
    // A missing or failed image draws nothing, as GDI+ does.
    if (!image || !image->m_raster || (srcUnit != UnitPixel && srcUnit != UnitWorld) ||
        !Finite(dest.X, dest.Y, dest.Width, dest.Height) || !Finite(srcX, srcY, srcWidth, srcHeight))
        return SetStatus(InvalidParameter);
    // Besides skipping empty work, this keeps the divisions below away from zero. A negative
    // destination size is let through and mirrors the image.
    if (dest.Width == 0 || dest.Height == 0 || !(srcWidth > 0) || !(srcHeight > 0))
        return Ok;
    cairo_t* cr = Cr(m_cr);
    // The source raster is flushed before Cairo reads its surface.
    image->m_raster->Flush();
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image->m_raster->Surface());
    cairo_matrix_t matrix;
    // Pattern space is image space: map the destination onto the source rectangle.
    cairo_matrix_init_translate(&matrix, srcX, srcY);
    cairo_matrix_scale(&matrix, srcWidth / dest.Width, srcHeight / dest.Height);
    // Cairo applies the last added step first: subtract the destination, scale, add the source.
    // With destination x 100 and width 50, and source x 10 and width 100, x 110 becomes 10, then
    // 20, then 30.
    cairo_matrix_translate(&matrix, -dest.X, -dest.Y);
    cairo_pattern_set_matrix(pattern, &matrix);
    // Filters also sample just outside the image; repeating the edge pixels keeps transparency
    // from bleeding into the border.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // The default mode and the plain bilinear one share the last case.
    switch (m_interpolation) {
    case InterpolationModeNearestNeighbor: cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST); break;
    case InterpolationModeHighQuality: case InterpolationModeBicubic: case InterpolationModeHighQualityBicubic:
    case InterpolationModeHighQualityBilinear:
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        break;
    default: cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR); break;
    }
    // The save covers the source pattern. The path is not part of Cairo's saved state, so it is
    // cleared separately.
    cairo_save(cr);
    cairo_new_path(cr);
    // A negative size is turned into a proper rectangle: x 100 with width -50 covers 50 to 100,
    // while the matrix maps 100 to the source's left edge and 50 to its right.
    cairo_rectangle(cr, std::fmin(dest.X, dest.X + dest.Width), std::fmin(dest.Y, dest.Y + dest.Height),
                    std::fabs(dest.Width), std::fabs(dest.Height));
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    return Ok;
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight,
                           Unit srcUnit, const ImageAttributes* attributes, void* callback, void* callbackData)
{
    return DrawImage(image, RectF(REAL(dest.X), REAL(dest.Y), REAL(dest.Width), REAL(dest.Height)), REAL(srcX),
                     REAL(srcY), REAL(srcWidth), REAL(srcHeight), srcUnit, attributes, callback, callbackData);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height)
{
    // The raster is needed right here for its size, so this test cannot be left to the full
    // overload, which takes the whole image as source.
    if (!image || !image->m_raster)
        return SetStatus(InvalidParameter);
    return DrawImage(image, RectF(x, y, width, height), 0, 0, REAL(image->m_raster->Width()),
                     REAL(image->m_raster->Height()), UnitPixel);
}
Status Graphics::DrawImage(Image* image, const RectF& d) { return DrawImage(image, d.X, d.Y, d.Width, d.Height); }
Status Graphics::DrawImage(Image* image, const Rect& d)
{
    return DrawImage(image, REAL(d.X), REAL(d.Y), REAL(d.Width), REAL(d.Height));
}
Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height)
{
    return DrawImage(image, REAL(x), REAL(y), REAL(width), REAL(height));
}
// Draws at natural size, one image pixel to one unit.
Status Graphics::DrawImage(Image* image, REAL x, REAL y)
{
    if (!image || !image->m_raster)
        return SetStatus(InvalidParameter);
    return DrawImage(image, x, y, REAL(image->m_raster->Width()), REAL(image->m_raster->Height()));
}
Status Graphics::DrawImage(Image* image, INT x, INT y) { return DrawImage(image, REAL(x), REAL(y)); }

// Serves both drawing and measuring, so the two agree on face, size and position. A non-null
// measure selects measuring and needs no brush; bounded turns on alignment and clipping.
Status Graphics::Text(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                      const StringFormat* format, const Brush* brush, bool bounded, RectF* measure)
{
    if (Ready() != Ok)
        return InvalidParameter;
    if (!text || !font || font->GetLastStatus() != Ok || (!brush && !measure) ||
        !Finite(layout.X, layout.Y, layout.Width, layout.Height))
        return SetStatus(InvalidParameter);
    winimpl::ReleaseFontsAtExit();
    // A negative length means the text ends at its terminator. Otherwise the length is an upper
    // limit: 10 with the text "abc" gives 3.
    const size_t count = length < 0 ? std::wcslen(text) : wcsnlen(text, size_t(length));
    const std::string utf8 = winimpl::Utf8(text, count);
    std::string face = winimpl::Utf8(font->FamilyName().c_str(), font->FamilyName().size());
    // These dialog names stand for a system default rather than a real face, so the generic family
    // is used.
    if (face.empty() || face == "MS Shell Dlg" || face == "MS Shell Dlg 2")
        face = "sans-serif";
    cairo_t* cr = Cr(m_cr);
    // Font, clip, antialiasing and source all change below; the matching restore returns the
    // context to the caller's settings.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_select_font_face(cr, face.c_str(),
                           (font->GetStyle() & FontStyleItalic) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           (font->GetStyle() & FontStyleBold) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, std::fmin(std::fmax(font->PixelSize(), 1.0f), 2000.0f));
    cairo_font_options_t* options = cairo_font_options_create();
    const bool singleBit = m_textHint == TextRenderingHintSingleBitPerPixel ||
                           m_textHint == TextRenderingHintSingleBitPerPixelGridFit;
    cairo_font_options_set_antialias(options, singleBit ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_text_extents_t te;
    cairo_text_extents(cr, utf8.c_str(), &te);
    // The advance counts leading and trailing spaces, which the ink extents would miss. The height
    // comes from the font, so it is the same for any text.
    const double width = te.x_advance, height = fe.ascent + fe.descent;
    double x = layout.X, y = layout.Y;
    // In a layout at x 10 with width 100, text 40 wide starts at 40 when centred and at 70 when
    // far. Text wider than the layout moves out past the left edge instead.
    if (bounded && format) {
        if (format->GetAlignment() == StringAlignmentCenter)
            x += (layout.Width - width) / 2;
        else if (format->GetAlignment() == StringAlignmentFar)
            x += layout.Width - width;
        if (format->GetLineAlignment() == StringAlignmentCenter)
            y += (layout.Height - height) / 2;
        else if (format->GetLineAlignment() == StringAlignmentFar)
            y += layout.Height - height;
    }
    Status status = Ok;
    if (measure) {
        *measure = RectF(REAL(x), REAL(y), REAL(width), REAL(height));
    } else {
        // A layout without a positive size is not used as a clip, since it would hide the text
        // completely.
        if (bounded && layout.Width > 0 && layout.Height > 0) {
            cairo_rectangle(cr, layout.X, layout.Y, layout.Width, layout.Height);
            cairo_clip(cr);
        }
        // Cairo places text by its baseline, so the ascent is added to the top.
        cairo_move_to(cr, x, y + fe.ascent);
        // The text becomes a path so that Fill can paint it with a gradient as well as a solid
        // colour. Being a path, it follows the context's antialiasing rather than the font
        // options, hence the next line.
        cairo_text_path(cr, utf8.c_str());
        cairo_set_antialias(cr, singleBit ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
        status = Fill(brush);
    }
    cairo_restore(cr);
    return status;
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush)
{
    if (!brush)
        return SetStatus(InvalidParameter);
    // The layout carries just the origin; with bounded false its zero size causes neither
    // alignment nor clipping.
    return Text(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush, false, nullptr);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                            const StringFormat* format, const Brush* brush)
{
    if (!brush)
        return SetStatus(InvalidParameter);
    return Text(text, length, font, layout, format, brush, true, nullptr);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin, RectF* bounds)
{
    if (!bounds)
        return SetStatus(InvalidParameter);
    // The missing brush is accepted because bounds is not null, and the origin becomes the corner
    // of the measured box.
    return Text(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, nullptr, false, bounds);
}

}  // namespace Gdiplus
