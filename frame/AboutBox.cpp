/*
 * Fills the About dialog with texts from the running command's message table and shows it as a
 * task dialog over the owner window.
 */
#include <string>

#include "frame/AppContext.h"
#include "frame/Boxes.h"
#include "frame/Globals.h"
#include "resources/ResourceIds.h"
#include "win/win32.h"

void ShowAboutBox(const HWND& owner)
{
    if (!g_pAppContext)
        return;
    // The version goes into a copy: the table itself never changes after construction.
    std::wstring version = GetAppMessageText(IDS_ABOUT_VERSION);
    // Only the first placeholder is replaced, and 3 is the length of "$d1"; a text without it is
    // shown unchanged.
    size_t at = version.find(L"$d1");
    if (at != std::wstring::npos)
        version.replace(at, 3, GetModuleFileVersion());
    const std::wstring title = GetAppMessageText(IDS_ABOUT_TITLE);
    const std::wstring instruction = GetAppMessageText(IDS_ABOUT_PRODUCT);
    const std::wstring content =
        version + L"\n" + GetAppMessageText(IDS_ABOUT_WEBSITE) + L"\n" + GetAppMessageText(IDS_ABOUT_FEEDBACK);

    // The structure keeps bare pointers into the strings above, so they must live until
    // TaskDialogIndirect returns.
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.hInstance = g_hInstance;
    config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_CLOSE_BUTTON;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = MAKEINTRESOURCEW(IDI_MODULE);
    config.pszMainInstruction = instruction.c_str();
    config.pszContent = content.c_str();
    // With hyperlinks enabled the dialog only reports a click; acting on it is up to this
    // callback.
    config.pfCallback = TaskDialogLinkCallback;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(g_pAppContext);
    int button = 0;
    TaskDialogIndirect(&config, &button, nullptr, nullptr);
}
