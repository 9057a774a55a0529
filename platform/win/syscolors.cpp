// System colours of the standard scheme. The 3-D colours are the ones edges
// and push-button frames are drawn in, so that painted and asked-for colours agree.
#include <array>
#include <mutex>

#include "win/gdiobjects.h"
#include "win/user.h"

namespace {

const COLORREF kNone = CLR_INVALID;

const std::array<COLORREF, COLOR_MENUBAR + 1> kColors = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 0, 0),        // COLOR_BACKGROUND
    RGB(153, 180, 209),  // COLOR_ACTIVECAPTION
    RGB(191, 205, 219),  // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(100, 100, 100),  // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(0, 0, 0),        // COLOR_CAPTIONTEXT
    RGB(180, 180, 180),  // COLOR_ACTIVEBORDER
    RGB(244, 247, 252),  // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),  // COLOR_APPWORKSPACE
    RGB(51, 153, 255),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(160, 160, 160),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(67, 78, 84),     // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),  // COLOR_3DDKSHADOW
    RGB(227, 227, 227),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    kNone,               // 25 is not a colour
    RGB(0, 102, 204),    // COLOR_HOTLIGHT
    RGB(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(51, 153, 255),   // COLOR_MENUHILIGHT
    RGB(240, 240, 240),  // COLOR_MENUBAR
};

bool Known(int index)
{
    return index >= 0 && static_cast<size_t>(index) < kColors.size() && kColors[size_t(index)] != kNone;
}

}  // namespace

DWORD GetSysColor(int index)
{
    return Known(index) ? kColors[size_t(index)] : 0;
}

HBRUSH GetSysColorBrush(int index)
{
    if (!Known(index))
        return nullptr;
    // Made on first use and kept: callers never own them.
    static std::array<HBRUSH, COLOR_MENUBAR + 1> brushes{};
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    HBRUSH& brush = brushes[size_t(index)];
    if (!brush)
        brush = winimpl::MakeStockBrush(kColors[size_t(index)]);
    return brush;
}
