// Dialog boxes from DIALOG templates (the resource compiler's binary form of a
// dialog text, laid out as DLGTEMPLATEEX), modal and modeless.
//
// Dialog units: the dialog's font gives the base units. "MS Shell Dlg" (and
// any face, as no fonts are measured) at 8 points is 6 x 13 pixels, scaled
// with the point size and rounded; a template without a font uses the system
// font's 8 x 16. A horizontal unit is a quarter of the base width, a vertical
// one an eighth of the base height.
//
// A modal dialog is answered from the script: whenever its loop is idle (no
// message waiting) each of the thread's timers ticks once, then the next input
// line is taken when it is one of "@key ESC", "@key ENTER", "@click ID",
// "@text ID VALUE", "@check ID 0|1". With no such line left the dialog waits
// while other threads keep posting or sending to it (its work is still
// running; half a second of quiet ends the wait), then it is answered as
// Escape would, then closed, then ended with IDCANCEL: it never waits for
// input that cannot come. Each dialog prints one transcript line
// "[Dialog] CAPTION: #ID <CODE>".
#pragma once
#include "win/controls.h"
#include "win/window.h"

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8

#define WC_DIALOG MAKEINTATOM(0x8002)

#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16
#define DLGWINDOWEXTRA 30

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// The binary template's fixed header; strings and items follow it in the
// resource as in DLGTEMPLATEEX (16-bit characters, items on 4-byte boundaries).
#pragma pack(push, 1)
struct DLGTEMPLATEEX_HEADER {
    WORD dlgVer;
    WORD signature;
    DWORD helpID;
    DWORD exStyle;
    DWORD style;
    WORD cDlgItems;
    short x, y, cx, cy;
};
#pragma pack(pop)
typedef const void* LPCDLGTEMPLATEW;

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM init);
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM init);
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM init);
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM init);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
LONG GetDialogBaseUnits();
