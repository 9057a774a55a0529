#include "win/user.h"

#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "ed/hostio.h"
#include "ed/keywords.h"
#include "win/hostwin.h"

namespace {

struct WindowRecord {
    std::wstring kind, title;
    HWND owner = nullptr;
    RECT rect{0, 0, 0, 0};
    bool visible = false;
};

std::mutex g_windowMutex;
std::list<WindowRecord> g_windows;  // stable addresses: a record is the window's handle
int g_desktopWidth = 1920, g_desktopHeight = 1080;
HWND g_activeOverride = nullptr;

std::mutex g_boxMutex;
std::vector<cadhost::ShownBox> g_boxes;

WindowRecord* Lookup(HWND window)
{
    for (auto& w : g_windows)
        if (reinterpret_cast<HWND>(&w) == window)
            return &w;
    return nullptr;
}

HWND NewWindow(const wchar_t* kind, const wchar_t* title, HWND owner)
{
    g_windows.push_back(WindowRecord{kind ? kind : L"", title ? title : L"", owner, {0, 0, 0, 0}, false});
    return reinterpret_cast<HWND>(&g_windows.back());
}

HWND Desktop()
{
    static HWND desktop = [] {
        std::lock_guard<std::mutex> lock(g_windowMutex);
        return NewWindow(L"Desktop", L"", nullptr);
    }();
    return desktop;
}

std::wstring OneLine(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n')
            out += L"\\n";
        else if (c != L'\r')
            out += c;
    }
    return out;
}

// Names a script may use for a button.
int ButtonFromText(const std::wstring& text, int fallback)
{
    static const std::pair<const wchar_t*, int> names[] = {
        {L"OK", IDOK}, {L"CANCEL", IDCANCEL}, {L"ABORT", IDABORT}, {L"RETRY", IDRETRY},
        {L"IGNORE", IDIGNORE}, {L"YES", IDYES}, {L"NO", IDNO}, {L"CLOSE", IDCLOSE},
    };
    for (auto& [name, id] : names)
        if (cadhost::EqualNoCase(text, name))
            return id;
    try {
        size_t used = 0;
        int v = std::stoi(text, &used);
        if (used == text.size())
            return v;
    } catch (...) {
    }
    return fallback;
}

}  // namespace

namespace cadhost {

HWND CreateWindowRecord(const wchar_t* kind, const wchar_t* title, HWND owner)
{
    std::lock_guard<std::mutex> lock(g_windowMutex);
    return NewWindow(kind, title, owner);
}

std::vector<ShownBox> ShownBoxes()
{
    std::lock_guard<std::mutex> lock(g_boxMutex);
    return g_boxes;
}

void ClearShownBoxes()
{
    std::lock_guard<std::mutex> lock(g_boxMutex);
    g_boxes.clear();
}

int ShowBox(ShownBox box, int defaultButton, bool answerable)
{
    int answer = defaultButton;
    std::wstring next;
    if (answerable && PeekInput(next) && next.compare(0, 5, L"@box ") == 0) {
        PopInput(next);
        std::wstring arg = next.substr(5);
        while (!arg.empty() && arg.back() == L' ')
            arg.pop_back();
        answer = ButtonFromText(arg, defaultButton);
    }
    box.result = answer;
    TranscriptWrite(L"\n[" + box.kind + L"] " + OneLine(box.title) + L": " + OneLine(box.text) +
                    L" <" + std::to_wstring(answer) + L">\n");
    std::lock_guard<std::mutex> lock(g_boxMutex);
    g_boxes.push_back(std::move(box));
    return answer;
}

void SetDesktopSize(int width, int height)
{
    std::lock_guard<std::mutex> lock(g_windowMutex);
    g_desktopWidth = width;
    g_desktopHeight = height;
}

HWND HostMainWindow()
{
    static HWND main = CreateWindowRecord(L"HostMain", L"Host", nullptr);
    return main;
}

void SetActiveWindowForTest(HWND window)
{
    std::lock_guard<std::mutex> lock(g_windowMutex);
    g_activeOverride = window;
}

}  // namespace cadhost

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    int def;
    switch (type & 0xF) {
    case MB_OKCANCEL: def = (type & MB_DEFBUTTON2) ? IDCANCEL : IDOK; break;
    case MB_ABORTRETRYIGNORE: def = (type & MB_DEFBUTTON3) ? IDIGNORE : (type & MB_DEFBUTTON2) ? IDRETRY : IDABORT; break;
    case MB_YESNOCANCEL: def = (type & MB_DEFBUTTON3) ? IDCANCEL : (type & MB_DEFBUTTON2) ? IDNO : IDYES; break;
    case MB_YESNO: def = (type & MB_DEFBUTTON2) ? IDNO : IDYES; break;
    case MB_RETRYCANCEL: def = (type & MB_DEFBUTTON2) ? IDCANCEL : IDRETRY; break;
    default: def = IDOK; break;
    }
    cadhost::ShownBox box;
    box.kind = L"MessageBox";
    box.owner = owner;
    box.title = caption ? caption : L"Error";
    box.text = text ? text : L"";
    box.style = static_cast<long>(type);
    return cadhost::ShowBox(box, def);
}

HWND GetActiveWindow()
{
    {
        std::lock_guard<std::mutex> lock(g_windowMutex);
        if (g_activeOverride)
            return g_activeOverride;
    }
    return cadhost::HostMainWindow();
}

HWND GetDesktopWindow()
{
    return Desktop();
}

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    if (!rect)
        return FALSE;
    HWND desktop = Desktop();
    std::lock_guard<std::mutex> lock(g_windowMutex);
    if (window == desktop) {
        *rect = RECT{0, 0, g_desktopWidth, g_desktopHeight};
        return TRUE;
    }
    WindowRecord* w = Lookup(window);
    if (!w)
        return FALSE;
    *rect = w->rect;
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags)
{
    std::lock_guard<std::mutex> lock(g_windowMutex);
    WindowRecord* w = Lookup(window);
    if (!w)
        return FALSE;
    if (!(flags & SWP_NOMOVE)) {
        LONG width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
        w->rect.left = x;
        w->rect.top = y;
        w->rect.right = x + width;
        w->rect.bottom = y + height;
    }
    if (!(flags & SWP_NOSIZE)) {
        w->rect.right = w->rect.left + cx;
        w->rect.bottom = w->rect.top + cy;
    }
    if (flags & SWP_SHOWWINDOW)
        w->visible = true;
    if (flags & SWP_HIDEWINDOW)
        w->visible = false;
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    if (window == Desktop())
        return TRUE;
    std::lock_guard<std::mutex> lock(g_windowMutex);
    return Lookup(window) != nullptr;
}

BOOL IsWindowVisible(HWND window)
{
    std::lock_guard<std::mutex> lock(g_windowMutex);
    WindowRecord* w = Lookup(window);
    return w && w->visible;
}

LRESULT DefWindowProcW(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}
