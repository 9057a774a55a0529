// File version information from a module's version resource.
#pragma once
#include "win/wintypes.h"

DWORD GetFileVersionInfoSizeW(LPCWSTR path, LPDWORD handle);
BOOL GetFileVersionInfoW(LPCWSTR path, DWORD handle, DWORD size, LPVOID data);
// "\\VarFileInfo\\Translation" gives pairs of WORDs (language, code page);
// "\\StringFileInfo\\LLLLCCCC\\Name" gives a zero-terminated wide text.
BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, UINT* length);
