// GDI+ brushes, pens and fonts: plain records that Graphics turns into Cairo sources.
#include <cmath>
#include <cwchar>

#include "win/gdiplus.h"

namespace Gdiplus {

Status SolidBrush::GetColor(Color* color) const
{
    if (!color)
        return SetStatus(InvalidParameter);
    *color = m_color;
    return Ok;
}

Status SolidBrush::SetColor(const Color& color)
{
    m_color = color;
    return Ok;
}

namespace {
bool Finite(REAL v) { return std::isfinite(v); }
}  // namespace

// Stores the geometry even when it is unusable and then marks the brush broken, which Fill checks
// before it builds a pattern.
void LinearGradientBrush::Init(REAL x0, REAL y0, REAL x1, REAL y1, RectF bounds)
{
    m_start = PointF(x0, y0);
    m_end = PointF(x1, y1);
    m_bounds = bounds;
    if (!Finite(x0) || !Finite(y0) || !Finite(x1) || !Finite(y1) || (x0 == x1 && y0 == y1))
        Broken(InvalidParameter);  // a gradient needs a direction
}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
{
    m_colors[0] = color1;
    m_colors[1] = color2;
    const REAL l = rect.X, t = rect.Y, r = rect.X + rect.Width, b = rect.Y + rect.Height;
    // The negated tests also catch NaN sizes. Passing the same point twice makes Init mark the
    // brush broken, so an empty rectangle is rejected in that one place.
    if (!(rect.Width > 0) || !(rect.Height > 0)) {
        Init(l, t, l, t, rect);
        return;
    }
    // For a rectangle at (10, 20) sized 100 by 50, horizontal runs from (10, 20) to (110, 20) and
    // backward diagonal from (110, 20) to (10, 70). An unknown mode ends up broken, like an empty
    // rectangle.
    switch (mode) {
    case LinearGradientModeHorizontal: Init(l, t, r, t, rect); break;
    case LinearGradientModeVertical: Init(l, t, l, b, rect); break;
    case LinearGradientModeForwardDiagonal: Init(l, t, r, b, rect); break;
    case LinearGradientModeBackwardDiagonal: Init(r, t, l, b, rect); break;
    default: Init(l, t, l, t, rect); break;
    }
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : LinearGradientBrush(RectF(REAL(rect.X), REAL(rect.Y), REAL(rect.Width), REAL(rect.Height)), color1, color2,
                          mode)
{
}

LinearGradientBrush::LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1,
                                         const Color& color2)
{
    m_colors[0] = color1;
    m_colors[1] = color2;
    // The bounds are the box around both points, whichever comes first: (30, 10) and (10, 50) give
    // a box at (10, 10) sized 20 by 40.
    Init(point1.X, point1.Y, point2.X, point2.Y,
         RectF(std::fmin(point1.X, point2.X), std::fmin(point1.Y, point2.Y), std::fabs(point2.X - point1.X),
               std::fabs(point2.Y - point1.Y)));
}

LinearGradientBrush::LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1,
                                         const Color& color2)
    : LinearGradientBrush(PointF(REAL(point1.X), REAL(point1.Y)), PointF(REAL(point2.X), REAL(point2.Y)), color1,
                          color2)
{
}

// Checks the whole input before touching the stored stops, so a rejected call leaves the earlier
// ones in force.
Status LinearGradientBrush::SetInterpolationColors(const Color* colors, const REAL* positions, INT count)
{
    if (!colors || !positions || count < 2 || positions[0] != 0.0f || positions[count - 1] != 1.0f)
        return SetStatus(InvalidParameter);
    // Equal neighbours pass and give a hard colour edge; the negated comparison turns NaN away.
    for (INT i = 1; i < count; ++i)
        if (!(positions[i] >= positions[i - 1]))
            return SetStatus(InvalidParameter);
    // Both vectors must end up the same length, because Fill walks them with one index.
    m_presetColors.clear();
    m_presetPositions.assign(positions, positions + count);
    for (INT i = 0; i < count; ++i)
        m_presetColors.push_back(colors[i].GetValue());
    return Ok;
}

Status LinearGradientBrush::SetLinearColors(const Color& color1, const Color& color2)
{
    m_colors[0] = color1;
    m_colors[1] = color2;
    return Ok;
}

Status LinearGradientBrush::SetWrapMode(WrapMode mode)
{
    if (mode < WrapModeTile || mode > WrapModeClamp)
        return SetStatus(InvalidParameter);
    m_wrap = mode;
    return Ok;
}

Status LinearGradientBrush::GetRectangle(RectF* rect) const
{
    if (!rect)
        return SetStatus(InvalidParameter);
    *rect = m_bounds;
    return Ok;
}

Pen::Pen(const Color& color, REAL width) : m_color(color), m_width(width)
{
    if (!std::isfinite(width))
        Broken(InvalidParameter);
}

Pen::Pen(const Brush* brush, REAL width) : m_width(width)
{
    if (!brush || !std::isfinite(width)) {
        Broken(InvalidParameter);
        return;
    }
    // The pen owns this copy and deletes it in its destructor, so the caller's brush may go away
    // first.
    m_brush = brush->Clone();
}

Pen::~Pen() { delete m_brush; }

Status Pen::SetColor(const Color& color)
{
    // Dropping the brush makes Stroke take its plain colour route. The pointer must be cleared
    // too, or the destructor would delete the brush again.
    delete m_brush;
    m_brush = nullptr;
    m_color = color;
    return Ok;
}

Status Pen::GetColor(Color* color) const
{
    if (!color)
        return SetStatus(InvalidParameter);
    *color = m_color;
    return Ok;
}

Status Pen::SetWidth(REAL width)
{
    if (!std::isfinite(width))
        return SetStatus(InvalidParameter);
    // Zero and negative widths are stored as given; Stroke raises them to one pixel.
    m_width = width;
    return Ok;
}

FontFamily::FontFamily(const WCHAR* name)
{
    if (!name || !*name) {
        Broken(InvalidParameter);
        return;
    }
    m_name = name;
}

Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit)
    : m_family(familyName ? familyName : L""), m_size(emSize), m_style(style), m_unit(unit)
{
    // A null name became an empty string above so that m_family could be built, hence the test on
    // the pointer itself. NaN fails the first size test and infinity the second.
    if (!familyName || !(emSize > 0) || !std::isfinite(emSize) || unit == UnitDisplay)
        Broken(InvalidParameter);
}

// A null family is passed on as a null name, which the other constructor rejects.
Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : Font(family ? family->Name() : nullptr, emSize, style, unit)
{
}

// The size is kept in pixels, so PixelSize returns it unchanged: a height of -16 gives 16, 20
// gives 16 and 0 gives 12.
Font::Font(HDC dc, HFONT font) : m_size(0), m_style(FontStyleRegular), m_unit(UnitPixel)
{
    LOGFONTW record{};
    if (!dc || !font || GetObjectW(font, sizeof record, &record) != int(sizeof record)) {
        Broken(InvalidParameter);
        return;
    }
    // The face name may fill its array without a terminator, so the length is capped at
    // LF_FACESIZE.
    m_family.assign(record.lfFaceName, wcsnlen(record.lfFaceName, LF_FACESIZE));
    // A cell height holds some leading above the characters; most faces give it about a fifth.
    m_size = record.lfHeight < 0 ? REAL(-record.lfHeight) : record.lfHeight > 0 ? record.lfHeight * 0.8f : 12.0f;
    m_style = (record.lfWeight >= 600 ? FontStyleBold : 0) | (record.lfItalic ? FontStyleItalic : 0) |
              (record.lfUnderline ? FontStyleUnderline : 0);
}

REAL Font::PixelSize() const
{
    // Converts at 96 pixels to the inch: 12 points give 16 pixels, and 300 document units or 25.4
    // millimetres give 96. The remaining units count as pixels already.
    switch (m_unit) {
    case UnitPoint: return m_size * 96.0f / 72.0f;
    case UnitInch: return m_size * 96.0f;
    case UnitDocument: return m_size * 96.0f / 300.0f;
    case UnitMillimeter: return m_size * 96.0f / 25.4f;
    default: return m_size;
    }
}

}  // namespace Gdiplus
