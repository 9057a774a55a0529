/*
 * Formats the message into a 512-character buffer for the debugger; when formatting fails, the
 * unformatted format string goes out instead.
 */
#include "engine/common/DebugTrace.h"

#include <cstdarg>
#include <cwchar>

#include <windows.h>

void DebugTrace(const wchar_t* format, ...)
{
    wchar_t text[512];
    va_list args;
    va_start(args, format);
    const int written = std::vswprintf(text, sizeof(text) / sizeof(text[0]), format, args);
    va_end(args);
    OutputDebugStringW(written < 0 ? format : text);
}
