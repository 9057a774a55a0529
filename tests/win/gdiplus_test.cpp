// GDI+ painting on bitmaps and DCs: fills, outlines and lines on exact
// pixels, gradients at their stops, image scaling, and bitmap pixel access.
#include <gtest/gtest.h>

#include <memory>

#include "paint_fixture.h"

namespace {

using namespace Gdiplus;

// Reads one pixel as a packed 0xAARRGGBB value. The status check does not stop the test, so a bad
// coordinate marks the test as failed and still returns a value.
ARGB PixelOf(Bitmap& bitmap, int x, int y)
{
    Color color;
    EXPECT_EQ(bitmap.GetPixel(x, y, &color), Ok);
    return color.GetValue();
}

// Compares the four bytes of the colours one by one, blue first and alpha last. 0x7F204060 against
// 0x80204060 passes with a tolerance of 1, although the packed numbers differ by 0x01000000. The
// label and both full values appear in the failure text.
void ExpectNear(ARGB actual, ARGB expected, int tolerance, const char* where)
{
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), tolerance)
            << where << ": " << std::hex << actual << " against " << expected;
}

// The base fixture counts live GDI objects around each test. Brushes, graphics and bitmaps are
// locals of the test bodies, so they are gone before the count is compared. A raw HBITMAP has to
// be deleted by the test itself.
class GdiplusPaint : public painttest::CountedFixture {
};

TEST_F(GdiplusPaint, FillRectangleCoversWholePixelsWithoutSmoothing)
{
    Bitmap bitmap(10, 10, PixelFormat32bppARGB);
    ASSERT_EQ(bitmap.GetLastStatus(), Ok);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), 0u);  // a new ARGB bitmap is transparent
    Graphics graphics(&bitmap);
    EXPECT_EQ(graphics.GetSmoothingMode(), SmoothingModeDefault);
    SolidBrush red(Color(255, 255, 0, 0));
    // The right and bottom edges are exclusive: x runs from 2 to 5 and y from 3 to 7.
    ASSERT_EQ(graphics.FillRectangle(&red, 2, 3, 4, 5), Ok);
    int count = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const ARGB c = PixelOf(bitmap, x, y);
            // Without smoothing no pixel may be partly covered, so a blended edge value is an
            // error here.
            EXPECT_TRUE(c == 0 || c == 0xFFFF0000u) << x << "," << y;
            count += c != 0;
        }
    // 4 columns by 5 rows. Together with the check on each pixel this fixes the painted area, and
    // (5, 7) below is its last corner.
    EXPECT_EQ(count, 20);
    EXPECT_EQ(PixelOf(bitmap, 5, 7), 0xFFFF0000u);
    // A translucent colour comes back as it was given.
    SolidBrush glass(Color(0x80, 0x20, 0x40, 0x60));
    // This square lies outside the red one, on transparent pixels, so blending has nothing to mix
    // in and the brush colour must survive. The tolerance of 1 leaves room for rounding in each
    // channel.
    graphics.FillRectangle(&glass, Rect(8, 8, 2, 2));
    ExpectNear(PixelOf(bitmap, 9, 9), 0x80204060u, 1, "translucent");
    // A missing brush is reported through the status.
    EXPECT_EQ(graphics.FillRectangle(nullptr, 0, 0, 1, 1), InvalidParameter);
    EXPECT_EQ(graphics.Clear(Color(0xFF0000FFu)), Ok);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), 0xFF0000FFu);
}

// The black outline and the bevel that the status box panel is framed with.
TEST_F(GdiplusPaint, OnePixelOutlineAndLinesLandOnTheirPixels)
{
    const int w = 12, h = 8;
    Bitmap bitmap(w, h);
    Graphics graphics(&bitmap);
    graphics.SetSmoothingMode(SmoothingModeNone);
    Pen black(Color(0xFF000000u)), light(Color(0xFF87C0B9u)), dark(Color(0xFF6DA5A8u));
    // The outline's far edges are drawn at x + width and y + height. With w = 12 the width passed
    // is 11, which puts the right edge on column 11, the last one. Passing w itself would move it
    // off the bitmap.
    ASSERT_EQ(graphics.DrawRectangle(&black, 0, 0, w - 1, h - 1), Ok);
    // Lines include both end points. The dark lines start at 2 instead of 1, so the two shared
    // corners, (10, 1) and (1, 6) in this 12 x 8 bitmap, keep the light colour.
    ASSERT_EQ(graphics.DrawLine(&light, 1, 1, 1, h - 2), Ok);
    ASSERT_EQ(graphics.DrawLine(&light, 1, 1, w - 2, 1), Ok);
    ASSERT_EQ(graphics.DrawLine(&dark, w - 2, 2, w - 2, h - 2), Ok);
    ASSERT_EQ(graphics.DrawLine(&dark, 2, h - 2, w - 2, h - 2), Ok);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The order of the branches settles the corners: black wins over the bevel, and light
            // wins over dark. Pixels inside the bevel match no branch and must still be
            // transparent.
            ARGB expected = 0;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                expected = 0xFF000000u;
            else if (x == 1 || y == 1)
                expected = 0xFF87C0B9u;
            else if (x == w - 2 || y == h - 2)
                expected = 0xFF6DA5A8u;
            EXPECT_EQ(PixelOf(bitmap, x, y), expected) << x << "," << y;
        }
}

TEST_F(GdiplusPaint, SmoothingModeIsKeptAndBadValuesRefused)
{
    Bitmap bitmap(4, 4);
    Graphics graphics(&bitmap);
    EXPECT_EQ(graphics.SetSmoothingMode(SmoothingModeAntiAlias), Ok);
    EXPECT_EQ(graphics.GetSmoothingMode(), SmoothingModeAntiAlias);
    // A refused value must also leave the earlier mode in force, which the next line reads back.
    EXPECT_EQ(graphics.SetSmoothingMode(static_cast<SmoothingMode>(42)), InvalidParameter);
    EXPECT_EQ(graphics.GetSmoothingMode(), SmoothingModeAntiAlias);
    EXPECT_EQ(graphics.SetTextRenderingHint(TextRenderingHintClearTypeGridFit), Ok);
    EXPECT_EQ(graphics.GetTextRenderingHint(), TextRenderingHintClearTypeGridFit);
    EXPECT_EQ(graphics.SetInterpolationMode(InterpolationModeNearestNeighbor), Ok);
    EXPECT_EQ(graphics.GetInterpolationMode(), InterpolationModeNearestNeighbor);
    // Smoothed edges blend; unsmoothed ones do not.
    SolidBrush white(Color(0xFFFFFFFFu));
    // The ellipse spans 0.3 to 3.7 in both directions, so its edge cuts through pixels instead of
    // following their borders. This relies on the antialias mode that survived the refused call
    // above.
    graphics.FillEllipse(&white, 0.3f, 0.3f, 3.4f, 3.4f);
    bool blended = false;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Alpha alone tells how far a pixel is covered, as the bitmap started out transparent
            // and the brush is opaque.
            const ARGB a = PixelOf(bitmap, x, y) >> 24;
            blended = blended || (a != 0 && a != 255);
        }
    // One partly covered pixel is enough; how many there are is left to the rasteriser.
    EXPECT_TRUE(blended);
}

TEST_F(GdiplusPaint, GradientPresetBlendShowsItsColoursAtTheStops)
{
    // An odd width gives the middle stop a pixel of its own: the centre of column 50 is 50.5 / 101
    // = 0.5. The first and last centres lie about 0.005 inside the ends, hence a small tolerance
    // in the checks.
    const int w = 101;
    Bitmap bitmap(w, 30);
    Graphics graphics(&bitmap);
    const Rect all(0, 0, w, 30);
    LinearGradientBrush horizontal(all, Color(0xFF000000u), Color(0xFFFFFFFFu), LinearGradientModeHorizontal);
    const Color colors[] = {Color(0xFF094A74u), Color(0xFF20798Cu), Color(0xFF056F5Au)};
    const REAL positions[] = {0.0f, 0.5f, 1.0f};
    // The presets take the place of the black and white given to the constructor, so seeing either
    // of those at the ends would mean the presets were ignored.
    ASSERT_EQ(horizontal.SetInterpolationColors(colors, positions, 3), Ok);
    ASSERT_EQ(horizontal.SetWrapMode(WrapModeTile), Ok);
    ASSERT_EQ(graphics.FillRectangle(&horizontal, all), Ok);
    ExpectNear(PixelOf(bitmap, 0, 15), 0xFF094A74u, 2, "left");
    ExpectNear(PixelOf(bitmap, 50, 15), 0xFF20798Cu, 2, "middle");
    ExpectNear(PixelOf(bitmap, w - 1, 15), 0xFF056F5Au, 2, "right");

    // The translucent band over the top fades to nothing.
    Bitmap band(4, 25);
    Graphics bandGraphics(&band);
    LinearGradientBrush vertical(Rect(0, 0, 4, 25), Color(0xDC91CAC3u), Color(0x00FFFFFFu),
                                 LinearGradientModeVertical);
    ASSERT_EQ(bandGraphics.FillRectangle(&vertical, 0, 0, 4, 25), Ok);
    // Sampled at its centre, row 0 lies at 0.5 / 25 = 0.02, where alpha is about 0.98 * 220 = 216,
    // within 6 of 0xDC. Row 24 lies at 0.98 and gives about 4, below the limit of 12.
    EXPECT_NEAR(int(PixelOf(band, 1, 0) >> 24), 0xDC, 6);
    EXPECT_LT(PixelOf(band, 1, 24) >> 24, 12u);
    // Alpha was checked above with its own tolerance. Forcing it to 255 on the actual value leaves
    // just the colour channels to compare.
    ExpectNear(PixelOf(band, 1, 0) | 0xFF000000u, 0xFF91CAC3u, 3, "band colour");

    // Presets must run from 0 to 1 with at least two colours.
    const REAL unordered[] = {0.0f, 0.7f, 0.5f, 1.0f};
    const Color four[] = {colors[0], colors[1], colors[2], colors[0]};
    const REAL open[] = {0.1f, 1.0f};
    // The ends are right here, but 0.7 is followed by 0.5, so the positions go backwards.
    EXPECT_EQ(horizontal.SetInterpolationColors(four, unordered, 4), InvalidParameter);
    // Only the first two colours are used, and the positions start at 0.1 instead of 0.
    EXPECT_EQ(horizontal.SetInterpolationColors(colors, open, 2), InvalidParameter);
    EXPECT_EQ(horizontal.SetInterpolationColors(colors, positions, 1), InvalidParameter);
    EXPECT_EQ(horizontal.SetInterpolationColors(nullptr, positions, 3), InvalidParameter);
    // The four refused calls must leave the earlier three presets in place.
    EXPECT_EQ(horizontal.GetInterpolationColorCount(), 3);
    // An empty rectangle gives a gradient without direction, which paints nothing.
    LinearGradientBrush flat(Rect(0, 0, 0, 5), Color(0xFF000000u), Color(0xFFFFFFFFu), LinearGradientModeHorizontal);
    // A constructor cannot return a status, so the failure is kept in the brush and reported again
    // by the fill below.
    EXPECT_NE(flat.GetLastStatus(), Ok);
    EXPECT_EQ(graphics.FillRectangle(&flat, all), InvalidParameter);
}

// Left half red, right half blue.
std::unique_ptr<Bitmap> TwoHalves(int w, int h)
{
    // The border is at w / 2 in whole numbers: with w = 10, columns 0 to 4 are red and 5 to 9
    // blue. The tests below derive their expected pixels from this. The caller owns the bitmap.
    auto bitmap = std::make_unique<Bitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap->SetPixel(x, y, Color(x < w / 2 ? 0xFFFF0000u : 0xFF0000FFu));
    return bitmap;
}

TEST_F(GdiplusPaint, DrawImageScalesToTheWidthAndKeepsTheAspect)
{
    // A 103 x 56 frame into a 51 x 25 area, scaled to the area's width.
    std::unique_ptr<Bitmap> frame = TwoHalves(10, 4);
    Bitmap area(20, 20);
    Graphics graphics(&area);
    // Nearest neighbour keeps the border between the halves sharp, which lets the checks below ask
    // for exact colours.
    graphics.SetInterpolationMode(InterpolationModeNearestNeighbor);
    // 20 * 4 / 10 = 8. Width is a REAL and is multiplied first, so there is no integer division,
    // where 4 / 10 would give 0.
    const REAL width = 20, height = width * frame->GetHeight() / frame->GetWidth();
    ASSERT_EQ(graphics.DrawImage(frame.get(), RectF(0, 0, width, height)), Ok);
    EXPECT_EQ(PixelOf(area, 0, 0), 0xFFFF0000u);
    // Each source pixel becomes a 2 x 2 block, so the border moves from between columns 4 and 5 to
    // between columns 9 and 10.
    EXPECT_EQ(PixelOf(area, 9, 7), 0xFFFF0000u);
    EXPECT_EQ(PixelOf(area, 10, 7), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(area, 19, 0), 0xFF0000FFu);
    // Row 8 is the first one below the scaled image and stays transparent.
    EXPECT_EQ(PixelOf(area, 5, 8), 0u);
    EXPECT_EQ(PixelOf(area, 15, 19), 0u);

    // With a source rectangle only that part is drawn, stretched over the destination.
    Bitmap part(8, 8);
    Graphics partGraphics(&part);
    partGraphics.SetInterpolationMode(InterpolationModeNearestNeighbor);
    // The source is columns 5 to 9, the blue half. Stretching 5 x 4 to 8 x 8 gives up the aspect,
    // and a single column read from outside the source rectangle would show up as red.
    ASSERT_EQ(partGraphics.DrawImage(frame.get(), Rect(0, 0, 8, 8), 5, 0, 5, 4, UnitPixel), Ok);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(PixelOf(part, x, y), 0xFF0000FFu) << x << "," << y;
    // Without a source rectangle the image is drawn from its own top left corner, so red replaces
    // the blue at the origin.
    EXPECT_EQ(partGraphics.DrawImage(frame.get(), 0, 0), Ok);
    EXPECT_EQ(PixelOf(part, 0, 0), 0xFFFF0000u);
}

TEST_F(GdiplusPaint, MissingOrFailedImagesDrawNothing)
{
    Bitmap area(6, 6);
    Graphics graphics(&area);
    EXPECT_EQ(graphics.DrawImage(static_cast<Image*>(nullptr), Rect(0, 0, 6, 6)), InvalidParameter);
    // A width of zero is refused. The object still exists and can be passed on, so each later use
    // has to report the failure itself.
    Bitmap failed(0, 5);
    EXPECT_EQ(failed.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(failed.GetLastStatus(), InvalidParameter);  // a failed image keeps saying so
    EXPECT_EQ(failed.GetWidth(), 0u);
    EXPECT_EQ(graphics.DrawImage(&failed, RectF(0, 0, 6, 6)), InvalidParameter);
    // The failure passes from the bitmap to the graphics made over it, and from there to the calls
    // on that graphics.
    Graphics onFailed(&failed);
    EXPECT_EQ(onFailed.GetLastStatus(), InvalidParameter);
    SolidBrush red(Color(0xFFFF0000u));
    EXPECT_EQ(onFailed.FillRectangle(&red, 0, 0, 1, 1), InvalidParameter);
    // Neither of the refused draws may have touched the target.
    EXPECT_EQ(PixelOf(area, 3, 3), 0u);
}

TEST_F(GdiplusPaint, CloneCopiesTheAreaUnderARectangle)
{
    std::unique_ptr<Bitmap> panel = TwoHalves(10, 4);
    // Clone hands over a new bitmap that the caller must delete, hence the unique_ptr. Columns 3
    // to 6 are copied: 3 and 4 are red, 5 and 6 blue, so the border lies between columns 1 and 2
    // of the copy.
    std::unique_ptr<Bitmap> back(panel->Clone(Rect(3, 1, 4, 2), PixelFormat32bppARGB));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetWidth(), 4u);
    EXPECT_EQ(back->GetHeight(), 2u);
    EXPECT_EQ(PixelOf(*back, 1, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelOf(*back, 2, 1), 0xFF0000FFu);
    // Changing the copy leaves the original alone.
    back->SetPixel(0, 0, Color(0xFF00FF00u));
    // Pixel (3, 1) is where (0, 0) of the copy came from.
    EXPECT_EQ(PixelOf(*panel, 3, 1), 0xFFFF0000u);
    std::unique_ptr<Bitmap> floats(panel->Clone(RectF(0, 0, 2, 2), PixelFormat32bppARGB));
    EXPECT_NE(floats, nullptr);
    // 8 + 4 = 12 goes past the width of 10. The area is refused as a whole, not clipped to the two
    // columns that exist.
    EXPECT_EQ(panel->Clone(Rect(8, 0, 4, 2), PixelFormat32bppARGB), nullptr);
    // Clone can only return null, so the reason is read from the bitmap it was called on.
    EXPECT_EQ(panel->GetLastStatus(), InvalidParameter);
    EXPECT_EQ(panel->Clone(Rect(0, 0, 0, 2), PixelFormat32bppARGB), nullptr);
    Color color;
    // Valid columns are 0 to 9, so 10 is the first one outside.
    EXPECT_EQ(panel->GetPixel(10, 0, &color), InvalidParameter);
    EXPECT_EQ(panel->SetPixel(-1, 0, color), InvalidParameter);
}

TEST_F(GdiplusPaint, LockBitsReadsAndWritesStraightArgbRows)
{
    Bitmap bitmap(4, 3);
    bitmap.SetPixel(1, 1, Color(0x80FF0000u));
    BitmapData data;
    Rect area(1, 1, 2, 2);
    // One lock serves both directions: the pixel set above is read through it and a new one is
    // written.
    ASSERT_EQ(bitmap.LockBits(&area, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(data.Width, 2u);
    // Two pixels of four bytes. The stride is that of the locked area, not the 16 bytes of a full
    // bitmap row, so rows[2] begins the second locked row.
    EXPECT_EQ(data.Stride, 8);
    auto* rows = static_cast<uint32_t*>(data.Scan0);
    // rows[0] is bitmap pixel (1, 1). Its red is still 0xFF; premultiplied by an alpha of 0x80 it
    // would be 0x80.
    ExpectNear(rows[0], 0x80FF0000u, 1, "locked pixel");
    BitmapData second;
    // A bitmap takes one lock at a time, even for reading.
    EXPECT_EQ(bitmap.LockBits(&area, ImageLockModeRead, PixelFormat32bppARGB, &second), WrongState);
    // Index 3 is the second pixel of the second locked row, which is (2, 2) in the bitmap. The
    // value is looked up there after the unlock.
    rows[3] = 0xFF00FF00u;
    ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
    EXPECT_EQ(PixelOf(bitmap, 2, 2), 0xFF00FF00u);
    // The lock has already been given back, so the same data cannot be unlocked twice.
    EXPECT_EQ(bitmap.UnlockBits(&data), WrongState);
    // Columns 3 and 4, while the bitmap ends at column 3.
    Rect outside(3, 0, 2, 1);
    EXPECT_EQ(bitmap.LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, &data), InvalidParameter);
}

TEST_F(GdiplusPaint, GetHbitmapGivesAPremultipliedBitmapTheCallerDeletes)
{
    Bitmap skin(5, 2);
    skin.SetPixel(0, 0, Color(0x80FF0000u));
    skin.SetPixel(4, 1, Color(0xFF0000FFu));
    // Counted once the skin exists, so the difference below is the new handle alone.
    const int live = cadhost::LiveGdiObjects();
    HBITMAP hbitmap = nullptr;
    ASSERT_EQ(skin.GetHBITMAP(Color(0, 0, 0, 0), &hbitmap), Ok);
    EXPECT_EQ(cadhost::LiveGdiObjects(), live + 1);
    BITMAP info{};
    // GetObjectW returns the number of bytes it filled in. A bitmap with its own pixel memory also
    // reports bmBits, which the checks below read directly.
    ASSERT_EQ(GetObjectW(hbitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 32);
    ASSERT_NE(info.bmBits, nullptr);
    const auto* words = static_cast<const uint32_t*>(info.bmBits);
    // The first word is the top left pixel, so rows run from top to bottom. Red comes out as 255 *
    // 128 / 255 = 128, equal to alpha.
    EXPECT_NEAR(int(words[0] >> 24), 0x80, 1);
    EXPECT_NEAR(int((words[0] >> 16) & 0xFF), 0x80, 1);  // premultiplied red
    // Row 1, column 4 of a bitmap 5 words wide: 1 * 5 + 4 = 9. An opaque pixel is unchanged by
    // premultiplying.
    EXPECT_EQ(words[9], 0xFF0000FFu);
    EXPECT_TRUE(DeleteObject(hbitmap));
    // Over an opaque background the result is opaque.
    ASSERT_EQ(skin.GetHBITMAP(Color(0xFFFFFFFFu), &hbitmap), Ok);
    EXPECT_EQ(cadhost::BitmapPixel(hbitmap, 0, 0) >> 24, 0xFFu);
    // Pixel (1, 0) was not set, so nothing but the white background shows there.
    EXPECT_EQ(cadhost::BitmapPixel(hbitmap, 1, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(DeleteObject(hbitmap));
    Bitmap failed(-1, 2);
    EXPECT_EQ(failed.GetHBITMAP(Color(0), &hbitmap), InvalidParameter);
    // The variable still held the handle deleted above. A failed call must overwrite it with null,
    // so that the caller does not delete it again.
    EXPECT_EQ(hbitmap, nullptr);
}

TEST_F(GdiplusPaint, GraphicsOnADcPaintsItsSelectedBitmap)
{
    painttest::CMemoryDc dc(10, 10);
    {
        // The inner block ends the graphics before plain GDI reads the pixels, so no drawing is
        // still pending.
        Graphics graphics(dc);
        ASSERT_EQ(graphics.GetLastStatus(), Ok);
        SolidBrush green(Color(0xFF00FF00u));
        graphics.FillRectangle(&green, 0, 0, 5, 10);
    }
    EXPECT_EQ(GetPixel(dc, 4, 9), RGB(0, 255, 0));
    // The fill covers columns 0 to 4. Column 5 keeps the white that the memory DC was filled with.
    EXPECT_EQ(GetPixel(dc, 5, 9), RGB(255, 255, 255));
    // Composing off screen and copying to the window DC, as the status box does.
    Bitmap composed(4, 4);
    // The temporary graphics is gone at the end of this statement, before the bitmap is converted.
    Graphics(&composed).Clear(Color(0xFF0000FFu));
    HBITMAP hbitmap = nullptr;
    ASSERT_EQ(composed.GetHBITMAP(Color(0), &hbitmap), Ok);
    HDC memory = CreateCompatibleDC(dc);
    // The previous bitmap is kept because a bitmap cannot be deleted while it is selected into a
    // DC. It is selected back before the DC and the bitmap are deleted.
    HGDIOBJ old = SelectObject(memory, hbitmap);
    ASSERT_TRUE(BitBlt(dc, 6, 6, 4, 4, memory, 0, 0, SRCCOPY));
    // The copy covers 6 to 9 in both directions, so this is its last pixel.
    EXPECT_EQ(GetPixel(dc, 9, 9), RGB(0, 0, 255));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(hbitmap);
    // The cast picks the HDC constructor; a plain nullptr would fit several of them.
    Graphics nowhere(static_cast<HDC>(nullptr));
    EXPECT_NE(nowhere.GetLastStatus(), Ok);
}

TEST_F(GdiplusPaint, DrawStringPaintsInsideItsLayout)
{
    Bitmap bitmap(80, 30);
    Graphics graphics(&bitmap);
    graphics.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
    Font font(L"MS Shell Dlg", 10, FontStyleBold, UnitPoint);
    ASSERT_EQ(font.GetLastStatus(), Ok);
    SolidBrush white(Color(0xFFFFFFFFu));
    StringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    const RectF layout(10, 5, 60, 20);
    // A length of -1 means that the text runs up to its terminating zero.
    ASSERT_EQ(graphics.DrawString(L"Status:", -1, &font, layout, &format, &white), Ok);
    int painted = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            if (PixelOf(bitmap, x, y) != 0) {
                ++painted;
                // The layout spans columns 10 to 69 and rows 5 to 24. Antialiased pixels with a
                // faint alpha count as painted too.
                EXPECT_TRUE(x >= 10 && x < 70 && y >= 5 && y < 25) << x << "," << y;
            }
    // Without this a call that draws nothing would pass the loop above.
    EXPECT_GT(painted, 10);
    RectF shortText, longText;
    graphics.MeasureString(L"Status", -1, &font, PointF(0, 0), &shortText);
    graphics.MeasureString(L"Status: running", -1, &font, PointF(0, 0), &longText);
    // Only the order of the widths is checked, since their exact values depend on the font in use.
    EXPECT_GT(longText.Width, shortText.Width);
    EXPECT_EQ(graphics.DrawString(L"x", 1, nullptr, layout, &format, &white), InvalidParameter);
    Font bad(L"Tahoma", -3);
    EXPECT_NE(bad.GetLastStatus(), Ok);
}

}  // namespace
