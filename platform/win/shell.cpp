/*
 * Answers requests to open something by showing a box that describes them, and reports success for
 * web addresses alone.
 */
#include "win/shell.h"

#include <string>

#include "win/hostwin.h"
#include "win/kernel.h"

// The size holds for 8-byte pointers; the check of cbSize below relies on it.
static_assert(sizeof(SHELLEXECUTEINFOW) == 112, "the structure has the size callers pass");

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info)
{
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOW) || !info->lpFile) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::wstring file(info->lpFile);
    std::wstring verb = info->lpVerb ? info->lpVerb : L"open";
    // Only web addresses have a handler here (the browser); nothing is ever run.
    bool web = file.compare(0, 8, L"https://") == 0 || file.compare(0, 7, L"http://") == 0;
    cadhost::ShownBox box;
    box.kind = L"Browser";
    box.owner = info->hwnd;
    box.title = verb + (info->nShow == SW_SHOWMAXIMIZED ? L" maximised" : L"");
    box.text = file;
    box.style = info->nShow;
    // The prefix test is case-sensitive, so an address with its scheme in capitals is refused too.
    if (!web) {
        box.kind = L"Shell";
        box.title += L" refused";
    }
    cadhost::ShowBox(box, web ? 1 : 0, false);
    if (!web) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // Win32 callers take a value above 32 as success.
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(42));
    return TRUE;
}
