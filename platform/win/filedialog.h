// Common file dialogs and the window framework's CFileDialog over them.
//
// No screen exists: a dialog prints one transcript line, is recorded as a
// shown box of kind "FileDialog" (title; text = the filter's entries joined by
// "|", then " -> PATH" when confirmed; style = the flags) and is answered from
// the next scripted input line:
//   @file PATH     confirms with PATH (the rest of the line, surrounding
//                  quotes removed; the default extension is added to a name
//                  without one)
//   @file CANCEL   cancels; so does a missing or any other line, which stays queued
// A save dialog with OFN_OVERWRITEPROMPT asks "Confirm Save As" for a file
// that exists, as a message box ("@box NO" refuses, the default is Yes); after
// a refusal the dialog takes the next "@file" line again.
#pragma once
#include <string>

#include "win/wintypes.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ENABLEHOOK 0x00000020
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;  // pairs of zero-terminated texts, ended by an empty one
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
};
typedef OPENFILENAMEW* LPOPENFILENAMEW;

#define FNERR_BUFFERTOOSMALL 0x3003

// TRUE when confirmed; lpstrFile then holds the path. A path that does not
// fit into nMaxFile characters fails as a cancel would, with
// CommDlgExtendedError() giving FNERR_BUFFERTOOSMALL (0 after a cancel).
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);
BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
DWORD CommDlgExtendedError();

class CFileDialog {
public:
    // The framework adds its explorer style, hook and resizing to the flags.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt = nullptr, LPCWSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR lpszFilter = nullptr,
                         HWND hWndParent = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK or IDCANCEL.
    INT_PTR DoModal(HWND hWndParent = nullptr);

    OPENFILENAMEW m_ofn;
    BOOL m_bOpenFileDialog;
    wchar_t m_szFileTitle[64];
    wchar_t m_szFileName[MAX_PATH];
};
