// Wide printf with the Windows rules: %s wide, %S narrow, widths and precision.
#include <gtest/gtest.h>

#include <string>

#include "win/wformat.h"

namespace {

using cadhost::FormatWide;

// Both strings are stored, so every conversion has run by the time the table is complete; the
// comparisons come afterwards.
struct FormatCase {
    const char* what;
    std::wstring got;
    std::wstring expected;
};

TEST(FormatWide, Table)
{
    // A typed null, so that %s receives a wide string pointer and not a bare nullptr.
    const wchar_t* const nullWide = nullptr;
    // Some results follow from C rules: a negative * width means left alignment, so -4 with "ab"
    // gives two trailing spaces, and a negative * precision counts as none given. %hd keeps the
    // low 16 bits, so 70000 - 65536 = 4464, and %u shows -1 as 4294967295. A precision without
    // digits is zero, so %.s prints nothing.
    const FormatCase cases[] = {
        // Text: %s is wide, %S narrow (UTF-8 here), h/l/w say which explicitly.
        {"%s", FormatWide(L"<%s>", L"Слой"), L"<Слой>"},
        {"%S", FormatWide(L"<%S>", "Слой"), L"<Слой>"},
        {"%hs", FormatWide(L"<%hs>", "abc"), L"<abc>"},
        {"%ls", FormatWide(L"<%ls>", L"abc"), L"<abc>"},
        {"%ws", FormatWide(L"<%ws>", L"abc"), L"<abc>"},
        {"%lS", FormatWide(L"<%lS>", L"abc"), L"<abc>"},
        {"%s null", FormatWide(L"<%s>", nullWide), L"<(null)>"},
        {"%5s", FormatWide(L"<%5s>", L"ab"), L"<   ab>"},
        {"%-5s", FormatWide(L"<%-5s>", L"ab"), L"<ab   >"},
        {"%2s", FormatWide(L"<%2s>", L"abcd"), L"<abcd>"},
        {"%.2s", FormatWide(L"<%.2s>", L"abcd"), L"<ab>"},
        {"%.0s", FormatWide(L"<%.0s>", L"abcd"), L"<>"},
        {"%.s", FormatWide(L"<%.s>", L"abcd"), L"<>"},
        {"%6.2s", FormatWide(L"<%6.2s>", L"abcd"), L"<    ab>"},
        {"%-6.3S", FormatWide(L"<%-6.3S>", "abcd"), L"<abc   >"},
        {"%*s", FormatWide(L"<%*s>", 4, L"ab"), L"<  ab>"},
        {"%*s negative", FormatWide(L"<%*s>", -4, L"ab"), L"<ab  >"},
        {"%.*s", FormatWide(L"<%.*s>", 1, L"ab"), L"<a>"},
        {"%.*s negative", FormatWide(L"<%.*s>", -1, L"ab"), L"<ab>"},
        {"%c", FormatWide(L"<%c>", L'Ж'), L"<Ж>"},
        {"%C", FormatWide(L"<%C>", 'A'), L"<A>"},
        {"%%", FormatWide(L"100%% %d%%", 5), L"100% 5%"},
        // Integers.
        {"%d", FormatWide(L"%d|%i", -42, 7), L"-42|7"},
        {"%5d", FormatWide(L"<%5d><%-5d><%05d><%+d>", 42, 42, 42, 42), L"<   42><42   ><00042><+42>"},
        {"%ld", FormatWide(L"%ld", 2147483647L), L"2147483647"},
        {"%lld", FormatWide(L"%lld", -9000000000000LL), L"-9000000000000"},
        {"%I64d", FormatWide(L"%I64d", 9000000000000LL), L"9000000000000"},
        {"%zu", FormatWide(L"%zu", static_cast<size_t>(123456789012ULL)), L"123456789012"},
        {"%hd", FormatWide(L"%hd", 70000), L"4464"},
        {"%u", FormatWide(L"%u", -1), L"4294967295"},
        {"%x", FormatWide(L"%x|%X|%#x|%08X|%o", 255u, 255u, 255u, 0xBEEFu, 8u), L"ff|FF|0xff|0000BEEF|10"},
        {"%.*d", FormatWide(L"%.*d|%.*d", 4, 7, -1, 7), L"0007|7"},
        // Reals.
        {"%f", FormatWide(L"%f", 1.5), L"1.500000"},
        {"%.2f", FormatWide(L"%.2f|%8.3f|%-8.1f|", 3.14159, 2.0, -1.25), L"3.14|   2.000|-1.2    |"},
        {"%e", FormatWide(L"%e|%.2E", 12345.678, 0.00012), L"1.234568e+04|1.20E-04"},
        {"%g", FormatWide(L"%g|%g|%G", 0.0001, 1e20, 1e-10), L"0.0001|1e+20|1E-10"},
        {"%*.*f", FormatWide(L"%*.*f", 7, 2, 2.5), L"   2.50"},
        // What is not a conversion stays as written.
        {"%y", FormatWide(L"a%yb"), L"a%yb"},
    };
    // EXPECT lets the loop go on after a mismatch, and the label tells which row failed.
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(FormatWide, HugeRealsAreWhole)
{
    // 1e300 has 301 digits before the point, and ".0" adds two more, so the length is 303. A
    // conversion through a short fixed buffer would cut it.
    const std::wstring text = FormatWide(L"%.1f", 1e300);
    EXPECT_EQ(text.size(), 303u);
    // Only the ends are compared, because the digits in between are those of the nearest double
    // and not all zeros.
    EXPECT_EQ(text.substr(0, 2), L"10");
    EXPECT_EQ(text.substr(text.size() - 2), L".0");
}

TEST(SwprintfS, WritesWhatFitsOrNothing)
{
    // "ab-1234" is seven characters, and the terminating zero takes the eighth place.
    wchar_t buffer[8];
    EXPECT_EQ(swprintf_s(buffer, 8, L"%s-%d", L"ab", 1234), 7);  // exactly fits with the zero
    EXPECT_STREQ(buffer, L"ab-1234");
    // With room for seven the zero no longer fits. The call reports -1 and leaves an empty string,
    // not the cut text "ab-123".
    EXPECT_EQ(swprintf_s(buffer, 7, L"%s-%d", L"ab", 1234), -1);
    EXPECT_STREQ(buffer, L"");
    // No room at all and no buffer at all are both answered with -1.
    EXPECT_EQ(swprintf_s(buffer, 0, L"x"), -1);
    EXPECT_EQ(swprintf_s(nullptr, 8, L"x"), -1);
}

}  // namespace
