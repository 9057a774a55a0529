// Edges, focus rectangles, push-button frames and polygons.
#include <gtest/gtest.h>

#include "paint_fixture.h"

namespace {

using painttest::CMemoryDc;

// Draws one shape per test into a small CMemoryDc and reads it back with GetPixel, checking the
// pixels that must change as well as neighbours that must not. Rectangles leave out their right
// and bottom edges, so {2, 1, 8, 5} ends at column 7 and row 4. The starting colour is black where
// white or grey lines have to show, and white otherwise.
const COLORREF kWhite = RGB(255, 255, 255);

class GdiFrames : public painttest::CountedFixture {
};

TEST_F(GdiFrames, EtchedRightEdgeIsADarkThenALightColumn)
{
    CMemoryDc dc(10, 6, RGB(0, 0, 0));
    RECT rect{2, 1, 8, 5};
    ASSERT_TRUE(DrawEdge(dc, &rect, EDGE_ETCHED, BF_RIGHT));
    for (int y = 1; y < 5; ++y) {
        // The edge is two columns wide and lies inside the rectangle: right is 8, so the dark
        // column is 6 and the light one 7.
        EXPECT_EQ(GetPixel(dc, 6, y), RGB(160, 160, 160)) << y;
        EXPECT_EQ(GetPixel(dc, 7, y), kWhite) << y;
        EXPECT_EQ(GetPixel(dc, 5, y), RGB(0, 0, 0)) << y;
    }
    EXPECT_EQ(GetPixel(dc, 6, 0), RGB(0, 0, 0));
    EXPECT_EQ(rect.right, 8);  // without BF_ADJUST the rectangle stays
}

TEST_F(GdiFrames, PushButtonFrameFillsTheFaceAndAdjustsTheRectangle)
{
    CMemoryDc dc(20, 12, RGB(0, 0, 0));
    RECT rect{0, 0, 20, 12};
    // DFCS_ADJUSTRECT shrinks the rectangle to the face by the 2-pixel border on each side: 20 x
    // 12 becomes 2..18 by 2..10.
    ASSERT_TRUE(DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT));
    EXPECT_EQ(rect.left, 2);
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.right, 18);
    EXPECT_EQ(rect.bottom, 10);
    EXPECT_EQ(GetPixel(dc, 10, 6), RGB(240, 240, 240));
    EXPECT_EQ(GetPixel(dc, 19, 11), RGB(105, 105, 105));  // raised: dark at the bottom right
    RECT pushed{0, 0, 20, 12};
    ASSERT_TRUE(DrawFrameControl(dc, &pushed, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
    // Without DFCS_ADJUSTRECT the caller's rectangle is left as it was.
    EXPECT_EQ(pushed.right, 20);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(160, 160, 160));   // sunken: shadow at the top left
    EXPECT_FALSE(DrawFrameControl(dc, &pushed, 3, 0));
    EXPECT_FALSE(DrawFrameControl(dc, nullptr, DFC_BUTTON, DFCS_BUTTONPUSH));
}

TEST_F(GdiFrames, FocusRectangleDrawnTwiceLeavesNoTrace)
{
    CMemoryDc dc(12, 8);
    RECT rect{1, 1, 11, 7};
    ASSERT_TRUE(DrawFocusRect(dc, &rect));
    int changed = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            if (GetPixel(dc, x, y) != kWhite) {
                ++changed;
                // The rectangle spans columns 1 to 10 and rows 1 to 6, so the outline is 2 * 10 +
                // 2 * 6 - 4 = 28 pixels long.
                EXPECT_TRUE(x == 1 || x == 10 || y == 1 || y == 6) << x << "," << y;
                EXPECT_EQ(GetPixel(dc, x, y), RGB(0, 0, 0));
            }
    EXPECT_EQ(changed, 14);  // every other one of the 28 outline pixels
    // Drawing inverts the dotted pixels, so a second call with the same rectangle turns them white
    // again. A different rectangle would leave dots behind.
    ASSERT_TRUE(DrawFocusRect(dc, &rect));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(GetPixel(dc, x, y), kWhite) << x << "," << y;
}

TEST_F(GdiFrames, FilledTriangleOfOneColourStaysInsideItsPoints)
{
    CMemoryDc dc(12, 8);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    // Pen and brush share one colour, so outline and filling count as a single shape below.
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    // The call returns the previous mode, which shows that a new DC starts with ALTERNATE.
    EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
    // The drop-down arrow of a colour button.
    const int x = 9, y = 4;
    // With x = 9 and y = 4 the points are (5, 3), (9, 3) and (7, 5).
    const POINT arrow[] = {{x - 4, y - 1}, {x, y - 1}, {x - 2, y + 1}};
    ASSERT_TRUE(Polygon(dc, arrow, 3));
    for (int px = x - 4; px <= x; ++px)
        EXPECT_EQ(GetPixel(dc, px, y - 1), RGB(0, 0, 0)) << px;
    EXPECT_EQ(GetPixel(dc, x - 2, y), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, x - 2, y + 1), RGB(0, 0, 0));
    for (int py = 0; py < 8; ++py)
        for (int px = 0; px < 12; ++px)
            if (GetPixel(dc, px, py) != kWhite) {
                EXPECT_TRUE(px >= x - 4 && px <= x && py >= y - 1 && py <= y + 1) << px << "," << py;
            }
    EXPECT_FALSE(Polygon(dc, arrow, 1));
    EXPECT_FALSE(Polygon(dc, nullptr, 3));
    // The old objects go back first, because a selected pen or brush cannot be deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

}  // namespace
