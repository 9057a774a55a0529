/*
 * Converts wide strings to and from UTF-16 and UTF-8 and compares them without regard to case.
 * UTF-16 is the hub: the wide side is walked by code points and re-encoded here, while ICU
 * translates only between UTF-16 and UTF-8. Both UTF-8 functions therefore run in two steps
 * through a std::u16string. Whatever is not a valid code point is replaced on the way in, so the
 * later step gets well-formed text. No state is kept between calls.
 */
#include "frame/UnicodeText.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace {

const char32_t kReplacement = 0xFFFD;

// Where wchar_t is signed and 32 bits wide, a negative value turns into a number above 0x10FFFF
// and is replaced like any other out-of-range one.
char32_t ValidCodePoint(wchar_t c)
{
    const auto v = static_cast<char32_t>(c);
    if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return kReplacement;
    return v;
}

// Walks a wide string by code points; where wchar_t is 16 bits it pairs surrogates.
template <typename Visit>
void ForEachCodePoint(const std::wstring& text, Visit visit)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto v = static_cast<char32_t>(text[i]);
        // A high surrogate at the end of the text, or one without a low surrogate after it, falls
        // through to the single-unit case and is replaced there.
        if (sizeof(wchar_t) == 2 && v >= 0xD800 && v <= 0xDBFF && i + 1 < text.size()) {
            const auto low = static_cast<char32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                visit(0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low half, which would otherwise be visited again as a lone surrogate.
                ++i;
                continue;
            }
        }
        visit(ValidCodePoint(text[i]));
    }
}

void AppendWide(std::wstring& out, char32_t c)
{
    // Splits only where one wchar_t cannot hold the value. U+1F600 minus 0x10000 is 0xF600; its
    // upper ten bits 0x3D give 0xD83D, its lower ten 0x200 give 0xDE00.
    if (sizeof(wchar_t) == 2 && c > 0xFFFF) {
        c -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (c >> 10));
        out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<wchar_t>(c);
    }
}

}  // namespace

std::u16string ToUtf16(const std::wstring& text)
{
    std::u16string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&out](char32_t c) {
        if (c > 0xFFFF) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    });
    return out;
}

std::wstring FromUtf16(const std::u16string& units)
{
    std::wstring out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        // An unpaired high surrogate consumes only itself; the unit after it is converted in the
        // next round.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            AppendWide(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendWide(out, kReplacement);
        } else {
            AppendWide(out, u);
        }
    }
    return out;
}

std::string ToUtf8(const std::wstring& text)
{
    // The UTF-16 form holds only valid pairs, so ICU meets nothing to substitute.
    const std::u16string units = ToUtf16(text);
    // Three bytes per unit are enough: a single unit needs at most three, and a surrogate pair
    // needs four for its two units.
    std::string out(units.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(&out[0], static_cast<int32_t>(out.size()), &length, units.data(),
                static_cast<int32_t>(units.size()), &status);
    // A result that fills the buffer exactly leaves no room for a terminator; ICU reports that as
    // a warning, which U_SUCCESS accepts. A real error gives an empty string.
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return out;
}

std::wstring FromUtf8(const std::string& text)
{
    // UTF-8 never needs more UTF-16 units than it has bytes: four bytes make two units, and ASCII
    // makes one unit per byte.
    std::u16string units(text.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(&units[0], static_cast<int32_t>(units.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    units.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return FromUtf16(units);
}

bool EqualsNoCase(const std::wstring& a, const std::wstring& b)
{
    // u_foldCase maps one code point to one code point, so texts of different length cannot match;
    // "ß" and "ss" stay different.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const UChar32 x = static_cast<UChar32>(ValidCodePoint(a[i]));
        const UChar32 y = static_cast<UChar32>(ValidCodePoint(b[i]));
        if (x != y && u_foldCase(x, U_FOLD_CASE_DEFAULT) != u_foldCase(y, U_FOLD_CASE_DEFAULT))
            return false;
    }
    return true;
}
