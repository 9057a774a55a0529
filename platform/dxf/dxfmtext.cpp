/*
 * Turns drawing text with inline formatting codes into plain characters. PlainText handles the
 * percent codes of single-line text, and PlainMText the backslash codes and braces of multiline
 * text. Both scan once from left to right and share UnicodeEscape, which moves the index to the
 * last character it used so that the loop's own increment steps past it.
 */
#include "dxf/dxfmtext.h"

#include <cwctype>

namespace cadhost {
namespace dxf {

namespace {

// "\U+XXXX" at i (the backslash): the character, and i moved to its last digit.
bool UnicodeEscape(const std::wstring& s, size_t& i, wchar_t& c)
{
    // The escape takes seven characters, so index i + 6 must exist. On every false return i and c
    // are unchanged, and the caller can treat the backslash in another way.
    if (i + 6 >= s.size())
        return false;
    if (s[i + 1] != L'U' || s[i + 2] != L'+')
        return false;
    unsigned value = 0;
    for (size_t k = i + 3; k < i + 7; ++k) {
        const wchar_t h = s[k];
        unsigned d = h >= L'0' && h <= L'9' ? h - L'0'
                     : h >= L'A' && h <= L'F' ? h - L'A' + 10
                     : h >= L'a' && h <= L'f' ? h - L'a' + 10
                                              : 16u;
        if (d > 15)
            return false;
        // Builds the value from four hex digits: 00B0 gives 11 * 16 + 0 = 176, the degree sign.
        value = value * 16 + d;
    }
    c = static_cast<wchar_t>(value);
    i += 6;
    return true;
}

}  // namespace

std::wstring PlainText(const std::wstring& s)
{
    std::wstring out;
    for (size_t i = 0; i < s.size(); ++i) {
        wchar_t c = s[i];
        if (c == L'\\' && UnicodeEscape(s, i, c)) {
            out.push_back(c);
        } else if (c == L'%' && i + 2 < s.size() && s[i + 1] == L'%') {
            const wchar_t code = static_cast<wchar_t>(std::towlower(s[i + 2]));
            // The code is lower-cased first, so %%D and %%d both give the degree sign. A code not
            // listed yields the character itself, so %%% becomes a single percent sign.
            out.push_back(code == L'd' ? L'\u00B0' : code == L'p' ? L'\u00B1' : code == L'c' ? L'\u2300' : code);
            if (code == L'u' || code == L'o' || code == L'k')
                out.pop_back();  // underline, overline, strike-through
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::wstring PlainMText(const std::wstring& s)
{
    std::wstring out;
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = s[i];
        if (c == L'{' || c == L'}')
            continue;
        // A backslash at the very end has no code after it and is kept as text.
        if (c != L'\\' || i + 1 >= n) {
            out.push_back(c);
            continue;
        }
        wchar_t unicode = 0;
        // Must be tried before the switch, where the U would fall to the default case and swallow
        // the text up to the next semicolon.
        if (UnicodeEscape(s, i, unicode)) {
            out.push_back(unicode);
            continue;
        }
        const wchar_t code = s[++i];
        switch (code) {
        case L'P':
        case L'X':
            out.push_back(L'\n');
            break;
        case L'~':
            out.push_back(L' ');
            break;
        case L'\\':
        case L'{':
        case L'}':
            out.push_back(code);
            break;
        case L'L': case L'l': case L'O': case L'o': case L'K': case L'k':
            break;  // underline, overline, strike-through on and off
        case L'S': {
            // \Snum^den; or \Snum/den; or \Snum#den;
            size_t end = s.find(L';', i + 1);
            std::wstring stack = s.substr(i + 1, end == std::wstring::npos ? std::wstring::npos : end - i - 1);
            for (wchar_t& ch : stack)
                if (ch == L'^' || ch == L'#')
                    ch = L'/';
            out += stack;
            // Stops on the semicolon, which the loop then skips: \S1^2; gives 1/2. Without a
            // semicolon the rest of the text is the stack and the loop ends.
            i = end == std::wstring::npos ? n : end;
            break;
        }
        default: {
            // A code with a value up to ';' (font, height, width, colour...).
            size_t end = s.find(L';', i + 1);
            // The value is dropped with its code, so {\H2.5;A}\PB becomes A, a line break and B.
            // Without a semicolon everything left is dropped.
            i = end == std::wstring::npos ? n : end;
            break;
        }
        }
    }
    return out;
}

}  // namespace dxf
}  // namespace cadhost
