// The script's hand in a loop that waits with the mouse captured. Such a loop
// (a drop-down picker's) sees the mouse in its own client coordinates: a pick
// moves the mouse onto an entry and lets the left button go there. The
// entries are found as the user sees them: each colour cell is a tooltip tool
// of the captured window, and the text entries lie above and below the cells.
#include <algorithm>
#include <sstream>

#include "base/hostio.h"
#include "base/text.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace {

bool ParseIndex(const std::wstring& word, size_t& index)
{
    if (word.empty() || !std::all_of(word.begin(), word.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        return false;
    index = static_cast<size_t>(std::stoul(word));
    return true;
}

// Where the pick goes, in the captured window's client coordinates.
bool PickPoint(HWND capture, const std::wstring& what, POINT& at)
{
    RECT client;
    GetClientRect(capture, &client);
    if (cadhost::EqualNoCase(what, L"OUTSIDE")) {
        at = POINT{client.left - 10, client.top - 10};
        return true;
    }
    const std::vector<RECT> cells = winimpl::ToolRectsOf(capture);
    if (cells.empty())
        return false;
    RECT grid = cells.front();
    for (const RECT& r : cells)
        grid = RECT{std::min(grid.left, r.left), std::min(grid.top, r.top), std::max(grid.right, r.right),
                    std::max(grid.bottom, r.bottom)};
    const LONG middle = (client.left + client.right) / 2;
    size_t index = 0;
    if (cadhost::EqualNoCase(what, L"AUTO"))
        at = POINT{middle, (client.top + grid.top) / 2};
    else if (cadhost::EqualNoCase(what, L"MORE"))
        at = POINT{middle, (grid.bottom + client.bottom) / 2};
    else if (ParseIndex(what, index) && index < cells.size())
        at = POINT{(cells[index].left + cells[index].right) / 2, (cells[index].top + cells[index].bottom) / 2};
    else
        return false;
    return true;
}

LPARAM PointParam(POINT p)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(p.x)), static_cast<WORD>(static_cast<short>(p.y)));
}

thread_local HWND t_unansweredCapture = nullptr;
thread_local int t_unanswered = 0;

}  // namespace

namespace winimpl {

bool RunCaptureScriptLine(HWND capture)
{
    if (t_unansweredCapture != capture) {
        t_unansweredCapture = capture;
        t_unanswered = 0;
    }
    std::wstring line;
    if (cadhost::PeekInput(line)) {
        std::wistringstream words(line);
        std::wstring verb, arg;
        words >> verb >> arg;
        if (verb == L"@key" || verb == L"@pick") {
            cadhost::PopInput(line);
            t_unanswered = 0;
            if (verb == L"@key") {
                if (const WPARAM key = ScriptKey(arg)) {
                    PostMessageW(capture, WM_KEYDOWN, key, 0);
                    PostMessageW(capture, WM_KEYUP, key, 0);
                }
                return true;
            }
            POINT at{};
            if (PickPoint(capture, arg, at)) {
                PostMessageW(capture, WM_MOUSEMOVE, 0, PointParam(at));
                PostMessageW(capture, WM_LBUTTONUP, 0, PointParam(at));
            }
            return true;
        }
    }
    // Nothing for this loop next: the user presses Escape; a loop that ignores
    // it loses the capture, as when the user clicks into another window.
    if (t_unanswered++ == 0) {
        PostMessageW(capture, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(capture, WM_KEYUP, VK_ESCAPE, 0);
        return true;
    }
    t_unanswered = 0;
    ReleaseCapture();
    PostMessageW(capture, WM_NULL, 0, 0);  // the loop wakes to see the capture gone
    return true;
}

}  // namespace winimpl
