// The tooltip control. No screen exists, so it shows nothing: it keeps the
// tools it is given, whether it is active, and counts what is relayed to it.
#include <map>
#include <mutex>

#include "win/commctrl.h"
#include "win/hostwin.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace {

// One tooltip window's state. A record is put in the table on WM_NCCREATE and taken out on
// WM_NCDESTROY; a new one starts active, with no tools and nothing relayed.
struct ToolTipState {
    bool active = true;
    int relayed = 0;
    std::vector<cadhost::ToolTipTool> tools;
};

// Guards g_toolTips and the records in it. It is not recursive, so code that runs under it, such
// as the functions given to WithState, must not lock it again.
std::mutex g_mutex;
std::map<HWND, ToolTipState> g_toolTips;

// A tool's identity is its window and id together; flags, rectangle and text play no part, so a
// delete request needs only those two fields filled in.
bool SameTool(const cadhost::ToolTipTool& tool, const TOOLINFOW& info)
{
    return tool.window == info.hwnd && tool.id == info.uId;
}

LRESULT AddTool(HWND toolTip, const TOOLINFOW* info)
{
    // Any size from the first version of the structure upwards is accepted, so callers built with
    // a longer one work too. Only fields that the shortest version has are read.
    if (!info || info->cbSize < TTTOOLINFOW_V1_SIZE)
        return FALSE;
    cadhost::ToolTipTool tool;
    tool.flags = info->uFlags;
    tool.window = info->hwnd;
    tool.id = info->uId;
    tool.rect = info->rect;
    // The callback marker is a special pointer value, not a text, so it must be ruled out before
    // anything is read through the pointer. Resource ids come next for the same reason. A null
    // text passes all three tests and leaves the tool without one.
    if (info->lpszText == LPSTR_TEXTCALLBACKW)
        tool.callback = true;
    else if (info->lpszText && IS_INTRESOURCE(info->lpszText))
        tool.resourceId = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info->lpszText));
    else if (info->lpszText)
        tool.text = info->lpszText;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_toolTips[toolTip].tools.push_back(std::move(tool));
    return TRUE;
}

void DeleteTool(HWND toolTip, const TOOLINFOW* info)
{
    if (!info || info->cbSize < TTTOOLINFOW_V1_SIZE)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_toolTips.find(toolTip);
    if (it == g_toolTips.end())
        return;
    auto& tools = it->second.tools;
    // The loop must end right after the erase, which invalidates its iterator. A tool that is not
    // found changes nothing.
    for (auto tool = tools.begin(); tool != tools.end(); ++tool)
        if (SameTool(*tool, *info)) {
            tools.erase(tool);  // tools of one window and id are told apart by nothing else: the first goes
            return;
        }
}

LRESULT CALLBACK ToolTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Assigning a whole new state resets anything already stored under this handle. The
        // message then goes on to DefWindowProcW, whose answer decides whether creation continues.
        g_toolTips[window] = ToolTipState{};
        break;
    }
    case WM_NCDESTROY: {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_toolTips.erase(window);
        break;
    }
    case TTM_ADDTOOLW:
        return AddTool(window, reinterpret_cast<const TOOLINFOW*>(lParam));
    case TTM_DELTOOLW:
        DeleteTool(window, reinterpret_cast<const TOOLINFOW*>(lParam));
        return 0;
    case TTM_ACTIVATE: {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_toolTips[window].active = wParam != 0;
        return 0;
    }
    case TTM_RELAYEVENT: {
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_toolTips[window].relayed;
        return 0;
    }
    case TTM_GETTOOLCOUNT: {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Looks up with find, since operator[] would add a record for a window that has none.
        auto it = g_toolTips.find(window);
        return it == g_toolTips.end() ? 0 : static_cast<LRESULT>(it->second.tools.size());
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Runs f on the window's record under the lock, or gives none when there is no record. The result
// is returned by value, so the caller keeps its own copy once the lock is released.
template <class T, class F>
T WithState(HWND toolTip, T none, F f)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_toolTips.find(toolTip);
    return it == g_toolTips.end() ? none : f(it->second);
}

}  // namespace

namespace winimpl {
std::vector<RECT> ToolRectsOf(HWND window)
{
    std::vector<RECT> rects;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto& [toolTip, state] : g_toolTips)
        for (const auto& tool : state.tools)
            if (tool.window == window && IsWindow(toolTip))
                rects.push_back(tool.rect);
    return rects;
}

void RegisterToolTipClass()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = ToolTipProc;
    wc.lpszClassName = TOOLTIPS_CLASSW;
    RegisterClassExW(&wc);
}
}  // namespace winimpl

namespace cadhost {
std::vector<ToolTipTool> ToolTipToolsForTest(HWND toolTip)
{
    return WithState(toolTip, std::vector<ToolTipTool>(), [](const ToolTipState& s) { return s.tools; });
}
bool ToolTipActiveForTest(HWND toolTip)
{
    return WithState(toolTip, false, [](const ToolTipState& s) { return s.active; });
}
int ToolTipRelayedForTest(HWND toolTip)
{
    return WithState(toolTip, 0, [](const ToolTipState& s) { return s.relayed; });
}
}  // namespace cadhost
