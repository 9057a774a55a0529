// Debugger output of the plug-in: always written, read by nobody but a
// debugger (and the tests, which look for its texts).
#pragma once
#include <string>

// printf-style by the C library's rules: numbers (%d, %i, %f) and %ls for a
// wide string. A format that cannot be filled is written as it stands.
void DebugTrace(const wchar_t* format, ...);
// A finished text, whatever its length.
void DebugTrace(const std::wstring& text);
