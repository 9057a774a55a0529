/*
 * Turns a topic request into a window record and a shown box, provided the help file exists; the
 * box takes no scripted answer.
 */
#include "win/htmlhelp.h"

#include <string>

#include "win/hostwin.h"
#include "win/kernel.h"
#include "win/user.h"

HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR)
{
    if (command == HH_CLOSE_ALL)
        return nullptr;
    if (command != HH_DISPLAY_TOPIC || !file)
        return nullptr;
    std::wstring address(file);
    // Only the file part is checked on disk: "a.chm::/x.htm" gives "a.chm", and without "::" find
    // returns npos, which keeps the whole text.
    std::wstring path = address.substr(0, address.find(L"::"));
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    HWND window = cadhost::CreateWindowRecord(L"HtmlHelp", address.c_str(), caller);
    SetWindowPos(window, nullptr, 0, 0, 800, 600, SWP_NOZORDER);
    cadhost::ShownBox box;
    box.kind = L"HtmlHelp";
    box.owner = caller;
    box.title = L"Help";
    box.text = address;
    cadhost::ShowBox(box, 0, false);
    return window;
}
