// Compiled HTML help. No help viewer exists here: a topic of an existing help
// file opens a window record, printed on the transcript.
#pragma once
#include "win/wintypes.h"

#define HH_DISPLAY_TOPIC 0x0000
#define HH_CLOSE_ALL 0x0012

HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data);
