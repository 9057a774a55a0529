// Text on a DC: fonts are LOGFONTW records drawn with Cairo's toy font API.
// Measuring and drawing use the same face and size, so extents agree with
// what is painted.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "win/gdi.h"
#include "win/gdiobjects.h"
#include "win/kernel.h"

namespace {

using winimpl::CRaster;
using winimpl::DeviceContext;
// The mutex is recursive, so a thread that already holds it can enter another of these functions.
typedef std::lock_guard<std::recursive_mutex> GdiLock;

// A Cairo context set up with a DC's font: on the DC's raster, or on a
// scratch surface when only measuring.
class CTextPainter {
public:
    CTextPainter(const DeviceContext& dc, CRaster* raster)
    {
        winimpl::ReleaseFontsAtExit();
        // A context needs some surface even for measuring; one pixel is enough because nothing is
        // painted on it.
        m_scratch = raster ? nullptr : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        m_cr = cairo_create(raster ? raster->Surface() : m_scratch);
        const LOGFONTW font = winimpl::FontOfDc(dc);
        std::string face = winimpl::Utf8(font.lfFaceName, wcsnlen(font.lfFaceName, LF_FACESIZE));
        if (face.empty() || face == "System" || face == "MS Shell Dlg" || face == "MS Shell Dlg 2")
            face = "sans-serif";
        cairo_select_font_face(m_cr, face.c_str(), font.lfItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               font.lfWeight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        // A negative height is the character height (the em), a positive one
        // the cell height, which includes the internal leading.
        double em = 12.0;
        if (font.lfHeight < 0) {
            em = -static_cast<double>(font.lfHeight);
        } else if (font.lfHeight > 0) {
            // The em for a given cell height depends on the face, so the font is first measured at
            // 100. If the cell there is 125, a height of 20 gives an em of 16.
            cairo_set_font_size(m_cr, 100.0);
            cairo_font_extents_t unit;
            cairo_font_extents(m_cr, &unit);
            const double cell = unit.ascent + unit.descent;
            // A font that reports no height would divide by zero, so the requested height is used
            // as the em.
            em = cell > 0 ? font.lfHeight * 100.0 / cell : font.lfHeight;
        }
        em = std::min(std::max(em, 1.0), 2000.0);
        cairo_set_font_size(m_cr, em);
        // Must follow the final size, since the probe above left the font at 100; Ascent and
        // Height are computed from this record.
        cairo_font_extents(m_cr, &m_extents);
        m_underline = font.lfUnderline != 0;
    }
    ~CTextPainter()
    {
        // Just the scratch surface is released here, as the raster's surface belongs to the
        // raster.
        cairo_destroy(m_cr);
        if (m_scratch)
            cairo_surface_destroy(m_scratch);
    }
    // A copy would destroy the same context and scratch surface twice.
    CTextPainter(const CTextPainter&) = delete;
    CTextPainter& operator=(const CTextPainter&) = delete;

    int Ascent() const { return static_cast<int>(std::ceil(m_extents.ascent)); }
    // Rounds each part up on its own so that height minus ascent is a whole descent: 14.2 and 3.3
    // give 15 + 4 = 19, not 18.
    int Height() const { return static_cast<int>(std::ceil(m_extents.ascent) + std::ceil(m_extents.descent)); }
    bool Underline() const { return m_underline; }

    // The advance width rounded up, so spaces count and a box of this width holds the text.
    int Width(const std::wstring& text)
    {
        if (text.empty())
            return 0;
        const std::string utf8 = winimpl::Utf8(text.data(), text.size());
        cairo_text_extents_t extents;
        cairo_text_extents(m_cr, utf8.c_str(), &extents);
        return static_cast<int>(std::ceil(extents.x_advance));
    }

    // Text with its top at y; clipped to the box when one is given.
    void Draw(const DeviceContext& dc, int x, int y, const std::wstring& text, const RECT* clip)
    {
        // Undoes the clip and the colours at the end, so code that draws after this call has to
        // set its own colour.
        cairo_save(m_cr);
        if (clip) {
            cairo_rectangle(m_cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
            cairo_clip(m_cr);
        }
        const int width = Width(text);
        // The background must be painted before the text, in the same measured width, or it would
        // cover the glyphs.
        if (dc.state.bkMode == OPAQUE && width > 0) {
            SetColor(dc.state.bkColor);
            cairo_rectangle(m_cr, x, y, width, Height());
            cairo_fill(m_cr);
        }
        SetColor(dc.state.textColor);
        const std::string utf8 = winimpl::Utf8(text.data(), text.size());
        cairo_move_to(m_cr, x, y + Ascent());
        cairo_show_text(m_cr, utf8.c_str());
        if (m_underline && width > 0)
            Line(x, y + Ascent() + 1, width);
        cairo_restore(m_cr);
    }

    // Fills a one-pixel-high bar in the current colour, which the caller sets first. Whole
    // coordinates keep it on a single pixel row.
    void Line(int x, int y, int width)
    {
        cairo_rectangle(m_cr, x, y, width, 1);
        cairo_fill(m_cr);
    }
    void SetColor(COLORREF color)
    {
        cairo_set_source_rgb(m_cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    }

private:
    cairo_surface_t* m_scratch;
    cairo_t* m_cr;
    cairo_font_extents_t m_extents;
    bool m_underline = false;
};

// A null text gives an empty string, a negative count reads to the terminator, and any other count
// is an upper limit that a terminator cuts short.
std::wstring TextOf(LPCWSTR text, int count)
{
    if (!text)
        return std::wstring();
    if (count < 0)
        return std::wstring(text);
    return std::wstring(text, wcsnlen(text, size_t(count)));
}

// A line of DrawTextW with its mnemonic: the position of the underlined character, or npos.
struct TextLine {
    std::wstring text;
    // An index into text after the prefixes were removed, not into the caller's string.
    size_t mnemonic = std::wstring::npos;
};

// Removes the ampersands that mark a mnemonic: "&File" becomes "File" with index 0, and "Save &&
// E&xit" becomes "Save & Exit" with index 8. If several are marked, the last wins.
TextLine StripPrefix(const std::wstring& text, bool keepPrefix)
{
    TextLine line;
    if (keepPrefix) {
        line.text = text;
        return line;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        // Steps past the ampersand so that the character after it is copied below; a doubled one
        // therefore leaves a single ampersand and no mark.
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != L'&')
                line.mnemonic = line.text.size();
        } else if (text[i] == L'&') {
            // An ampersand at the very end has nothing to mark and is dropped.
            continue;
        }
        line.text += text[i];
    }
    return line;
}

std::vector<TextLine> SplitLines(const std::wstring& text, UINT format, int width, CTextPainter& painter)
{
    std::vector<std::wstring> raw;
    // Line breaks are removed without a space in their place, so "a", a break and "b" become "ab".
    if (format & DT_SINGLELINE) {
        std::wstring one;
        for (wchar_t c : text)
            if (c != L'\r' && c != L'\n')
                one += c;
        raw.push_back(one);
    } else {
        std::wstring current;
        for (wchar_t c : text) {
            // Ignoring the carriage return makes a CR LF pair count as one break.
            if (c == L'\r')
                continue;
            if (c == L'\n') {
                raw.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        // The rest is added even when empty, so the result has at least one line and text ending
        // in a break gets an empty last one.
        raw.push_back(current);
    }
    std::vector<TextLine> lines;
    for (const std::wstring& piece : raw) {
        // Prefixes go before the width is measured, so a removed ampersand cannot cause a wrap.
        TextLine line = StripPrefix(piece, (format & DT_NOPREFIX) != 0);
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || painter.Width(line.text) <= width) {
            lines.push_back(line);
            continue;
        }
        // Greedy breaking at spaces; a word longer than the width stands alone.
        std::wstring current;
        size_t start = 0;
        while (start <= line.text.size()) {
            size_t end = line.text.find(L' ', start);
            if (end == std::wstring::npos)
                end = line.text.size();
            const std::wstring word = line.text.substr(start, end - start);
            const std::wstring joined = current.empty() ? word : current + L' ' + word;
            // With room for seven equal characters, "one two three" first grows to "one two";
            // adding "three" is too wide, so that line is stored and "three" starts the next. The
            // empty test stops a long first word from producing a blank line.
            if (!current.empty() && painter.Width(joined) > width) {
                lines.push_back(TextLine{current});
                current = word;
            } else {
                current = joined;
            }
            // Skips the space. After the last word this lands beyond the text's size and ends the
            // loop.
            start = end + 1;
        }
        lines.push_back(TextLine{current});
    }
    return lines;
}

void Ellipsise(TextLine& line, int width, CTextPainter& painter)
{
    if (painter.Width(line.text) <= width)
        return;
    std::wstring text = line.text;
    // Shortens from the end until the text fits together with its dots. If nothing fits, the dots
    // alone remain, even when they are too wide.
    while (!text.empty() && painter.Width(text + L"...") > width)
        text.pop_back();
    line.text = text + L"...";
    // The marked character was cut off, so an underline would land under the dots or beyond: index
    // 6 goes when "Document" shrinks to "Docu".
    if (line.mnemonic != std::wstring::npos && line.mnemonic >= text.size())
        line.mnemonic = std::wstring::npos;
}

}  // namespace

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = winimpl::FindDc(dc);
    if (!context || !size || count < 0 || (!text && count > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CTextPainter painter(*context, nullptr);
    // The count is taken as exact and the text needs no terminator. A null text gets here just
    // with a count of 0.
    size->cx = painter.Width(std::wstring(text ? text : L"", size_t(count)));
    size->cy = painter.Height();
    return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = winimpl::FindDc(dc);
    if (!context || !metrics)
        return FALSE;
    CTextPainter painter(*context, nullptr);
    const LOGFONTW font = winimpl::FontOfDc(*context);
    *metrics = TEXTMETRICW{};
    metrics->tmHeight = painter.Height();
    metrics->tmAscent = painter.Ascent();
    // Taken from the two rounded values, so ascent and descent add up to the height exactly.
    metrics->tmDescent = painter.Height() - painter.Ascent();
    // Single letters stand in for real averages and maxima, measured with the font as selected.
    metrics->tmAveCharWidth = painter.Width(L"x");
    metrics->tmMaxCharWidth = painter.Width(L"W");
    // A weight of 0 means the font leaves it open, so normal is reported.
    metrics->tmWeight = font.lfWeight ? font.lfWeight : FW_NORMAL;
    metrics->tmItalic = font.lfItalic;
    metrics->tmUnderlined = font.lfUnderline;
    metrics->tmFirstChar = L' ';
    metrics->tmLastChar = 0xFFFC;
    metrics->tmDefaultChar = L'?';
    metrics->tmBreakChar = L' ';
    metrics->tmDigitizedAspectX = metrics->tmDigitizedAspectY = 96;
    return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    // A negative count becomes 0 and draws nothing; converted directly it would turn into a huge
    // unsigned length.
    return ExtTextOutW(dc, x, y, 0, nullptr, text, count < 0 ? 0u : UINT(count), nullptr);
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int*)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = winimpl::FindDc(dc);
    if (!context || !context->raster || (!text && count > 0))
        return FALSE;
    CTextPainter painter(*context, context->raster.get());
    // The rectangle is filled even when there is no text. An empty one falls through to plain
    // drawing, where the DC's own background mode applies.
    if ((options & ETO_OPAQUE) && rect && rect->right > rect->left && rect->bottom > rect->top) {
        // The rectangle is the background; the text goes over it without another.
        DeviceContext plain = *context;
        // Set on a copy, so the DC keeps its background mode.
        plain.state.bkMode = TRANSPARENT;
        // A context of its own leaves the painter's source and antialiasing untouched.
        cairo_t* cr = cairo_create(context->raster->Surface());
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        const COLORREF bk = context->state.bkColor;
        cairo_set_source_rgb(cr, GetRValue(bk) / 255.0, GetGValue(bk) / 255.0, GetBValue(bk) / 255.0);
        cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        cairo_fill(cr);
        cairo_destroy(cr);
        if (count > 0)
            painter.Draw(plain, x, y, std::wstring(text, count), (options & ETO_CLIPPED) ? rect : nullptr);
        return TRUE;
    }
    if (count > 0)
        painter.Draw(*context, x, y, std::wstring(text, count), (options & ETO_CLIPPED) ? rect : nullptr);
    return TRUE;
}

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = winimpl::FindDc(dc);
    if (!context || !rect || (!text && count != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const bool calc = (format & DT_CALCRECT) != 0;
    // Calculating works on a DC without a raster, because the painter then measures on its scratch
    // surface.
    if (!calc && !context->raster)
        return 0;
    CTextPainter painter(*context, calc ? nullptr : context->raster.get());
    const int boxWidth = std::max<int>(rect->right - rect->left, 0);
    // The painter that measures the breaks also draws the lines, so wrapped text fits the box it
    // was measured for.
    std::vector<TextLine> lines = SplitLines(TextOf(text, count), format, boxWidth, painter);
    const int lineHeight = painter.Height();
    const int height = lineHeight * static_cast<int>(lines.size());
    if (calc) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, painter.Width(line.text));
        // Left and top stay fixed; the width is that of the widest line and may be smaller or
        // larger than the box passed in.
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    int top = rect->top;
    // Vertical placement applies to single-line text alone. With a box 50 high and a line height
    // of 20, centring starts 15 below the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine& line = lines[i];
        // Comes before the width is taken, since centring and right alignment must use the
        // shortened text.
        if (format & DT_END_ELLIPSIS)
            Ellipsise(line, boxWidth, painter);
        const int width = painter.Width(line.text);
        int left = rect->left;
        if (format & DT_CENTER)
            left = rect->left + (boxWidth - width) / 2;
        else if (format & DT_RIGHT)
            left = rect->right - width;
        const int y = top + lineHeight * static_cast<int>(i);
        painter.Draw(*context, left, y, line.text, clip);
        if (line.mnemonic != std::wstring::npos) {
            // The width of the text before the marked character gives the bar's start, and the
            // character's own width gives its length.
            const int before = painter.Width(line.text.substr(0, line.mnemonic));
            const int glyph = painter.Width(line.text.substr(line.mnemonic, 1));
            // Draw restored the former colour on its way out, so the text colour is set again for
            // the bar.
            painter.SetColor(context->state.textColor);
            painter.Line(left + before, y + painter.Ascent() + 1, glyph);
        }
    }
    // Centred or bottom text reports the distance from the top of the box to the end of the text:
    // 15 + 20 = 35 in the example above. Otherwise it is the height of the lines.
    return (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? top - rect->top + height : height;
}
