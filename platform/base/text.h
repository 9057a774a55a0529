// Text rules every part of the platform shares: letter case as the host folds
// it (Latin-1 and Cyrillic letters, nothing locale-dependent), and conversion
// between the platform's wide strings and UTF-8.
#pragma once
#include <string>

namespace cadhost {

wchar_t ToUpperChar(wchar_t c);
wchar_t ToLowerChar(wchar_t c);
std::wstring ToUpperText(const std::wstring& text);
bool EqualNoCase(const std::wstring& a, const std::wstring& b);

// Characters that UTF-8 cannot carry, and bytes that are not UTF-8, become U+FFFD.
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

}  // namespace cadhost
