/*
 * Keeps the GDI objects and device contexts behind numbered handles. Creating an object stores it
 * in one table; selecting it into a context raises a count on it, and deletion is refused while
 * that count is above zero. A memory context draws on the raster of its selected bitmap, while a
 * window context is bound to one raster for life. One recursive mutex guards the tables, counters
 * and context state; the lookup helpers don't take it, so their callers must hold it. The host
 * functions at the end read pixels, write PNG files and report live objects and failed deletes.
 */
#include "win/gdi.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <map>

#include "win/gdihost.h"
#include "win/gdiobjects.h"
#include "win/hostwin.h"
#include "win/kernel.h"

namespace {

using winimpl::DeviceContext;
using winimpl::GdiObject;
using winimpl::RasterPtr;

// The table holds one share of each object. Lookups hand out raw pointers, which are good only
// until the entry is erased.
std::map<HGDIOBJ, std::shared_ptr<GdiObject>> g_objects;
std::map<HDC, std::unique_ptr<DeviceContext>> g_dcs;
// Stock objects by index, filled on first request so that an index keeps giving the same handle.
std::map<int, HGDIOBJ> g_stock;
int g_counted = 0;  // objects and memory DCs a module made, stock and window rasters left out
int g_failedDeletes = 0;
// Handles are numbered and never handed out twice: a handle deleted once stays
// dead, and a stale handle never names (and deletes) a later object.
uintptr_t g_lastHandle = 0x10000;

// Objects and contexts draw from the same counter, so a value can name one or the other but not
// both. The first handle is 0x10004.
HGDIOBJ NextHandle()
{
    g_lastHandle += 4;
    return reinterpret_cast<HGDIOBJ>(g_lastHandle);
}

// Takes ownership and counts the object unless it is stock; DeleteObject takes the same count
// back. The stock flag must therefore be set before the call.
HGDIOBJ AddObject(std::shared_ptr<GdiObject> object)
{
    HGDIOBJ handle = NextHandle();
    if (!object->stock)
        ++g_counted;
    g_objects[handle] = std::move(object);
    return handle;
}

// Returns FALSE so that a delete function can count the failure, set the error and leave in one
// statement.
int CountFailedDelete()
{
    ++g_failedDeletes;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// Gives null for an index it doesn't know.
HGDIOBJ MakeStock(int index)
{
    auto object = std::make_shared<GdiObject>();
    object->stock = true;
    switch (index) {
    case WHITE_BRUSH: case LTGRAY_BRUSH: case GRAY_BRUSH: case DKGRAY_BRUSH: case BLACK_BRUSH: {
        // Indexed by the stock number itself, which works because these five constants run from 0
        // to 4 in this order.
        static const COLORREF colors[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
        object->type = OBJ_BRUSH;
        object->style = BS_SOLID;
        object->color = colors[index];
        break;
    }
    case NULL_BRUSH:
        object->type = OBJ_BRUSH;
        object->style = BS_NULL;
        break;
    case DC_BRUSH:
        object->type = OBJ_BRUSH;
        object->style = BS_SOLID;
        // Marks a brush whose colour belongs to the context, where SetDCBrushColor stores it, and
        // not to the object.
        object->dcColor = true;
        break;
    case WHITE_PEN: case BLACK_PEN:
        object->type = OBJ_PEN;
        object->style = PS_SOLID;
        object->color = index == WHITE_PEN ? 0xFFFFFF : 0;
        break;
    case NULL_PEN:
        object->type = OBJ_PEN;
        object->style = PS_NULL;
        break;
    case DC_PEN:
        object->type = OBJ_PEN;
        object->style = PS_SOLID;
        object->dcColor = true;
        break;
    case SYSTEM_FONT: case DEFAULT_GUI_FONT:
        object->type = OBJ_FONT;
        // A positive height is the cell height, a negative one the character height; -11 is 8
        // points at 96 dpi (8 * 96 / 72 = 10.7, rounded).
        object->font.lfHeight = index == SYSTEM_FONT ? 16 : -11;
        object->font.lfWeight = index == SYSTEM_FONT ? FW_BOLD : FW_NORMAL;
        std::wcsncpy(object->font.lfFaceName, index == SYSTEM_FONT ? L"System" : L"MS Shell Dlg", LF_FACESIZE - 1);
        break;
    // A private index: GetStockObject refuses negative numbers, so it is reached only through
    // MakeDc. Being stock, the bitmap may sit in many contexts at once.
    case -1:  // the 1 x 1 bitmap a memory DC starts with
        object->type = OBJ_BITMAP;
        object->raster = winimpl::CRaster::Create(1, 1);
        break;
    default:
        return nullptr;
    }
    return AddObject(std::move(object));
}

HGDIOBJ Stock(int index)
{
    auto it = g_stock.find(index);
    if (it != g_stock.end())
        return it->second;
    HGDIOBJ handle = MakeStock(index);
    // A failed index is not remembered, so the table holds no null handles.
    if (handle)
        g_stock[index] = handle;
    return handle;
}

// Every change of a selected handle must go through here, or the counts that guard DeleteObject
// drift. A null on either side is skipped, which is how a context lets go of its objects.
// Selecting the same object again lowers and raises its count, leaving it as it was.
void Select(HGDIOBJ& slot, HGDIOBJ object)
{
    if (GdiObject* old = winimpl::FindObject(slot))
        --old->selected;
    slot = object;
    if (GdiObject* now = winimpl::FindObject(object))
        ++now->selected;
}

void SelectState(DeviceContext& dc, const winimpl::DcState& state)
{
    // Objects deleted since the state was saved are left as they are.
    auto usable = [](HGDIOBJ object, DWORD type) { return winimpl::FindObject(object, type) != nullptr; };
    // A window context keeps its own raster whatever the saved state says. For a memory context
    // the raster has to change together with the bitmap, or drawing would go on into the old one.
    if (!dc.windowRaster && usable(state.bitmap, OBJ_BITMAP)) {
        Select(dc.state.bitmap, state.bitmap);
        dc.raster = winimpl::FindObject(state.bitmap)->raster;
    }
    if (usable(state.brush, OBJ_BRUSH))
        Select(dc.state.brush, state.brush);
    if (usable(state.pen, OBJ_PEN))
        Select(dc.state.pen, state.pen);
    if (usable(state.font, OBJ_FONT))
        Select(dc.state.font, state.font);
    // Copied one by one, because assigning the whole state would replace the counted handles above
    // without adjusting their counts. The palette is a plain handle and has no count.
    dc.state.palette = state.palette;
    dc.state.textColor = state.textColor;
    dc.state.bkColor = state.bkColor;
    dc.state.bkMode = state.bkMode;
    dc.state.polyFillMode = state.polyFillMode;
    dc.state.dcBrushColor = state.dcBrushColor;
    dc.state.dcPenColor = state.dcPenColor;
    dc.state.position = state.position;
    dc.state.brushOrigin = state.brushOrigin;
}

// With a raster this makes a window context, with null a memory context that starts on the shared
// 1 x 1 bitmap. Only the memory kind is counted as live.
HDC MakeDc(RasterPtr windowRaster)
{
    auto dc = std::make_unique<DeviceContext>();
    HDC handle = reinterpret_cast<HDC>(NextHandle());
    // The defaults are selected like any other object, so their counts match when the context
    // later releases them.
    Select(dc->state.brush, Stock(WHITE_BRUSH));
    Select(dc->state.pen, Stock(BLACK_PEN));
    Select(dc->state.font, Stock(SYSTEM_FONT));
    if (windowRaster) {
        dc->windowRaster = true;
        dc->raster = std::move(windowRaster);
    } else {
        Select(dc->state.bitmap, Stock(-1));
        dc->raster = winimpl::FindObject(dc->state.bitmap)->raster;
        ++g_counted;
    }
    g_dcs[handle] = std::move(dc);
    return handle;
}

// Must run before a context is erased; otherwise its objects would keep a raised count and
// DeleteObject would refuse them from then on.
void ReleaseDcObjects(DeviceContext& dc)
{
    Select(dc.state.bitmap, nullptr);
    Select(dc.state.brush, nullptr);
    Select(dc.state.pen, nullptr);
    Select(dc.state.font, nullptr);
}

// Callers hold the mutex and pass checked sizes. A null raster is reported as lack of memory, and
// then bits is left unwritten.
HBITMAP NewBitmap(int width, int height, bool dib, void** bits)
{
    RasterPtr raster = winimpl::CRaster::Create(width, height);
    if (!raster) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (!dib)
        raster->Fill(0xFF000000u);  // a compatible bitmap starts black
    // The pointer leads into the raster's own memory: the caller must not free it, nor use it once
    // the raster is gone.
    if (bits)
        *bits = raster->Bits();
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_BITMAP;
    object->raster = std::move(raster);
    object->dib = dib;
    return reinterpret_cast<HBITMAP>(AddObject(std::move(object)));
}

}  // namespace

namespace winimpl {

// Recursive, so a thread that already holds it can call a locking function without blocking
// itself. As a local static it is built on first use, whatever the order in which other globals
// start.
std::recursive_mutex& GdiMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// Type 0 accepts any kind; otherwise a handle of another kind is treated as unknown. Hold GdiMutex
// for as long as the returned pointer is used, since another thread could delete the object.
GdiObject* FindObject(HGDIOBJ handle, DWORD type)
{
    auto it = g_objects.find(handle);
    if (!handle || it == g_objects.end() || (type && it->second->type != type))
        return nullptr;
    return it->second.get();
}

DeviceContext* FindDc(HDC dc)
{
    auto it = g_dcs.find(dc);
    return it == g_dcs.end() ? nullptr : it->second.get();
}

// Hands out a share of the raster, which therefore outlives the context if the caller keeps it.
RasterPtr RasterOfDc(HDC dc)
{
    DeviceContext* context = FindDc(dc);
    return context ? context->raster : nullptr;
}

RasterPtr RasterOfBitmap(HBITMAP bitmap)
{
    GdiObject* object = FindObject(bitmap, OBJ_BITMAP);
    return object ? object->raster : nullptr;
}

// Shares the given raster and copies nothing, so drawing through the bitmap shows up in the
// caller's raster as well.
HBITMAP MakeBitmap(const RasterPtr& raster, bool dib)
{
    if (!raster)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(GdiMutex());
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_BITMAP;
    object->raster = raster;
    object->dib = dib;
    return reinterpret_cast<HBITMAP>(AddObject(std::move(object)));
}

// Falls back to an 11-pixel normal font with no face name when the context's font handle finds
// nothing.
LOGFONTW FontOfDc(const DeviceContext& dc)
{
    if (GdiObject* font = FindObject(dc.state.font, OBJ_FONT))
        return font->font;
    LOGFONTW fallback{};
    fallback.lfHeight = -11;
    fallback.lfWeight = FW_NORMAL;
    return fallback;
}

// Each wchar_t is taken as a whole code point. Surrogates are not paired: either half becomes
// U+FFFD, as does a value above U+10FFFF.
std::string Utf8(const wchar_t* text, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = static_cast<uint32_t>(text[i]);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4 + 6 + 6 bits: U+20AC gives E2 82 AC.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace winimpl

using winimpl::FindDc;
using winimpl::FindObject;
using winimpl::GdiMutex;
typedef std::lock_guard<std::recursive_mutex> GdiLock;

HBRUSH CreateSolidBrush(COLORREF color)
{
    GdiLock lock(GdiMutex());
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_BRUSH;
    object->style = BS_SOLID;
    // Keeps the three colour bytes and drops the top one, where a COLORREF can carry palette
    // flags.
    object->color = color & 0x00FFFFFF;
    return reinterpret_cast<HBRUSH>(AddObject(std::move(object)));
}

// The brush gets its own copy of the pixels, so the bitmap may be redrawn or deleted afterwards
// without changing the brush.
HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    GdiLock lock(GdiMutex());
    GdiObject* source = FindObject(bitmap, OBJ_BITMAP);
    if (!source || !source->raster) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    RasterPtr copy = winimpl::CRaster::Create(source->raster->Width(), source->raster->Height());
    if (!copy)
        return nullptr;
    // Pending cairo drawing must reach memory before the pixels are read directly, and MarkDirty
    // then tells cairo that the copy was written behind its back. The single memcpy relies on both
    // rasters having the same stride.
    source->raster->Flush();
    std::memcpy(copy->Bits(), source->raster->Bits(), size_t(copy->Stride()) * copy->Height());
    copy->MarkDirty();
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_BRUSH;
    object->style = BS_PATTERN;
    object->raster = std::move(copy);
    return reinterpret_cast<HBRUSH>(AddObject(std::move(object)));
}

// Solid and pattern brushes are passed on before the lock is taken, since those functions lock for
// themselves. For a pattern, lbHatch carries the bitmap handle. Styles other than these and
// BS_NULL give null.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return nullptr;
    if (brush->lbStyle == BS_SOLID)
        return CreateSolidBrush(brush->lbColor);
    if (brush->lbStyle == BS_PATTERN)
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    if (brush->lbStyle != BS_NULL)
        return nullptr;
    GdiLock lock(GdiMutex());
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_BRUSH;
    object->style = BS_NULL;
    return reinterpret_cast<HBRUSH>(AddObject(std::move(object)));
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiLock lock(GdiMutex());
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_PEN;
    object->style = static_cast<UINT>(style);
    // Negative widths end up as one pixel too.
    object->width = width < 1 ? 1 : width;  // width 0 is one pixel
    object->color = color & 0x00FFFFFF;
    return reinterpret_cast<HPEN>(AddObject(std::move(object)));
}

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiLock lock(GdiMutex());
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_FONT;
    object->font = *font;
    // The caller's face name may fill the whole array without a zero, so the last place is forced
    // to one.
    object->font.lfFaceName[LF_FACESIZE - 1] = 0;
    return reinterpret_cast<HFONT>(AddObject(std::move(object)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR faceName)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = static_cast<BYTE>(italic);
    font.lfUnderline = static_cast<BYTE>(underline);
    font.lfStrikeOut = static_cast<BYTE>(strikeOut);
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // At most LF_FACESIZE - 1 characters are copied into a zeroed structure, so the name stays
    // terminated. A null name leaves it empty.
    if (faceName)
        std::wcsncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

// The context is ignored, as every bitmap here has 32 bits per pixel. Zero is raised to 1 for each
// side separately; negative sizes fail.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiLock lock(GdiMutex());
    // An empty size gives a 1 x 1 bitmap, as on the real system.
    return NewBitmap(width ? width : 1, height ? height : 1, false, nullptr);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    // Only 32-bit bitmaps are made; other depths have no use on this system.
    if (width <= 0 || height <= 0 || planes != 1 || bitsPerPixel != 32) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiLock lock(GdiMutex());
    void* pixels = nullptr;
    // Asked for as a DIB only to skip the black fill and get the pixel pointer. The flag is
    // cleared again below, so GetObjectW does not expose the memory.
    HBITMAP bitmap = NewBitmap(width, height, true, &pixels);
    if (bitmap && bits) {
        // The input rows are packed at 4 bytes per pixel: a 3 x 2 bitmap reads 24 bytes. The
        // raster must have the same row length for one copy to do.
        std::memcpy(pixels, bits, size_t(width) * height * 4);
        winimpl::RasterOfBitmap(bitmap)->MarkDirty();
    }
    if (bitmap)
        FindObject(bitmap)->dib = false;
    return bitmap;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    // Cleared first, so a refused request leaves null and not a stale pointer.
    if (bits)
        *bits = nullptr;
    // Top-down 32-bit sections only: the raster's rows run top to bottom, and
    // a bottom-up section would hand out rows in the wrong order.
    if (!info || usage != DIB_RGB_COLORS || section || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ||
        info->bmiHeader.biBitCount != 32 || info->bmiHeader.biPlanes != 1 || info->bmiHeader.biWidth <= 0 ||
        info->bmiHeader.biHeight >= 0 ||
        (info->bmiHeader.biCompression != BI_RGB && info->bmiHeader.biCompression != BI_BITFIELDS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiLock lock(GdiMutex());
    // Top-down heights are negative, so -100 means 100 rows. Anything below -32767 becomes 0 and
    // is not negated, which also avoids the overflow of negating the lowest LONG.
    const int height = info->bmiHeader.biHeight < -32767 ? 0 : -info->bmiHeader.biHeight;
    return NewBitmap(info->bmiHeader.biWidth, height, true, bits);
}

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiLock lock(GdiMutex());
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_PAL;
    // The entries are copied, so the caller's LOGPALETTE can go after the call.
    object->palette.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return reinterpret_cast<HPALETTE>(AddObject(std::move(object)));
}

// Only the handle is stored: unlike a pen or a brush, a palette is not counted as selected and can
// be deleted while a context names it.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL)
{
    GdiLock lock(GdiMutex());
    winimpl::DeviceContext* context = FindDc(dc);
    if (!context || !FindObject(palette, OBJ_PAL))
        return nullptr;
    HPALETTE previous = context->state.palette;
    context->state.palette = palette;
    return previous;
}

UINT RealizePalette(HDC dc)
{
    GdiLock lock(GdiMutex());
    // A true-colour device maps no entries.
    return FindDc(dc) ? 0 : GDI_ERROR;
}

HGDIOBJ GetStockObject(int index)
{
    // Keeps the private 1 x 1 bitmap at index -1 out of callers' reach.
    if (index < 0)
        return nullptr;
    GdiLock lock(GdiMutex());
    return Stock(index);
}

// Deleting a stock object succeeds and does nothing. An object still selected is refused and stays
// alive, so callers must select something else first and then delete it.
BOOL DeleteObject(HGDIOBJ object)
{
    GdiLock lock(GdiMutex());
    auto it = g_objects.find(object);
    if (!object || it == g_objects.end())
        return CountFailedDelete();
    if (it->second->stock)
        return TRUE;
    if (it->second->selected > 0)
        return CountFailedDelete();
    g_objects.erase(it);
    --g_counted;
    return TRUE;
}

namespace winimpl {
// Each call adds a new object outside the stock index table. DeleteObject leaves stock alone, so
// it stays for good; keep the handle and don't ask again for each use.
HFONT MakeStockFont(const LOGFONTW& font)
{
    GdiLock lock(GdiMutex());
    auto object = std::make_shared<GdiObject>();
    object->stock = true;
    object->type = OBJ_FONT;
    object->font = font;
    object->font.lfFaceName[LF_FACESIZE - 1] = 0;
    return reinterpret_cast<HFONT>(AddObject(std::move(object)));
}

// Like MakeStockFont, for a solid brush: not counted as live and not removable.
HBRUSH MakeStockBrush(COLORREF color)
{
    GdiLock lock(GdiMutex());
    auto object = std::make_shared<GdiObject>();
    object->stock = true;
    object->type = OBJ_BRUSH;
    object->style = BS_SOLID;
    object->color = color & 0x00FFFFFF;
    return reinterpret_cast<HBRUSH>(AddObject(std::move(object)));
}
}  // namespace winimpl

int GetObjectW(HANDLE handle, int size, LPVOID buffer)
{
    GdiLock lock(GdiMutex());
    GdiObject* object = FindObject(handle);
    if (!object)
        return 0;
    // A null buffer asks for the size needed; a buffer that is too small gets nothing and the
    // result is 0. In a larger one only the record's own bytes are written.
    auto give = [&](const void* record, int recordSize) {
        if (!buffer)
            return recordSize;
        if (size < recordSize)
            return 0;
        std::memcpy(buffer, record, size_t(recordSize));
        return recordSize;
    };
    switch (object->type) {
    case OBJ_BITMAP: {
        BITMAP bitmap{};
        if (object->raster) {
            bitmap.bmWidth = object->raster->Width();
            bitmap.bmHeight = object->raster->Height();
            bitmap.bmWidthBytes = object->raster->Stride();
            // Pixel memory is shown for DIB sections only; other bitmaps report null.
            bitmap.bmBits = object->dib ? object->raster->Bits() : nullptr;
        }
        bitmap.bmPlanes = 1;
        bitmap.bmBitsPixel = 32;
        return give(&bitmap, sizeof bitmap);
    }
    case OBJ_FONT:
        return give(&object->font, sizeof object->font);
    case OBJ_PEN: {
        // A LOGPEN keeps the width in the x of a POINT; y is unused.
        LOGPEN pen{object->style, POINT{object->width, 0}, object->color};
        return give(&pen, sizeof pen);
    }
    case OBJ_BRUSH: {
        LOGBRUSH brush{object->style, object->color, 0};
        return give(&brush, sizeof brush);
    }
    case OBJ_PAL: {
        // For a palette the record is just the number of entries as a WORD.
        WORD count = static_cast<WORD>(object->palette.size());
        return give(&count, sizeof count);
    }
    }
    return 0;
}

DWORD GetObjectType(HGDIOBJ handle)
{
    GdiLock lock(GdiMutex());
    // Contexts are looked up first, through a cast of the handle. This can't mistake an object for
    // one, because both kinds share one number sequence.
    if (winimpl::DeviceContext* dc = FindDc(reinterpret_cast<HDC>(handle)))
        return dc->windowRaster ? OBJ_DC : OBJ_MEMDC;
    GdiObject* object = FindObject(handle);
    return object ? object->type : 0;
}

HDC CreateCompatibleDC(HDC)
{
    GdiLock lock(GdiMutex());
    return MakeDc(nullptr);
}

// Refuses window contexts, which FreeRasterDC ends, and counts the attempt as a failed delete.
BOOL DeleteDC(HDC dc)
{
    GdiLock lock(GdiMutex());
    auto it = g_dcs.find(dc);
    if (!dc || it == g_dcs.end() || it->second->windowRaster)
        return CountFailedDelete();
    ReleaseDcObjects(*it->second);
    g_dcs.erase(it);
    --g_counted;
    return TRUE;
}

// Gives back the handle that was selected before, which callers put back before they delete their
// own object. An unknown context or object sets the error and gives null.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle)
{
    GdiLock lock(GdiMutex());
    winimpl::DeviceContext* context = FindDc(dc);
    GdiObject* object = FindObject(handle);
    if (!context || !object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HGDIOBJ* slot = nullptr;
    switch (object->type) {
    // Selecting the bitmap that this context already holds is allowed, hence the comparison with
    // the current handle.
    case OBJ_BITMAP:
        // A window's DC paints on the window; a bitmap lives in one DC at a time.
        if (context->windowRaster || (object->selected > 0 && !object->stock && context->state.bitmap != handle) || !object->raster)
            return nullptr;
        slot = &context->state.bitmap;
        break;
    case OBJ_BRUSH: slot = &context->state.brush; break;
    case OBJ_PEN: slot = &context->state.pen; break;
    case OBJ_FONT: slot = &context->state.font; break;
    default:
        // Palettes end here; they go through SelectPalette.
        return HGDI_ERROR;
    }
    // Read before Select overwrites the slot.
    HGDIOBJ previous = *slot;
    Select(*slot, handle);
    // The raster must follow the bitmap, as drawing and pixel reads use the context's raster.
    if (object->type == OBJ_BITMAP)
        context->raster = object->raster;
    return previous;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    GdiLock lock(GdiMutex());
    winimpl::DeviceContext* context = FindDc(dc);
    if (!context)
        return nullptr;
    switch (type) {
    case OBJ_BITMAP: return context->state.bitmap;
    case OBJ_BRUSH: return context->state.brush;
    case OBJ_PEN: return context->state.pen;
    case OBJ_FONT: return context->state.font;
    case OBJ_PAL: return context->state.palette;
    }
    return nullptr;
}

int SaveDC(HDC dc)
{
    GdiLock lock(GdiMutex());
    winimpl::DeviceContext* context = FindDc(dc);
    if (!context)
        return 0;
    // The copy does not raise any counts, so an object named only by a saved state can still be
    // deleted; SelectState then skips it on restore.
    context->saved.push_back(context->state);
    return static_cast<int>(context->saved.size());
}

BOOL RestoreDC(HDC dc, int saved)
{
    GdiLock lock(GdiMutex());
    winimpl::DeviceContext* context = FindDc(dc);
    if (!context)
        return FALSE;
    const int depth = static_cast<int>(context->saved.size());
    // With three saved states, -1 gives index 2 and 2 gives index 1. Zero gives -1 and fails.
    const int index = saved < 0 ? depth + saved : saved - 1;  // negative counts back from the latest
    if (index < 0 || index >= depth)
        return FALSE;
    // Copied out first, because the resize destroys this entry along with the later ones.
    // Restoring state 2 of 3 leaves one saved.
    winimpl::DcState state = context->saved[size_t(index)];
    context->saved.resize(size_t(index));
    SelectState(*context, state);
    return TRUE;
}

// Only the size queries look the context up; the other values are the same for any handle but
// null.
int GetDeviceCaps(HDC dc, int index)
{
    if (!dc)
        return 0;
    switch (index) {
    case LOGPIXELSX: case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // The customary answer for a device with more than 256 colours.
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0x7E99;  // bit blts, stretching, DIBs; no palette
    case HORZRES: case VERTRES: {
        GdiLock lock(GdiMutex());
        winimpl::DeviceContext* context = FindDc(dc);
        // Without a raster to measure, a screen of 1920 x 1080 is reported.
        if (!context || !context->raster)
            return index == HORZRES ? 1920 : 1080;
        return index == HORZRES ? context->raster->Width() : context->raster->Height();
    }
    }
    return 0;
}

namespace {
// Swaps one field of the context's state under the lock and returns the old value, or the given
// failure value for an unknown context. The three arguments must agree on T, which is why callers
// cast CLR_INVALID to COLORREF.
template <typename T>
T SetState(HDC dc, T winimpl::DcState::*field, T value, T failed)
{
    GdiLock lock(GdiMutex());
    winimpl::DeviceContext* context = FindDc(dc);
    if (!context)
        return failed;
    T previous = context->state.*field;
    context->state.*field = value;
    return previous;
}
template <typename T>
T GetState(HDC dc, T winimpl::DcState::*field, T failed)
{
    GdiLock lock(GdiMutex());
    winimpl::DeviceContext* context = FindDc(dc);
    return context ? context->state.*field : failed;
}
}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return SetState(dc, &winimpl::DcState::textColor, color & 0xFFFFFF, COLORREF(CLR_INVALID));
}
COLORREF GetTextColor(HDC dc) { return GetState(dc, &winimpl::DcState::textColor, COLORREF(CLR_INVALID)); }
COLORREF SetBkColor(HDC dc, COLORREF color)
{
    return SetState(dc, &winimpl::DcState::bkColor, color & 0xFFFFFF, COLORREF(CLR_INVALID));
}
COLORREF GetBkColor(HDC dc) { return GetState(dc, &winimpl::DcState::bkColor, COLORREF(CLR_INVALID)); }
int SetBkMode(HDC dc, int mode)
{
    // Checked here, as SetState would store any number; 0 is also the result for an unknown
    // context.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return SetState(dc, &winimpl::DcState::bkMode, mode, 0);
}
int GetBkMode(HDC dc) { return GetState(dc, &winimpl::DcState::bkMode, 0); }
COLORREF SetDCBrushColor(HDC dc, COLORREF color)
{
    return SetState(dc, &winimpl::DcState::dcBrushColor, color & 0xFFFFFF, COLORREF(CLR_INVALID));
}
COLORREF SetDCPenColor(HDC dc, COLORREF color)
{
    return SetState(dc, &winimpl::DcState::dcPenColor, color & 0xFFFFFF, COLORREF(CLR_INVALID));
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous)
{
    GdiLock lock(GdiMutex());
    winimpl::DeviceContext* context = FindDc(dc);
    if (!context)
        return FALSE;
    // The old origin is written out before the new one replaces it, and only if the caller wants
    // it.
    if (previous)
        *previous = context->state.brushOrigin;
    context->state.brushOrigin = POINT{x, y};
    return TRUE;
}

BOOL GdiFlush() { return TRUE; }

namespace cadhost {

// False for null, hatched-out or patterned brushes and unknown handles; the colour is then left
// untouched.
bool BrushColor(HBRUSH brush, COLORREF& color)
{
    GdiLock lock(GdiMutex());
    GdiObject* object = FindObject(brush, OBJ_BRUSH);
    if (!object || object->style != BS_SOLID)
        return false;
    color = object->color;
    return true;
}

// Stock objects and window contexts are left out, so the number returns to its earlier value once
// a caller has deleted everything it made.
int LiveGdiObjects()
{
    GdiLock lock(GdiMutex());
    return g_counted;
}

int FailedGdiDeletes()
{
    GdiLock lock(GdiMutex());
    return g_failedDeletes;
}

// The context counts as a window's: it starts opaque white, takes no other bitmap, is not counted
// as live and must be ended with FreeRasterDC. The raster is filled before the lock, while no
// other thread can know it.
HDC CreateRasterDC(int width, int height)
{
    RasterPtr raster = winimpl::CRaster::Create(width, height);
    if (!raster)
        return nullptr;
    raster->Fill(0xFFFFFFFFu);
    GdiLock lock(GdiMutex());
    return MakeDc(std::move(raster));
}

// The counterpart of CreateRasterDC. It does not touch the live count, which never included this
// context, and a wrong handle is not recorded as a failed delete.
BOOL FreeRasterDC(HDC dc)
{
    GdiLock lock(GdiMutex());
    auto it = g_dcs.find(dc);
    if (!dc || it == g_dcs.end() || !it->second->windowRaster)
        return FALSE;
    ReleaseDcObjects(*it->second);
    g_dcs.erase(it);
    return TRUE;
}

namespace {
// The view borrows the raster's memory and keeps no share, so it must not be used after the raster
// is gone. The flush makes finished drawing visible in that memory.
bool View(const RasterPtr& raster, RasterView& view)
{
    if (!raster)
        return false;
    raster->Flush();
    view = RasterView{raster->Width(), raster->Height(), raster->Stride(), raster->Bits()};
    return true;
}
// Converts the stored value, whose colours are multiplied by alpha. A missing raster gives 0, the
// same as a fully transparent black pixel.
uint32_t Pixel(const RasterPtr& raster, int x, int y)
{
    return raster ? winimpl::Unpremultiply(raster->At(x, y)) : 0;
}
bool SavePng(const RasterPtr& raster, const std::string& path)
{
    if (!raster)
        return false;
    // Brings pending drawing into the surface before it is written; false also covers a file that
    // can't be written.
    raster->Flush();
    return cairo_surface_write_to_png(raster->Surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}
}  // namespace

bool DcRaster(HDC dc, RasterView& view)
{
    GdiLock lock(GdiMutex());
    return View(winimpl::RasterOfDc(dc), view);
}

bool BitmapRaster(HBITMAP bitmap, RasterView& view)
{
    GdiLock lock(GdiMutex());
    return View(winimpl::RasterOfBitmap(bitmap), view);
}

uint32_t DcPixel(HDC dc, int x, int y)
{
    GdiLock lock(GdiMutex());
    return Pixel(winimpl::RasterOfDc(dc), x, y);
}

// While the bitmap is selected, its context draws on this same raster, so DcPixel and this
// function see the same pixels.
uint32_t BitmapPixel(HBITMAP bitmap, int x, int y)
{
    GdiLock lock(GdiMutex());
    return Pixel(winimpl::RasterOfBitmap(bitmap), x, y);
}

bool SaveDcPng(HDC dc, const std::string& path)
{
    // The lock is held until the file is written, so other GDI calls that take it wait meanwhile.
    GdiLock lock(GdiMutex());
    return SavePng(winimpl::RasterOfDc(dc), path);
}

bool SaveBitmapPng(HBITMAP bitmap, const std::string& path)
{
    GdiLock lock(GdiMutex());
    return SavePng(winimpl::RasterOfBitmap(bitmap), path);
}

}  // namespace cadhost
