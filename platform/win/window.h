// Windows: classes, creation and destruction, the window's values, text,
// geometry, painting, focus and capture. No screen exists: a window is a
// record with a procedure, and its client area is the whole window.
#pragma once
#include "win/winmsg.h"
#include "win/winstyles.h"
#include "win/wintypes.h"

// The smallest 32-bit int, -2147483648, so it can't be mistaken for an ordinary coordinate or
// size.
#define CW_USEDEFAULT ((int)0x80000000)
#define HWND_TOP ((HWND)0)

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000
#define CS_DROPSHADOW 0x00020000

// The indexes are negative because values from zero up are byte offsets into the extra bytes a
// class asks for with cbWndExtra.
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
// The GWLP_ values may hold a pointer or a handle, so read and write them with the LongPtr
// functions.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMAXIMIZED 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// The NO flags switch off work that is otherwise done, so flags of 0 both move and size.
// SetWindowPos here acts on NOSIZE, NOMOVE, NOREDRAW, SHOWWINDOW and HIDEWINDOW; the order,
// activation and frame bits change nothing in it.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x0001
// The states are bits and can be combined: a selected item with the focus has 0x0011. Test them
// with &, not ==.
#define ODS_SELECTED 0x0001
#define ODS_DISABLED 0x0004
#define ODS_FOCUS 0x0010

// The caller sets cbSize to sizeof(WNDCLASSEXW) before passing the structure on.
struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

// WM_NCCREATE and WM_CREATE carry a pointer to this in lParam. The fields run in the reverse order
// of CreateWindowExW's parameters, so cy comes before cx and y before x; filling it by position in
// the usual order would swap them.
struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTW* LPCREATESTRUCTW;

// BeginPaint fills this in, and the same structure goes back to EndPaint.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// The owner of an owner-drawn control gets a pointer to this in the lParam of WM_DRAWITEM. It
// paints into hDC within rcItem, and itemState tells it which look to draw.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

// The atom is 0 on failure. Register a class before creating windows of it.
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* wc);
int GetClassNameW(HWND window, LPWSTR buffer, int size);
// For a child, menu is its control id.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int cx, int cy,
                     HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// WM_DESTROY goes to the window and then down to its children; WM_NCDESTROY
// comes back up after them, so a parent's record ends last. Owned windows go first.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsChild(HWND parent, HWND window);
HWND GetParent(HWND window);
HWND GetAncestor(HWND window, UINT flags);
#define GA_PARENT 1
#define GA_ROOT 2
HWND GetWindow(HWND window, UINT relation);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
DWORD GetWindowThreadProcessId(HWND window, LPDWORD process);

LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
// LONG has 32 bits, so a 64-bit pointer would lose its upper half here. Keep these two for styles
// and other small values.
LONG GetWindowLongW(HWND window, int index);
LONG SetWindowLongW(HWND window, int index, LONG value);
// For subclassing: a procedure put in with GWLP_WNDPROC passes what it does not handle to the
// earlier one, which SetWindowLongPtrW returned.
LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL SetWindowTextW(HWND window, LPCWSTR text);
// The size counts characters, with the ending null among them, not bytes.
int GetWindowTextW(HWND window, LPWSTR buffer, int size);
int GetWindowTextLengthW(HWND window);

BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int cx, int cy, BOOL repaint);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
// Returns the shift packed as two 16-bit halves. A result of 0 can mean failure or no shift at
// all; GetLastError tells them apart, as success sets ERROR_SUCCESS.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

// A null rectangle stands for the whole client area.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
BOOL UpdateWindow(HWND window);
// Most of these bits come in opposing pairs, such as INVALIDATE with VALIDATE and ERASE with
// NOERASE; pass one of a pair, not both.
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800
// Regions are not kept: a region given counts as the whole client area.
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
// Call BeginPaint and EndPaint as a pair while handling WM_PAINT; outside it, use GetDC with
// ReleaseDC.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HWND WindowFromDC(HDC dc);

// Focus, capture and the active window belong to the calling thread.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
HWND GetDesktopWindow();

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
// Negative amounts shrink the rectangle.
BOOL InflateRect(LPRECT rect, int dx, int dy);
// The right and bottom edges are outside.
BOOL PtInRect(const RECT* rect, POINT point);
// A null rectangle counts as empty, and so does one whose edges meet or have crossed.
BOOL IsRectEmpty(const RECT* rect);
