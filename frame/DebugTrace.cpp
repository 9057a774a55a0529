#include "frame/DebugTrace.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

#include "windows.h"

void DebugTrace(const wchar_t* format, ...)
{
    // vswprintf tells a text that does not fit only by failing: the buffer
    // grows a few times before the format is taken as one it cannot fill.
    std::vector<wchar_t> text(512);
    for (int attempt = 0; attempt < 4; ++attempt, text.resize(text.size() * 8)) {
        va_list args;
        va_start(args, format);
        const int written = std::vswprintf(text.data(), text.size(), format, args);
        va_end(args);
        if (written >= 0) {
            OutputDebugStringW(text.data());
            return;
        }
    }
    OutputDebugStringW(format);
}

void DebugTrace(const std::wstring& text)
{
    OutputDebugStringW(text.c_str());
}
