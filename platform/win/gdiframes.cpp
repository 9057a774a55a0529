// Three-dimensional edges, focus rectangles and push-button frames, drawn in
// the system's standard 3-D colours.
#include "win/gdi.h"
#include "win/gdiobjects.h"

namespace {

using winimpl::DeviceContext;
typedef std::lock_guard<std::recursive_mutex> GdiLock;

const COLORREF kFace = RGB(240, 240, 240);
const COLORREF kHighlight = RGB(255, 255, 255);
const COLORREF kLight = RGB(227, 227, 227);
const COLORREF kShadow = RGB(160, 160, 160);
const COLORREF kDarkShadow = RGB(105, 105, 105);

// One ring of an edge: the top and left sides in one colour, the right and bottom in another.
void Ring(DeviceContext& dc, const RECT& r, UINT flags, COLORREF topLeft, COLORREF bottomRight)
{
    if (flags & BF_TOP)
        winimpl::FillSolid(dc, r.left, r.top, r.right, r.top + 1, topLeft);
    if (flags & BF_LEFT)
        winimpl::FillSolid(dc, r.left, r.top, r.left + 1, r.bottom, topLeft);
    // The bottom and right strips are drawn last and span their whole side, so the bottom-left and
    // top-right corners take the second colour.
    if (flags & BF_BOTTOM)
        winimpl::FillSolid(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    if (flags & BF_RIGHT)
        winimpl::FillSolid(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

// Moves in just the sides named in flags, so a side that got no line gives up no room to the next
// ring or to the middle.
void Shrink(RECT& r, UINT flags)
{
    if (flags & BF_LEFT)
        ++r.left;
    if (flags & BF_TOP)
        ++r.top;
    if (flags & BF_RIGHT)
        --r.right;
    if (flags & BF_BOTTOM)
        --r.bottom;
}

// Draws the outer ring, then the inner one on what is left, then the middle. EDGE_RAISED with
// BF_RECT | BF_MIDDLE on 0,0,10,10 rings 0..10, then 1..9, and fills 2..8 with kFace. The caller's
// rect changes only under BF_ADJUST.
void Edge(DeviceContext& dc, RECT& rect, UINT edge, UINT flags)
{
    RECT r = rect;
    const UINT outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER), inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
    if (outer) {
        if (outer & BDR_RAISEDOUTER)
            Ring(dc, r, flags, kLight, kDarkShadow);
        else
            Ring(dc, r, flags, kShadow, kHighlight);
        Shrink(r, flags);
    }
    if (inner) {
        if (inner & BDR_RAISEDINNER)
            Ring(dc, r, flags, kHighlight, kShadow);
        else
            Ring(dc, r, flags, kDarkShadow, kLight);
        Shrink(r, flags);
    }
    if (flags & BF_MIDDLE)
        winimpl::FillSolid(dc, r.left, r.top, r.right, r.bottom, kFace);
    if (flags & BF_ADJUST)
        rect = r;
}

// Expects GdiMutex to be held, and sets no last error when it returns null.
DeviceContext* Target(HDC dc)
{
    DeviceContext* context = winimpl::FindDc(dc);
    return context && context->raster ? context : nullptr;
}

}  // namespace

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = Target(dc);
    if (!context || !rect)
        return FALSE;
    Edge(*context, *rect, edge, flags);
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = Target(dc);
    if (!context || !rect)
        return FALSE;
    const RECT& r = *rect;
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    // Each pixel of the outline once, every other one along the way round.
    int step = 0;
    // The step count runs on round the corners, so the alternation does not restart on a new side.
    // A 4 x 3 rectangle has 10 outline pixels, and steps 0, 2, 4, 6 and 8 are inverted.
    auto dot = [&](int x, int y) {
        if (step++ % 2 == 0)
            winimpl::InvertPixel(*context, x, y);
    };
    for (int x = r.left; x < r.right; ++x)
        dot(x, r.top);
    for (int y = r.top + 1; y < r.bottom; ++y)
        dot(r.right - 1, y);
    // In a one-row rectangle the bottom row is the top row, and walking it again could turn
    // inverted pixels back. The test before the left side does the same for a one-column
    // rectangle.
    if (r.bottom - 1 > r.top)
        for (int x = r.right - 2; x >= r.left; --x)
            dot(x, r.bottom - 1);
    if (r.right - 1 > r.left)
        for (int y = r.bottom - 2; y > r.top; --y)
            dot(r.left, y);
    return TRUE;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state)
{
    GdiLock lock(winimpl::GdiMutex());
    DeviceContext* context = Target(dc);
    if (!context || !rect || type != DFC_BUTTON || !(state & DFCS_BUTTONPUSH))
        return FALSE;
    // Edge is asked to adjust in either case below, so it gets a copy; the caller's rect takes the
    // inner area only with DFCS_ADJUSTRECT.
    RECT r = *rect;
    const bool pushed = (state & (DFCS_PUSHED | DFCS_CHECKED)) != 0;
    // A flat button has a single ring, so its inner area is one pixel in from each side instead of
    // two.
    if (state & DFCS_FLAT)
        Edge(*context, r, pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE | BF_ADJUST);
    else
        Edge(*context, r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    if (state & DFCS_ADJUSTRECT)
        *rect = r;
    return TRUE;
}
