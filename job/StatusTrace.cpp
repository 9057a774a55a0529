/*
 * Formats one integer into a fixed buffer and sends it to the debugger, or sends nothing when
 * formatting fails.
 */
#include "job/StatusTrace.h"

#include <windows.h>

void TraceNumber(const wchar_t* format, int value)
{
    wchar_t text[256] = {0};
    if (swprintf_s(text, sizeof(text) / sizeof(text[0]), format, value) >= 0)
        OutputDebugStringW(text);
}
