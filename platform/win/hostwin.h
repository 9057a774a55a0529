// The operating system as the host program and the tests see it: module
// records, the debug log, and what a real screen would have shown.
// Never used by a plug-in.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "win/gdihost.h"
#include "win/wintypes.h"

namespace cadhost {

// Modules. The record of a loaded file, created on first use.
HMODULE ModuleForPath(const std::wstring& path);
HMODULE ModuleFromAddress(const void* address);
std::wstring ModulePath(HMODULE module);
void ForgetModule(HMODULE module);

// Debug output written with OutputDebugString.
std::wstring DebugLogText();
void ClearDebugLog();
void SetDebugEcho(std::function<void(const std::wstring&)> echo);

// While a modal dialog runs, `show` gets its caption and labels as one line
// whenever a label changes, and an empty line when the dialog ends; the
// transcript does not see it. Null stops it.
void SetLiveLabels(std::function<void(const std::wstring&)> show);

// Boxes and windows that were shown, one record each, in order.
struct ShownBox {
    std::wstring kind;   // "MessageBox", "TaskDialog", "HtmlHelp", "Browser", ...
    HWND owner = nullptr;
    std::wstring title;
    std::wstring text;
    long style = 0;      // style or flags as passed
    int result = 0;      // the button that answered
};
std::vector<ShownBox> ShownBoxes();
void ClearShownBoxes();
// Records a box, prints its line on the transcript and returns the answer:
// the button of a following "@box BUTTON" script line, else the default.
// A window the user does not answer (a browser, a help window) takes no script line.
int ShowBox(ShownBox box, int defaultButton, bool answerable = true);

// The screen.
void SetDesktopSize(int width, int height);
HWND HostMainWindow();
void SetActiveWindowForTest(HWND window);
// The mouse leaves a window: a leave it tracks is posted and its tracking ends.
// False when it tracked none.
bool MouseLeaveForTest(HWND window);
// The tools a tooltip window keeps, in the order they were added; empty for
// a window that is no tooltip.
struct ToolTipTool {
    UINT flags = 0;
    HWND window = nullptr;
    UINT_PTR id = 0;
    RECT rect{0, 0, 0, 0};
    std::wstring text;       // empty for a callback or a resource id
    bool callback = false;   // LPSTR_TEXTCALLBACKW
    UINT resourceId = 0;
};
std::vector<ToolTipTool> ToolTipToolsForTest(HWND toolTip);
// Whether the tooltip is active (TTM_ACTIVATE) and how many messages were relayed to it.
bool ToolTipActiveForTest(HWND toolTip);
int ToolTipRelayedForTest(HWND toolTip);
// Moves the timers' clock on, so that a test makes timers due without waiting.
void AdvanceTimersForTest(unsigned milliseconds);
// The brush a control's parent gave at its last paint (null before), and the
// WM_CTLCOLOR* message that asked for it.
HBRUSH ControlBrushForTest(HWND control, UINT* message = nullptr);
// A live count of GDI objects, to catch leaks and double deletes.
int LiveGdiObjects();
int FailedGdiDeletes();

}  // namespace cadhost
