/*
 * Answers the open and save dialogs from queued script lines instead of a screen. Both API calls
 * run the same routine, which takes paths from the script, adds the default extension, asks before
 * overwriting, records the box and fills the caller's structure. The class wraps that structure
 * around buffers of its own and turns the outcome into a button id. The last error is kept per
 * thread: each run clears it first, so it describes the latest dialog on that thread.
 */
#include "win/filedialog.h"

#include <algorithm>
#include <cwchar>

#include "base/hostio.h"
#include "win/hostwin.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace {

// The trailing space is part of the match, so a bare "@file" is no answer and stays queued.
const std::wstring kFileCommand = L"@file ";
thread_local DWORD t_lastDialogError = 0;

std::wstring Trimmed(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return std::wstring();
    // Only the end is also stripped of a carriage return, so "plan.dwg\r" gives "plan.dwg".
    const size_t last = text.find_last_not_of(L" \t\r");
    return text.substr(first, last - first + 1);
}

// "A\0*.a\0B\0*.b\0\0" as "A|*.a|B|*.b".
std::wstring FilterText(LPCWSTR filter)
{
    std::wstring text;
    if (!filter)
        return text;
    // Each step skips one text and its zero; landing on another zero means an empty text, which
    // ends the list.
    for (const wchar_t* p = filter; *p; p += std::wcslen(p) + 1) {
        if (!text.empty())
            text += L'|';
        text += p;
    }
    return text;
}

// The script's answer: true with a path, false for cancel. A line that is no
// "@file" line stays queued for whatever asks next.
bool NextScriptedPath(std::wstring& path)
{
    std::wstring line;
    if (!cadhost::PeekInput(line) || line.compare(0, kFileCommand.size(), kFileCommand) != 0)
        return false;
    cadhost::PopInput(line);
    path = Trimmed(line.substr(kFileCommand.size()));
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"')
        path = path.substr(1, path.size() - 2);
    // Checked after unquoting, so a quoted CANCEL cancels too, as does a line with nothing behind
    // the command.
    return !path.empty() && !cadhost::EqualNoCase(path, L"CANCEL");
}

// A dot counts only after the last separator: "v1.2/plan" has no extension, "v1.2/plan.dwg" has
// one.
bool HasExtension(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"/\\");
    const size_t dot = path.find_last_of(L'.');
    return dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
}

// A directory of that name does not count, so it raises no overwrite question.
bool FileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ConfirmOverwrite(HWND owner, const std::wstring& path)
{
    cadhost::ShownBox box;
    box.kind = L"MessageBox";
    box.owner = owner;
    box.title = L"Confirm Save As";
    box.text = path + L" already exists.\nDo you want to replace it?";
    box.style = MB_YESNO | MB_ICONWARNING;
    return cadhost::ShowBox(box, IDYES) == IDYES;
}

BOOL RunFileDialog(LPOPENFILENAMEW ofn, bool save)
{
    t_lastDialogError = 0;
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0)
        return FALSE;
    cadhost::ShownBox box;
    box.kind = L"FileDialog";
    box.owner = ofn->hwndOwner;
    box.title = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? L"Save As" : L"Open");
    box.text = FilterText(ofn->lpstrFilter);
    box.style = static_cast<long>(ofn->Flags);

    std::wstring path;
    bool confirmed = false;
    while (NextScriptedPath(path)) {
        // Done before the existence check, so "plan" with default "dwg" is tested, and asked
        // about, as "plan.dwg".
        if (ofn->lpstrDefExt && *ofn->lpstrDefExt && !HasExtension(path))
            path += std::wstring(L".") + ofn->lpstrDefExt;
        if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && FileExists(path)) {
            if (!ConfirmOverwrite(ofn->hwndOwner, path))
                continue;
        }
        confirmed = true;
        break;
    }
    if (confirmed)
        box.text += L" -> " + path;
    // Strictly less, to leave room for the terminating zero: 260 characters hold a path of at most
    // 259.
    const bool fits = path.size() < ofn->nMaxFile;
    cadhost::ShowBox(box, confirmed && fits ? IDOK : IDCANCEL, false);
    if (!confirmed)
        return FALSE;
    if (!fits) {
        t_lastDialogError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }

    std::wmemcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    const size_t slash = path.find_last_of(L"/\\");
    // For "C:\a\plan.dwg" the name starts at 5 and the extension at 10, just past the dot; a name
    // without a dot gets extension offset 0.
    const size_t nameAt = slash == std::wstring::npos ? 0 : slash + 1;
    ofn->nFileOffset = static_cast<WORD>(nameAt);
    const size_t dot = path.find_last_of(L'.');
    ofn->nFileExtension = static_cast<WORD>(dot != std::wstring::npos && dot >= nameAt ? dot + 1 : 0);
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        const std::wstring title = path.substr(nameAt);
        // A long title is cut, not refused: 64 characters keep 63 and the zero.
        const size_t t = std::min<size_t>(title.size(), ofn->nMaxFileTitle - 1);
        std::wmemcpy(ofn->lpstrFileTitle, title.c_str(), t);
        ofn->lpstrFileTitle[t] = L'\0';
    }
    return TRUE;
}

}  // namespace

BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn)
{
    return RunFileDialog(ofn, true);
}

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn)
{
    return RunFileDialog(ofn, false);
}

DWORD CommDlgExtendedError()
{
    return t_lastDialogError;
}

namespace winimpl {
void SetCommonDialogError(DWORD error)
{
    t_lastDialogError = error;
}
}  // namespace winimpl

// The structure points into this object's own buffers, so a copied object would write into the
// first one's. The extension and filter are kept as bare pointers and must stay valid until the
// dialog has run.
CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                         LPCWSTR lpszFilter, HWND hWndParent)
    : m_ofn{}, m_bOpenFileDialog(bOpenFileDialog), m_szFileTitle{}, m_szFileName{}
{
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hwndOwner = hWndParent;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrDefExt = lpszDefExt;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = 64;
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;
    m_ofn.lpstrFilter = lpszFilter;
    if (lpszFileName) {
        std::wcsncpy(m_szFileName, lpszFileName, MAX_PATH - 1);
        m_szFileName[MAX_PATH - 1] = L'\0';
    }
}

INT_PTR CFileDialog::DoModal(HWND hWndParent)
{
    // The argument wins over the constructor's owner, and the active window is the last resort.
    // The choice is stored, so a later call without a parent reuses it.
    if (hWndParent)
        m_ofn.hwndOwner = hWndParent;
    else if (!m_ofn.hwndOwner)
        m_ofn.hwndOwner = GetActiveWindow();
    const BOOL confirmed = m_bOpenFileDialog ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
    return confirmed ? IDOK : IDCANCEL;
}
