// Windows, message boxes and the desktop of the operating-system stand-in.
// No screen exists: what a box shows is printed on the transcript and
// answered from the script.
#pragma once
#include "win/dialog.h"
#include "win/window.h"
#include "win/winmsg.h"
#include "win/wintypes.h"

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION 0x00000040L
#define MB_ICONASTERISK MB_ICONINFORMATION
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace cadhost {
// A top-level window of the host or the system with no thread of its own
// (help and host windows): messages to it are handled at once by DefWindowProcW.
HWND CreateWindowRecord(const wchar_t* kind, const wchar_t* title, HWND owner);
}  // namespace cadhost
