#include "frame/AppContext.h"
#include "frame/Boxes.h"
#include "frame/Globals.h"
#include "ed/editor.h"
#include "win/win32.h"

namespace {

std::wstring BoxTitle()
{
    // Without a running command's table the product name alone names the box.
    if (!g_pAppContext)
        return g_ProductName;
    return GetAppMessageText(IDS_PRODUCT_NAME) + L" " + GetAppMessageText(IDS_MESSAGE_TITLE);
}

}  // namespace

void ShowErrorBox(std::wstring text)
{
    MessageBoxW(adsw_acadMainWnd(), text.c_str(), BoxTitle().c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void ShowInfoBox(std::wstring text)
{
    MessageBoxW(adsw_acadMainWnd(), text.c_str(), BoxTitle().c_str(), MB_OK | MB_ICONINFORMATION);
}
