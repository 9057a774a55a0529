// printf-style formatting of wide text with the Windows rules that the host's
// wide functions follow: in a wide format %s and %c take wide arguments,
// %S and %C narrow ones, %hs/%ls say so explicitly.
#pragma once
#include <cstdarg>
#include <string>

namespace cadhost {
std::wstring FormatWideV(const wchar_t* format, va_list args);
std::wstring FormatWide(const wchar_t* format, ...);
}  // namespace cadhost

// The secure CRT's wide formatter: writes at most count-1 characters and a
// terminating zero; returns the length written, or -1 when the text did not fit
// (the buffer then holds an empty string).
int swprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, ...);
