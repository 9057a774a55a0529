// The GDI object table and device contexts behind the handles. One mutex
// guards all of it; painting holds it too, so a DC and the objects selected
// into it cannot change or die while a call paints with them.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "win/gdi.h"
#include "win/raster.h"

namespace winimpl {

struct GdiObject {
    DWORD type = 0;  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_PAL
    bool stock = false;
    int selected = 0;          // DCs this object is selected into
    COLORREF color = 0;        // solid brush, pen
    UINT style = 0;            // BS_* of a brush, PS_* of a pen
    int width = 1;             // pen width
    bool dcColor = false;      // DC_BRUSH or DC_PEN: the DC's own colour
    LOGFONTW font{};           // font
    RasterPtr raster;          // bitmap pixels, or a pattern brush's copy of them
    bool dib = false;          // created by CreateDIBSection: its bits are handed out
    std::vector<PALETTEENTRY> palette;
};

// What SaveDC keeps.
struct DcState {
    HGDIOBJ bitmap = nullptr, brush = nullptr, pen = nullptr, font = nullptr;
    HPALETTE palette = nullptr;
    COLORREF textColor = 0, bkColor = 0xFFFFFF, dcBrushColor = 0xFFFFFF, dcPenColor = 0;
    int bkMode = OPAQUE;
    int polyFillMode = ALTERNATE;
    POINT position{0, 0};
    POINT brushOrigin{0, 0};
};

struct DeviceContext {
    DcState state;
    std::vector<DcState> saved;
    RasterPtr raster;          // the selected bitmap's pixels (or the window's own raster)
    bool windowRaster = false; // made by cadhost::CreateRasterDC; freed by FreeRasterDC only
};

std::recursive_mutex& GdiMutex();
// Lookups expect GdiMutex to be held; null for a handle of another kind or a dead one.
GdiObject* FindObject(HGDIOBJ handle, DWORD type = 0);
DeviceContext* FindDc(HDC dc);
// The raster of a DC's selected bitmap, or of a bitmap handle.
RasterPtr RasterOfDc(HDC dc);
RasterPtr RasterOfBitmap(HBITMAP bitmap);
// Makes a bitmap object over an existing raster (GDI+ hands its pixels out this way).
HBITMAP MakeBitmap(const RasterPtr& raster, bool dib);

// A solid brush that lives as the stock objects do: not counted, never deleted.
HBRUSH MakeStockBrush(COLORREF color);
// A font the system owns (a dialog template's font): never counted, never deleted.
HFONT MakeStockFont(const LOGFONTW& font);

// An opaque raster word from a COLORREF.
inline uint32_t WordOf(COLORREF color)
{
    return 0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
inline COLORREF ColorOfWord(uint32_t word)
{
    return ((word >> 16) & 0xFF) | (word & 0xFF00) | ((word & 0xFF) << 16);
}

// Fills a rectangle of a DC's raster (cut to it) with an opaque colour;
// expects GdiMutex to be held.
void FillSolid(DeviceContext& dc, int left, int top, int right, int bottom, COLORREF color);
// Turns the colour of one pixel to its inverse; outside the raster nothing happens.
void InvertPixel(DeviceContext& dc, int x, int y);

// The font a DC paints with; the default GUI font when none is selected.
LOGFONTW FontOfDc(const DeviceContext& dc);
std::string Utf8(const wchar_t* text, size_t count);

}  // namespace winimpl
