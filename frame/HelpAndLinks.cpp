#include <boost/algorithm/string/split.hpp>
#include <boost/filesystem/operations.hpp>
#include <string>
#include <vector>

#include "frame/AppContext.h"
#include "frame/Boxes.h"
#include "frame/ResultCodes.h"
#include "win/win32.h"

RECT HelpWindowPlacement(int desktopWidth, int desktopHeight)
{
    // A 1920 by 1080 desktop gives 1280 by 720 at (320, 180). A width of 1024 would give 683,
    // which is below 800, so the full width is used and x becomes 0.
    int w = desktopWidth - desktopWidth / 3;
    if (w < 800)
        w = desktopWidth;
    int h = desktopHeight - desktopHeight / 3;
    if (h < 600)
        h = desktopHeight;
    int x = (desktopWidth - w) / 2, y = (desktopHeight - h) / 2;
    return RECT{x, y, x + w, y + h};
}

int ShowHelpTopic(const wchar_t* topic)
{
    if (!g_pAppContext)
        return RESULT_OK;
    boost::filesystem::path file = GetModuleFolder() / g_pAppContext->GetHelpFileName();
    if (!boost::filesystem::exists(file)) {
        ShowErrorBox(GetAppMessageText(IDS_HELP_NOT_FOUND));
        return RESULT_OK;
    }
    const std::wstring address = file.wstring() + L"::/" + (topic ? topic : L"");
    HWND help = HtmlHelpW(nullptr, address.c_str(), HH_DISPLAY_TOPIC, 0);
    if (help) {
        RECT desktop{};
        GetWindowRect(GetDesktopWindow(), &desktop);
        RECT place = HelpWindowPlacement(desktop.right, desktop.bottom);
        SetWindowPos(help, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_SHOWWINDOW);
    }
    return RESULT_OK;
}

int OpenUrl(const std::wstring& url)
{
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // This flag keeps the system from showing its own error box when the address cannot be opened.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = nullptr;
    info.lpVerb = L"open";
    info.lpFile = url.c_str();
    info.lpParameters = nullptr;
    info.lpDirectory = nullptr;
    info.nShow = SW_SHOWMAXIMIZED;
    ShellExecuteExW(&info);
    return RESULT_OK;
}

HRESULT TaskDialogLinkCallback(HWND, UINT notification, WPARAM, LPARAM lParam, LONG_PTR)
{
    if (notification != TDN_HYPERLINK_CLICKED || !lParam)
        return S_OK;
    const std::wstring reference(reinterpret_cast<const wchar_t*>(lParam));
    std::vector<std::wstring> parts;
    boost::algorithm::split(parts, reference, [](wchar_t c) { return c == L'*'; });
    if (parts.size() < 2)
        return S_OK;
    int code = 0;
    try {
        size_t used = 0;
        code = std::stoi(parts.front(), &used);
    } catch (...) {
        code = 0;  // not a number: not one of ours
    }
    if (code == LINK_OPEN_URL)
        OpenUrl(parts.back());
    else
        OutputDebugStringW((L"\nString: <" + reference + L">").c_str());
    return S_OK;
}
