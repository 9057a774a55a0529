#include "win/wformat.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "base/text.h"

namespace cadhost {

std::wstring FormatWideV(const wchar_t* format, va_list args)
{
    std::wstring out;
    if (!format)
        return out;
    const wchar_t* p = format;
    while (*p) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        // Remembers the percent sign, so that an unknown conversion can be copied out unchanged.
        const wchar_t* start = p++;
        if (*p == L'%') {
            out += L'%';
            ++p;
            continue;
        }
        // Flags, width, precision.
        std::string conversion = "%";
        // The test for the end of the format is needed because wcschr also finds the terminating
        // zero.
        while (*p && std::wcschr(L"-+ #0", *p))
            conversion += static_cast<char>(*p++);
        int width = -1, precision = -1;
        if (*p == L'*') {
            // A negative width adds its own minus sign to the conversion, which then acts as the
            // left-align flag: "%*d" with -5 becomes "%-5".
            width = va_arg(args, int);
            conversion += std::to_string(width);
            ++p;
        } else {
            while (*p >= L'0' && *p <= L'9')
                conversion += static_cast<char>(*p++);
        }
        if (*p == L'.') {
            ++p;
            if (*p == L'*') {
                precision = va_arg(args, int);
                ++p;
            } else {
                // "%.s" is precision 0, as in every printf.
                precision = 0;
                while (*p >= L'0' && *p <= L'9')
                    precision = precision * 10 + (*p++ - L'0');
            }
            // A negative precision from the arguments is taken as none given.
            if (precision >= 0)
                conversion += "." + std::to_string(precision);
        }
        // Length modifiers.
        enum { kNone, kShort, kLong, kLongLong, kWide, kNarrow, kSize } length = kNone;
        if (*p == L'h') {
            ++p;
            length = kShort;
            if (*p == L'h')
                ++p;
        } else if (*p == L'l') {
            ++p;
            length = kLong;
            if (*p == L'l') {
                length = kLongLong;
                ++p;
            }
        } else if (*p == L'w') {
            ++p;
            length = kWide;
        } else if (*p == L'z' || *p == L'I') {
            ++p;
            length = kSize;
            // "I64" is read as a length of 64 bits, so "%I64d" takes a long long. A plain "z" or
            // "I" takes one as well.
            if (p[0] == L'6' && p[1] == L'4') {
                p += 2;
                length = kLongLong;
            }
        }
        const wchar_t conv = *p;
        // The format ended inside a conversion, so the unfinished part is dropped: "100%" gives
        // "100".
        if (!conv)
            break;
        ++p;
        char buf[512];
        switch (conv) {
        case L'd':
        case L'i': {
            // The argument is read with the type its length modifier names and then widened, so
            // that a single "lld" can print every case.
            long long v = (length == kLongLong || length == kSize) ? va_arg(args, long long)
                          : (length == kLong)                      ? va_arg(args, long)
                                                                   : va_arg(args, int);
            // Cuts the value to 16 bits as the h modifier asks: 65535 prints as -1.
            if (length == kShort)
                v = static_cast<short>(v);
            std::snprintf(buf, sizeof buf, (conversion + "lld").c_str(), v);
            out += FromUtf8(buf);
            break;
        }
        case L'u':
        case L'x':
        case L'X':
        case L'o': {
            unsigned long long v = (length == kLongLong || length == kSize) ? va_arg(args, unsigned long long)
                                   : (length == kLong)                      ? va_arg(args, unsigned long)
                                                                            : va_arg(args, unsigned int);
            // The same cut without a sign: -1 printed with "%hx" gives ffff.
            if (length == kShort)
                v = static_cast<unsigned short>(v);
            std::snprintf(buf, sizeof buf, (conversion + "ll" + static_cast<char>(conv)).c_str(), v);
            out += FromUtf8(buf);
            break;
        }
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G': {
            double v = va_arg(args, double);
            // Huge values with %f can be hundreds of digits long.
            int n = std::snprintf(nullptr, 0, (conversion + static_cast<char>(conv)).c_str(), v);
            // The first snprintf call only measures, the second writes. It is given one byte more
            // than the string's size, for the terminating zero, which lands on the string's own
            // terminator.
            std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
            if (n > 0)
                std::snprintf(&s[0], s.size() + 1, (conversion + static_cast<char>(conv)).c_str(), v);
            out += FromUtf8(s);
            break;
        }
        case L'c':
        case L'C': {
            int v = va_arg(args, int);
            // A narrow character is reduced to one unsigned byte, so a negative char such as -23
            // becomes 233 instead of a huge wide value.
            out += static_cast<wchar_t>(conv == L'C' && length != kLong && length != kWide
                                            ? static_cast<unsigned char>(v) : v);
            break;
        }
        case L'p': {
            void* v = va_arg(args, void*);
            std::snprintf(buf, sizeof buf, "%p", v);
            out += FromUtf8(buf);
            break;
        }
        case L's':
        case L'S': {
            // "%S" is narrow unless l or w is given, and "%s" is wide unless h is given, so "%hs"
            // reads a narrow string and "%ls" a wide one.
            bool narrow = (conv == L'S') ? (length != kLong && length != kWide) : (length == kShort);
            std::wstring text;
            if (narrow) {
                const char* s = va_arg(args, const char*);
                text = s ? FromUtf8(s) : L"(null)";
            } else {
                const wchar_t* s = va_arg(args, const wchar_t*);
                text = s ? s : L"(null)";
            }
            // Precision counts wide characters, after a narrow text has been converted. It applies
            // to the "(null)" text too. Cutting must come before padding: "%5.2s" with "abc" gives
            // three spaces and "ab".
            if (precision >= 0 && text.size() > static_cast<size_t>(precision))
                text.resize(static_cast<size_t>(precision));
            size_t w = 0;
            bool left = conversion.find('-') != std::string::npos;
            std::string digits;
            // Recovers a width written in the format, or the size of a negative one from the
            // arguments, by collecting the digits before the precision. With "%*s", -5 and "ab",
            // the conversion is "%-5", the digits give 5, and three spaces follow the text.
            for (char ch : conversion.substr(1))
                if (ch >= '0' && ch <= '9')
                    digits += ch;
                else if (ch == '.')
                    break;
            if (width >= 0)
                w = static_cast<size_t>(width);
            else if (!digits.empty())
                w = std::stoul(digits);
            if (text.size() < w)
                text = left ? text + std::wstring(w - text.size(), L' ') : std::wstring(w - text.size(), L' ') + text;
            out += text;
            break;
        }
        default:
            // Copies the whole unknown conversion, from its percent sign to its letter. No
            // argument is taken for the letter itself.
            out.append(start, p);
            break;
        }
    }
    return out;
}

std::wstring FormatWide(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring s = FormatWideV(format, args);
    va_end(args);
    return s;
}

}  // namespace cadhost

int swprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, ...)
{
    if (!buffer || count == 0)
        return -1;
    va_list args;
    va_start(args, format);
    std::wstring s = cadhost::FormatWideV(format, args);
    va_end(args);
    // The terminating zero needs room too: a count of 4 holds "abc", while "abcd" leaves an empty
    // string and gives -1.
    if (s.size() + 1 > count) {
        buffer[0] = 0;
        return -1;
    }
    std::wmemcpy(buffer, s.c_str(), s.size() + 1);
    return static_cast<int>(s.size());
}
