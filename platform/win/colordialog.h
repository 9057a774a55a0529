// The common colour dialog and the window framework's CColorDialog over it.
//
// No screen exists: the dialog prints one transcript line, is recorded as a
// shown box of kind "ColorDialog" (title "Color"; text = the initial colour as
// RRGGBB with CC_RGBINIT, then " -> RRGGBB" when chosen; style = the flags)
// and is answered from the next scripted input line:
//   @color RRGGBB   chooses the colour (red, green, blue in hex; "#" allowed)
//   @color CANCEL   cancels; so does any other answer, and a missing or other
//                   line, which stays queued
//   @key ESC        cancels, as Escape does
//   @key ENTER      chooses the colour it opened with (black without CC_RGBINIT)
// The custom colours are the caller's and stay as they are.
#pragma once
#include "win/wintypes.h"

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020
#define CC_ENABLETEMPLATEHANDLE 0x00000040
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

#ifndef CDERR_STRUCTSIZE
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#endif

typedef UINT_PTR (*LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;  // 16 colours
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
};
typedef CHOOSECOLORW* LPCHOOSECOLORW;

// TRUE when a colour was chosen; rgbResult then holds it. A wrong structure
// size or no custom colours fail before anything is shown, with
// CommDlgExtendedError() giving CDERR_STRUCTSIZE or CDERR_INITIALIZATION
// (0 after a cancel).
BOOL ChooseColorW(LPCHOOSECOLORW cc);

class CColorDialog {
public:
    // The framework adds its hook; a non-zero initial colour is shown with CC_RGBINIT.
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, HWND hWndParent = nullptr);
    CColorDialog(const CColorDialog&) = delete;
    CColorDialog& operator=(const CColorDialog&) = delete;

    // IDOK or IDCANCEL. Without an owner the dialog takes hWndParent, else the active window.
    INT_PTR DoModal(HWND hWndParent = nullptr);
    COLORREF GetColor() const { return m_cc.rgbResult; }
    // The framework's own 16 custom colours, white at the start, used unless m_cc names others.
    static COLORREF* GetCustomColors();

    CHOOSECOLORW m_cc;
};
