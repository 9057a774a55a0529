// GDI painting on memory DCs: exact fills, lines and transfers, objects and
// their live count, DC state and text measurement.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "paint_fixture.h"

namespace {

using painttest::CMemoryDc;

// Each test paints into small DCs and then compares single pixels, or the number of pixels of one
// colour as gathered by PixelsOf. Objects follow one path: create, select, paint, select the old
// object back, delete; deleting an object while it is selected fails. Tests that provoke failing
// deletes state how many in m_expectedFailedDeletes. The GdiText tests compare measured sizes with
// each other, not with fixed numbers, so they do not depend on the metrics of a particular font.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 128, 0);

class GdiPaint : public painttest::CountedFixture {
};

// The pixels of a DC that have the colour, as a set of "x,y" strings.
std::vector<std::pair<int, int>> PixelsOf(HDC dc, int width, int height, COLORREF color)
{
    // Each pixel is visited once, row by row from the top, so size() is the exact painted area and
    // the pairs come ordered by y, then x.
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (GetPixel(dc, x, y) == color)
                found.emplace_back(x, y);
    return found;
}

TEST_F(GdiPaint, FillRectCoversLeftTopAndLeavesRightBottomOut)
{
    CMemoryDc dc(12, 12);
    HBRUSH red = CreateSolidBrush(kRed);
    // 5 columns by 5 rows make the 25 pixels; the last one painted is (6, 7).
    RECT rect{2, 3, 7, 8};
    EXPECT_EQ(FillRect(dc, &rect, red), 1);
    EXPECT_EQ(PixelsOf(dc, 12, 12, kRed).size(), 25u);
    EXPECT_EQ(GetPixel(dc, 2, 3), kRed);
    EXPECT_EQ(GetPixel(dc, 6, 7), kRed);
    EXPECT_EQ(GetPixel(dc, 7, 7), kWhite);
    EXPECT_EQ(GetPixel(dc, 6, 8), kWhite);
    EXPECT_EQ(GetPixel(dc, 1, 3), kWhite);
    // An inverted rectangle is empty; one running off the raster is cut.
    RECT inverted{9, 9, 5, 5};
    // An empty rectangle still counts as success, so the return value does not tell whether
    // anything was painted.
    EXPECT_EQ(FillRect(dc, &inverted, red), 1);
    EXPECT_EQ(PixelsOf(dc, 12, 12, kRed).size(), 25u);
    // On a 12 x 12 raster only columns and rows 10 and 11 remain, which adds 2 x 2 = 4 pixels to
    // the 25.
    RECT outside{10, 10, 100, 100};
    EXPECT_EQ(FillRect(dc, &outside, red), 1);
    EXPECT_EQ(PixelsOf(dc, 12, 12, kRed).size(), 29u);
    // A missing brush is an error and returns 0, unlike an empty rectangle.
    EXPECT_EQ(FillRect(dc, &rect, nullptr), 0);
    EXPECT_TRUE(DeleteObject(red));
}

TEST_F(GdiPaint, FrameRectAndRectangleDrawOutlinesInside)
{
    CMemoryDc dc(12, 12);
    HBRUSH blue = CreateSolidBrush(kBlue);
    RECT rect{1, 1, 5, 4};
    EXPECT_EQ(FrameRect(dc, &rect, blue), 1);
    // A 4 x 3 frame: its 10 border pixels, the 2 inside pixels untouched.
    EXPECT_EQ(PixelsOf(dc, 12, 12, kBlue).size(), 10u);
    EXPECT_EQ(GetPixel(dc, 2, 2), kWhite);
    EXPECT_EQ(GetPixel(dc, 4, 3), kBlue);
    EXPECT_EQ(GetPixel(dc, 5, 3), kWhite);

    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, blue);
    // The box is 5 x 4. The pen takes the 2 * 5 + 2 * 4 - 4 = 14 border pixels and the brush fills
    // the 3 x 2 inside.
    ASSERT_TRUE(Rectangle(dc, 6, 6, 11, 10));
    EXPECT_EQ(GetPixel(dc, 6, 6), kRed);
    EXPECT_EQ(GetPixel(dc, 10, 9), kRed);
    EXPECT_EQ(GetPixel(dc, 11, 9), kWhite);
    EXPECT_EQ(GetPixel(dc, 7, 7), kBlue);
    EXPECT_EQ(GetPixel(dc, 9, 8), kBlue);
    EXPECT_EQ(PixelsOf(dc, 12, 12, kRed).size(), 14u);

    // Without a pen the filled area loses its last column and row.
    SelectObject(dc, GetStockObject(NULL_PEN));
    HBRUSH green = CreateSolidBrush(kGreen);
    SelectObject(dc, green);
    // The box is 3 x 3, so 2 x 2 = 4 pixels are filled.
    ASSERT_TRUE(Rectangle(dc, 0, 6, 3, 9));
    EXPECT_EQ(PixelsOf(dc, 12, 12, kGreen).size(), 4u);
    // Green is still selected here, so the old brush has to go back before it can be deleted. Pen
    // and blue were already replaced above.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    EXPECT_TRUE(DeleteObject(green));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(blue));
}

TEST_F(GdiPaint, LinesLeaveOutTheirLastPointAndMoveThePosition)
{
    // pixels is the larger of the two distances, because the end point is left out: (1, 1) to (8,
    // 1) paints 7, the diagonal (9, 0) to (0, 9) paints 9, and a line onto its own start paints
    // none.
    struct Case {
        int x0, y0, x1, y1;
        size_t pixels;
    } cases[] = {{1, 1, 8, 1, 7}, {2, 8, 2, 3, 5}, {0, 0, 5, 5, 5}, {4, 4, 4, 4, 0}, {9, 0, 0, 9, 9}};
    for (const Case& c : cases) {
        CMemoryDc dc(10, 10);
        // A pen of width 0 still draws lines one pixel wide.
        HPEN pen = CreatePen(PS_SOLID, 0, kBlue);
        HGDIOBJ old = SelectObject(dc, pen);
        POINT previous{-1, -1};
        EXPECT_TRUE(MoveToEx(dc, c.x0, c.y0, &previous));
        // The current position of a new DC is the origin.
        EXPECT_EQ(previous.x, 0);
        EXPECT_TRUE(LineTo(dc, c.x1, c.y1));
        EXPECT_EQ(PixelsOf(dc, 10, 10, kBlue).size(), c.pixels) << c.x0 << "," << c.y0 << " to " << c.x1 << ","
                                                               << c.y1;
        // A line without length paints nothing, so its start pixel is not blue.
        if (c.pixels) {
            EXPECT_EQ(GetPixel(dc, c.x0, c.y0), kBlue);
            EXPECT_EQ(GetPixel(dc, c.x1, c.y1), kWhite);
        }
        // MoveToEx hands back the position it replaces, which shows where LineTo left it, for the
        // empty line too.
        EXPECT_TRUE(MoveToEx(dc, 0, 0, &previous));
        EXPECT_EQ(previous.x, c.x1);
        EXPECT_EQ(previous.y, c.y1);
        SelectObject(dc, old);
        EXPECT_TRUE(DeleteObject(pen));
    }
}

TEST_F(GdiPaint, EllipseStaysInItsBoxWithoutBlendedPixels)
{
    CMemoryDc dc(20, 20);
    HBRUSH red = CreateSolidBrush(kRed);
    HPEN blue = CreatePen(PS_SOLID, 1, kBlue);
    HGDIOBJ oldBrush = SelectObject(dc, red);
    HGDIOBJ oldPen = SelectObject(dc, blue);
    ASSERT_TRUE(Ellipse(dc, 2, 4, 18, 16));
    EXPECT_EQ(GetPixel(dc, 10, 10), kRed);
    // The corners of the bounding box lie outside the curve and stay white.
    EXPECT_EQ(GetPixel(dc, 2, 4), kWhite);
    EXPECT_EQ(GetPixel(dc, 17, 15), kWhite);
    int painted = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            // With three colours allowed, a smoothed edge would show up at once as a mixed colour.
            EXPECT_TRUE(c == kWhite || c == kRed || c == kBlue) << x << "," << y << " has " << std::hex << c;
            if (c != kWhite) {
                ++painted;
                EXPECT_TRUE(x >= 2 && x < 18 && y >= 4 && y < 16) << x << "," << y;
            }
        }
    // An ellipse of 16 x 12 covers about pi * 8 * 6 = 150 pixels, so 100 is a loose lower bound
    // that does not fix the exact outline.
    EXPECT_GT(painted, 100);
    EXPECT_FALSE(PixelsOf(dc, 20, 20, kBlue).empty());
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(blue));
}

// A source with a different colour in every pixel.
void Paint(HDC dc, int width, int height)
{
    // x and y each have a colour channel of their own, so a pixel copied from the wrong place
    // shows. (3, 2) becomes RGB(30, 20, 105). The products fit a byte up to 25, well above the
    // sizes used here.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(dc, x, y, RGB(x * 10, y * 10, 100 + x + y));
}

TEST_F(GdiPaint, BitBltCopiesExactlyAndOverlappingCopiesReadTheOldPixels)
{
    CMemoryDc source(8, 6), dest(10, 10);
    Paint(source, 8, 6);
    // Target (1, 2) takes source (2, 1), so a target pixel maps to the source at x + 1, y - 1.
    // Everything outside the 5 x 3 block has to stay white.
    ASSERT_TRUE(BitBlt(dest, 1, 2, 5, 3, source, 2, 1, SRCCOPY));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 1 && x < 6 && y >= 2 && y < 5;
            EXPECT_EQ(GetPixel(dest, x, y), inside ? GetPixel(source, x + 1, y - 1) : kWhite) << x << "," << y;
        }
    // Within one DC, shifted right by one: every pixel takes its left neighbour's old colour.
    ASSERT_TRUE(BitBlt(source, 1, 0, 7, 6, source, 0, 0, SRCCOPY));
    for (int x = 1; x < 8; ++x)
        EXPECT_EQ(GetPixel(source, x, 3), RGB((x - 1) * 10, 30, 100 + x - 1 + 3));
    EXPECT_FALSE(BitBlt(dest, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
}

TEST_F(GdiPaint, StretchBltRepeatsNearestPixelsAndMirrorsOnNegativeWidth)
{
    CMemoryDc source(3, 2), dest(12, 8);
    Paint(source, 3, 2);
    // Both directions double, so target (5, 3) comes from source (5 / 2, 3 / 2) = (2, 1).
    ASSERT_TRUE(StretchBlt(dest, 0, 0, 6, 4, source, 0, 0, 3, 2, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(GetPixel(dest, x, y), GetPixel(source, x / 2, y / 2)) << x << "," << y;
    EXPECT_EQ(GetPixel(dest, 6, 0), kWhite);
    // A width of -3 from x = 9 covers columns 6 to 8, and column 6 gets the last source column.
    ASSERT_TRUE(StretchBlt(dest, 9, 4, -3, 2, source, 0, 0, 3, 2, SRCCOPY));
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(GetPixel(dest, 6 + x, 4), GetPixel(source, 2 - x, 0));
    // Shrinking takes every other pixel.
    CMemoryDc small(2, 1);
    ASSERT_TRUE(StretchBlt(small, 0, 0, 2, 1, dest, 0, 0, 6, 1, SRCCOPY));
    // Column 0 of the enlarged copy still holds source (0, 0), so the first pixel is the same
    // after shrinking.
    EXPECT_EQ(GetPixel(small, 0, 0), GetPixel(source, 0, 0));
}

TEST_F(GdiPaint, AlphaBlendTakesPremultipliedSourcesAndRefusesOutsideRectangles)
{
    CMemoryDc source(2, 1), dest(4, 1);
    // Red at half alpha, premultiplied, and a fully transparent pixel.
    source.Bits()[0] = 0x80800000u;
    source.Bits()[1] = 0x00000000u;
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dest, 0, 0, 2, 1, source, 0, 0, 2, 1, perPixel));
    const COLORREF blended = GetPixel(dest, 0, 0);
    // Red is 128 from the source plus 127 left of the white target, so 255. Green and blue get
    // only the 127; the tolerance of 1 allows for rounding.
    EXPECT_EQ(GetRValue(blended), 255);
    EXPECT_NEAR(GetGValue(blended), 127, 1);
    EXPECT_NEAR(GetBValue(blended), 127, 1);
    EXPECT_EQ(GetPixel(dest, 1, 0), kWhite);
    // A constant alpha of 0 leaves the destination alone.
    BLENDFUNCTION none{AC_SRC_OVER, 0, 0, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dest, 2, 0, 2, 1, source, 0, 0, 2, 1, none));
    EXPECT_EQ(GetPixel(dest, 2, 0), kWhite);
    // Two columns starting at 1 run past the 2-pixel source, and that is refused instead of cut.
    EXPECT_FALSE(AlphaBlend(dest, 0, 0, 2, 1, source, 1, 0, 2, 1, perPixel));
    // A negative width fails here, whereas StretchBlt mirrors.
    EXPECT_FALSE(AlphaBlend(dest, 0, 0, -2, 1, source, 0, 0, 2, 1, perPixel));
}

TEST_F(GdiPaint, PixelsOutsideTheRasterAreInvalid)
{
    CMemoryDc dc(3, 3);
    EXPECT_EQ(SetPixel(dc, 1, 1, kRed), kRed);
    EXPECT_EQ(GetPixel(dc, 1, 1), kRed);
    EXPECT_EQ(GetPixel(dc, 3, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
    // Row 3 is the first one below a 3 x 3 raster; SetPixel reports the miss by returning -1.
    EXPECT_EQ(SetPixel(dc, 0, 3, kRed), static_cast<COLORREF>(-1));
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
    // A fresh memory DC has a 1 x 1 bitmap.
    HDC bare = CreateCompatibleDC(nullptr);
    EXPECT_NE(GetPixel(bare, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(bare, 1, 0), CLR_INVALID);
    EXPECT_TRUE(DeleteDC(bare));
}

TEST_F(GdiPaint, DibSectionBitsAreThePixelsAndGetObjectDescribesThem)
{
    CMemoryDc dc(5, 4);
    // Pixels lie row after row from the top, so (x, y) is at y * width + x, here index 13.
    dc.Bits()[2 * 5 + 3] = 0xFF00FF00u;  // green at (3, 2)
    EXPECT_EQ(GetPixel(dc, 3, 2), RGB(0, 255, 0));
    SetPixel(dc, 0, 1, kBlue);
    // Index 5 is the start of row 1. A COLORREF keeps blue in its high colour byte while the
    // raster keeps it in the lowest, hence 0x000000FF. The mask leaves the alpha byte open.
    EXPECT_EQ(dc.Bits()[5] & 0x00FFFFFFu, 0x000000FFu);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(dc.Bitmap(), sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 4);
    // 5 pixels of 4 bytes each, with no padding.
    EXPECT_EQ(info.bmWidthBytes, 20);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmBits, dc.Bits());
    // A null buffer asks for the size needed; a buffer that is too small gets 0.
    EXPECT_EQ(GetObjectW(dc.Bitmap(), 0, nullptr), static_cast<int>(sizeof info));
    EXPECT_EQ(GetObjectW(dc.Bitmap(), 4, &info), 0);

    // Bottom-up and other depths are refused rather than handed out upside down.
    BITMAPINFO bottomUp{};
    bottomUp.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // The pointer starts out non-null, so the check below proves that a refused call clears it.
    void* bits = &info;
    EXPECT_EQ(CreateDIBSection(nullptr, &bottomUp, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    // A negative height means top-down, which leaves the 24-bit depth as the reason for this
    // refusal.
    bottomUp.bmiHeader.biHeight = -4;
    bottomUp.bmiHeader.biBitCount = 24;
    EXPECT_EQ(CreateDIBSection(nullptr, &bottomUp, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST_F(GdiPaint, EveryKindOfObjectIsCountedUntilDeleted)
{
    // The count covers all live objects, so the test compares with a starting value and not with
    // zero.
    const int live = cadhost::LiveGdiObjects();
    LOGFONTW record{};
    record.lfHeight = -12;
    HGDIOBJ objects[] = {CreateSolidBrush(kRed), CreatePen(PS_SOLID, 2, kBlue), CreateFontIndirectW(&record),
                         CreateCompatibleBitmap(nullptr, 4, 4), CreateCompatibleDC(nullptr)};
    for (HGDIOBJ object : objects)
        ASSERT_NE(object, nullptr);
    EXPECT_EQ(cadhost::LiveGdiObjects(), live + 5);
    // The first four go through DeleteObject; the DC sits last in the array because it needs
    // DeleteDC.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(DeleteObject(objects[i]));
    EXPECT_TRUE(DeleteDC(static_cast<HDC>(objects[4])));
    EXPECT_EQ(cadhost::LiveGdiObjects(), live);

    // Stock objects are neither counted nor deleted.
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), GetStockObject(WHITE_BRUSH));
    // Deleting a stock object reports success but does nothing, and the unchanged count below
    // confirms it.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(GetStockObject(9999), nullptr);
    EXPECT_EQ(cadhost::LiveGdiObjects(), live);
}

TEST_F(GdiPaint, DoubleDeletesAndDeletingSelectedObjectsAreCounted)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // While selected, neither object can be deleted, and both attempts go into the failure count.
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(pen));
    // A bitmap lives in one DC at a time.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    // SelectObject returns the object it replaces, which proves that the refused deletes left the
    // selection intact.
    EXPECT_EQ(SelectObject(dc, oldBitmap), bitmap);
    EXPECT_EQ(SelectObject(dc, oldPen), pen);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_TRUE(DeleteDC(other));
    // A deleted DC is recognised as dead and selects nothing, not even a stock object.
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), nullptr);
    // The four are the selected bitmap, the selected pen, the second delete of the pen and the
    // second DeleteDC.
    m_expectedFailedDeletes = 4;
}

TEST_F(GdiPaint, DeleteDcLeavesItsSelectedObjectsToTheirOwner)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(kRed);
    // The brush stays selected on purpose, so that the DC goes away while still holding it.
    SelectObject(dc, brush);
    EXPECT_TRUE(DeleteDC(dc));
    COLORREF color = 0;
    EXPECT_TRUE(cadhost::BrushColor(brush, color));
    // This succeeds only if DeleteDC has ended the selection.
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(GdiPaint, SaveDcAndRestoreDcBringBackObjectsAndColours)
{
    CMemoryDc dc(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    SetTextColor(dc, kBlue);
    SetBkMode(dc, TRANSPARENT);
    const int saved = SaveDC(dc);
    ASSERT_GT(saved, 0);
    HGDIOBJ before = SelectObject(dc, pen);
    SetTextColor(dc, kGreen);
    SetBkMode(dc, OPAQUE);
    // Saves nest, and each one returns the next level.
    EXPECT_EQ(SaveDC(dc), saved + 1);
    // -1 means the latest save, which was taken after the change to green, so green stays.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), kGreen);
    // A positive number names the level itself and brings back the state saved first.
    EXPECT_TRUE(RestoreDC(dc, saved));
    EXPECT_EQ(GetTextColor(dc), kBlue);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), before);
    // Restoring a level uses it up, so the same number fails the second time.
    EXPECT_FALSE(RestoreDC(dc, saved));
    // The pen is no longer selected, so it can go.
    EXPECT_TRUE(DeleteObject(pen));
    // The setter returns the previous colour, which shows that the background starts out white.
    EXPECT_EQ(SetBkColor(dc, kRed), kWhite);
    EXPECT_EQ(GetBkColor(dc), kRed);
}

TEST_F(GdiPaint, PatternBrushKeepsItsOwnCopyAndTilesFromTheOrigin)
{
    CMemoryDc dc(8, 2);
    HBITMAP tile = CreateCompatibleBitmap(dc, 2, 1);
    {
        HDC tileDc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(tileDc, tile);
        SetPixel(tileDc, 0, 0, kRed);
        SetPixel(tileDc, 1, 0, kBlue);
        // The bitmap has to leave this DC before the brush is made from it and before it can be
        // deleted.
        SelectObject(tileDc, old);
        DeleteDC(tileDc);
    }
    HBRUSH brush = CreatePatternBrush(tile);
    ASSERT_NE(brush, nullptr);
    // The brush keeps painting below after its bitmap is gone, so it cannot be reading from it.
    EXPECT_TRUE(DeleteObject(tile));
    RECT rect{1, 0, 6, 2};
    ASSERT_EQ(FillRect(dc, &rect, brush), 1);
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
    // The pattern counts from x = 0 of the DC and not from the left of the rectangle: even columns
    // are red and odd ones blue, so a fill starting at 1 starts with blue.
    EXPECT_EQ(GetPixel(dc, 1, 0), kBlue);
    EXPECT_EQ(GetPixel(dc, 2, 1), kRed);
    EXPECT_EQ(GetPixel(dc, 5, 1), kBlue);
    HGDIOBJ old = SelectObject(dc, brush);
    // PATCOPY paints with the selected brush, on the same grid, so column 6 is red.
    EXPECT_TRUE(PatBlt(dc, 6, 0, 2, 1, PATCOPY));
    EXPECT_EQ(GetPixel(dc, 6, 0), kRed);
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(GdiPaint, FontsAreLogfontRecords)
{
    HFONT font = CreateFontW(-15, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    LOGFONTW record{};
    ASSERT_EQ(GetObjectW(font, sizeof record, &record), static_cast<int>(sizeof record));
    EXPECT_EQ(record.lfHeight, -15);
    EXPECT_EQ(record.lfWeight, FW_BOLD);
    EXPECT_EQ(record.lfItalic, 1);
    EXPECT_EQ(std::wstring(record.lfFaceName), L"Tahoma");
    // FW_BOLD is 700, so the sum is 1400. That is above the usual top weight of 1000 and must come
    // back unchanged.
    record.lfWeight += 700;
    HFONT bolder = CreateFontIndirectW(&record);
    LOGFONTW again{};
    GetObjectW(bolder, sizeof again, &again);
    EXPECT_EQ(again.lfWeight, 1400);
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(bolder));
}

class GdiText : public painttest::CountedFixture {
protected:
    SIZE Extent(HDC dc, const wchar_t* text)
    {
        // The start value of -1 cannot be mistaken for a measured size if the call writes nothing.
        SIZE size{-1, -1};
        EXPECT_TRUE(GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size));
        return size;
    }
    // The caller owns the font and has to delete it. A negative height gives the character height,
    // so -22 is twice as large as -11.
    HFONT Font(int height)
    {
        LOGFONTW record{};
        record.lfHeight = height;
        std::wcscpy(record.lfFaceName, L"MS Shell Dlg");
        return CreateFontIndirectW(&record);
    }
};

TEST_F(GdiText, ExtentGrowsWithTheTextAndTheFontHeight)
{
    CMemoryDc dc(4, 4);
    HFONT small = Font(-11), large = Font(-22);
    HGDIOBJ old = SelectObject(dc, small);
    const SIZE one = Extent(dc, L"Status"), two = Extent(dc, L"Status: Status");
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(two.cx, one.cx);
    // The height comes from the font alone and does not change with the length of the text.
    EXPECT_EQ(two.cy, one.cy);
    EXPECT_EQ(Extent(dc, L"").cx, 0);
    SelectObject(dc, large);
    const SIZE big = Extent(dc, L"Status");
    EXPECT_GT(big.cx, one.cx);
    EXPECT_GT(big.cy, one.cy);
    // The same font gives the same extent every time.
    EXPECT_EQ(Extent(dc, L"Status").cx, big.cx);
    SIZE size;
    EXPECT_FALSE(GetTextExtentPoint32W(dc, nullptr, 3, &size));
    EXPECT_FALSE(GetTextExtentPoint32W(nullptr, L"a", 1, &size));
    SelectObject(dc, old);
    DeleteObject(small);
    DeleteObject(large);
}

TEST_F(GdiText, DrawTextMeasuresAsItPaintsAndStaysInItsRectangle)
{
    CMemoryDc dc(120, 40);
    HFONT font = Font(-13);
    HGDIOBJ old = SelectObject(dc, font);
    const SIZE extent = Extent(dc, L"Elapsed time:");
    // An empty rectangle away from the origin shows that DT_CALCRECT keeps left and top and moves
    // only right and bottom.
    RECT calc{5, 5, 5, 5};
    const int height = DrawTextW(dc, L"Elapsed time:", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(height, extent.cy);
    EXPECT_EQ(calc.right - calc.left, extent.cx);
    EXPECT_EQ(calc.bottom - calc.top, extent.cy);
    // The prefix character takes no room.
    RECT prefixed{0, 0, 0, 0};
    DrawTextW(dc, L"&Elapsed time:", -1, &prefixed, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(prefixed.right, extent.cx);
    RECT kept{0, 0, 0, 0};
    // With DT_NOPREFIX the '&' is an ordinary character and adds its width.
    DrawTextW(dc, L"&Elapsed time:", -1, &kept, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_GT(kept.right, extent.cx);
    // Two lines are twice as high.
    RECT lines{0, 0, 0, 0};
    // Without DT_SINGLELINE the newline breaks the line, and the return value is the height of
    // both lines.
    EXPECT_EQ(DrawTextW(dc, L"one\ntwo", -1, &lines, DT_CALCRECT), 2 * extent.cy);

    SetTextColor(dc, kBlue);
    // Transparent mode leaves the background white, so each pixel that is not white belongs to a
    // glyph.
    SetBkMode(dc, TRANSPARENT);
    // The box is 60 pixels wide, and the text has to stay inside it in both directions.
    RECT box{10, 10, 70, 30};
    DrawTextW(dc, L"Processing completed...", -1, &box, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    int inside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (GetPixel(dc, x, y) != kWhite) {
                EXPECT_TRUE(x >= 10 && x < 70 && y >= 10 && y < 30) << x << "," << y;
                ++inside;
            }
    // The loop above would also pass on an empty raster, so some ink is required.
    EXPECT_GT(inside, 10);
    SelectObject(dc, old);
    DeleteObject(font);
}

TEST_F(GdiText, CentredAndRightAlignedTextMovesRight)
{
    // Scans column by column, so the first hit is the left end of the ink. A blank raster gives
    // -1.
    auto leftmost = [](HDC dc) {
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 20; ++y)
                if (GetPixel(dc, x, y) != kWhite)
                    return x;
        return -1;
    };
    int lefts[3];
    const UINT formats[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    for (int i = 0; i < 3; ++i) {
        // A fresh DC for each alignment keeps the ink of the last one out of the scan.
        CMemoryDc dc(200, 20);
        SetBkMode(dc, TRANSPARENT);
        RECT box{0, 0, 200, 20};
        DrawTextW(dc, L"APPLY", -1, &box, formats[i] | DT_SINGLELINE | DT_VCENTER);
        lefts[i] = leftmost(dc);
    }
    // Rules out -1, which would otherwise satisfy the comparison that follows.
    EXPECT_GE(lefts[0], 0);
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]);
}

TEST_F(GdiText, OpaqueBackgroundFillsBehindTextOut)
{
    CMemoryDc dc(100, 30);
    SetBkColor(dc, kGreen);
    SetBkMode(dc, OPAQUE);
    ASSERT_TRUE(TextOutW(dc, 2, 2, L"Static", 6));
    // The background fills the whole text cell, so even its top left corner at the output position
    // is painted.
    EXPECT_EQ(GetPixel(dc, 2, 2), kGreen);
    EXPECT_EQ(GetPixel(dc, 1, 2), kWhite);
    RECT swatch{50, 5, 60, 15};
    SetBkColor(dc, kRed);
    // With ETO_OPAQUE and no text the call fills the rectangle with the background colour, a solid
    // fill that needs no brush.
    ASSERT_TRUE(ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &swatch, nullptr, 0, nullptr));
    EXPECT_EQ(GetPixel(dc, 50, 5), kRed);
    EXPECT_EQ(GetPixel(dc, 59, 14), kRed);
    EXPECT_EQ(GetPixel(dc, 60, 14), kWhite);
}

TEST_F(GdiPaint, DevicesHaveScreenResolution)
{
    CMemoryDc dc(3, 3);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
}

TEST_F(GdiPaint, RasterDcIsTheScreenNotAnObject)
{
    HDC window = cadhost::CreateRasterDC(16, 8);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(cadhost::LiveGdiObjects(), m_live);
    EXPECT_EQ(GetPixel(window, 15, 7), kWhite);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT rect{0, 0, 4, 4};
    FillRect(window, &rect, red);
    EXPECT_EQ(cadhost::DcPixel(window, 3, 3), 0xFFFF0000u);
    cadhost::RasterView view;
    ASSERT_TRUE(cadhost::DcRaster(window, view));
    EXPECT_EQ(view.width, 16);
    EXPECT_EQ(view.height, 8);
    EXPECT_EQ(view.bits[0], 0xFFFF0000u);
    // A window's DC takes no bitmap, and a module may not delete it.
    HBITMAP bitmap = CreateCompatibleBitmap(window, 2, 2);
    EXPECT_EQ(SelectObject(window, bitmap), nullptr);
    EXPECT_FALSE(DeleteDC(window));
    m_expectedFailedDeletes = 1;

    const std::string path = ::testing::TempDir() + "raster_dc_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(cadhost::SaveDcPng(window, path));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
    std::fclose(file);
    std::remove(path.c_str());
    EXPECT_EQ(signature[1], 'P');
    EXPECT_TRUE(cadhost::FreeRasterDC(window));
    EXPECT_FALSE(cadhost::FreeRasterDC(window));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(red));
}

}  // namespace
