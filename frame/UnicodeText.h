// Conversions between the module's wide strings and the encodings of its
// files: UTF-16 code units for the settings file and the INI reader, UTF-8
// for the INI text and file paths. wchar_t is not 16 bits everywhere, so the
// encodings are done here and never by a reinterpret_cast.
#pragma once
#include <string>

// Characters that no encoding can carry (lone surrogates, values above
// U+10FFFF) become U+FFFD, so a conversion never fails.
std::u16string ToUtf16(const std::wstring& text);
std::wstring FromUtf16(const std::u16string& units);
std::string ToUtf8(const std::wstring& text);
// Bytes that are not UTF-8 become U+FFFD.
std::wstring FromUtf8(const std::string& text);

// Case-insensitive comparison by Unicode case folding (Cyrillic included).
bool EqualsNoCase(const std::wstring& a, const std::wstring& b);
