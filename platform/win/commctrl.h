// Common controls initialisation.
#pragma once
#include <cstddef>

#include "win/winmsg.h"
#include "win/wintypes.h"

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_STANDARD_CLASSES 0x00004000

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// Tooltips keep their tools and show nothing: no screen exists.
#define TOOLTIPS_CLASSW L"tooltips_class32"
#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_SUBCLASS 0x0010
#define TTF_TRANSPARENT 0x0100
#define LPSTR_TEXTCALLBACKW ((LPWSTR)-1L)
#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_ADDTOOLW (WM_USER + 50)
#define TTM_DELTOOLW (WM_USER + 51)

struct TOOLINFOW {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPWSTR lpszText;  // text, LPSTR_TEXTCALLBACKW, or a string resource id
    LPARAM lParam;
    void* lpReserved;
};
typedef TOOLINFOW* LPTOOLINFOW;
// The first versions end after lpszText and after lParam.
#define TTTOOLINFOW_V1_SIZE (offsetof(TOOLINFOW, lpszText) + sizeof(LPWSTR))
#define TTTOOLINFOW_V2_SIZE (offsetof(TOOLINFOW, lParam) + sizeof(LPARAM))

namespace cadhost {
DWORD InitialisedControlClasses();
}  // namespace cadhost
