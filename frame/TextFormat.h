// Small text conversions of the frame.
#pragma once
#include <string>

// A UTF-8 text (library messages, paths) as a wide string.
std::wstring WidenText(const std::string& text);
