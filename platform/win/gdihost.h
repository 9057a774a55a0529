// What the window layer, the host and the tests see of painted rasters.
// Never used by a plug-in.
#pragma once
#include <cstdint>
#include <string>

#include "win/gdi.h"

namespace cadhost {

// A window's paint DC over a raster of its own, opaque white at the start.
// Such DCs and their rasters are the screen, not objects a module made: they
// are not in the live GDI object count, and DeleteDC refuses them.
HDC CreateRasterDC(int width, int height);
BOOL FreeRasterDC(HDC dc);

// The raster behind a DC (its selected bitmap) or a bitmap: premultiplied
// ARGB words, top row first. Valid while the DC or bitmap lives.
struct RasterView {
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes
    uint32_t* bits = nullptr;
};
bool DcRaster(HDC dc, RasterView& view);
bool BitmapRaster(HBITMAP bitmap, RasterView& view);

// One pixel as straight ARGB (0xAARRGGBB); 0 outside the raster or for a bad handle.
uint32_t DcPixel(HDC dc, int x, int y);
uint32_t BitmapPixel(HBITMAP bitmap, int x, int y);

// Writes the raster as a PNG file with its alpha.
bool SaveDcPng(HDC dc, const std::string& path);
bool SaveBitmapPng(HBITMAP bitmap, const std::string& path);

}  // namespace cadhost
