#include <string>

#include <windows.h>
#include <commctrl.h>
#include "frame/AppContext.h"
#include "frame/Boxes.h"
#include "frame/Globals.h"

void ShowAboutBox(const HWND& owner)
{
    if (!g_pAppContext)
        return;
    // The version goes into a copy: the table itself never changes after construction.
    std::wstring version = GetAppMessageText(3005);
    size_t at = version.find(L"$d1");
    if (at != std::wstring::npos)
        version.replace(at, 3, GetModuleFileVersion());
    const std::wstring title = GetAppMessageText(1054);
    const std::wstring instruction = GetAppMessageText(3000);
    const std::wstring content = version + L"\n" + GetAppMessageText(3010) + L"\n" + GetAppMessageText(3015);

    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.hInstance = g_hInstance;
    config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_CLOSE_BUTTON;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = MAKEINTRESOURCEW(128);
    config.pszMainInstruction = instruction.c_str();
    config.pszContent = content.c_str();
    config.pfCallback = TaskDialogLinkCallback;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(g_pAppContext);
    int button = 0;
    TaskDialogIndirect(&config, &button, nullptr, nullptr);
}
