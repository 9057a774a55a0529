// What the picture shows of text: formatting codes out, escapes as characters.
#include "dxf/dxfmtext.h"

#include <gtest/gtest.h>

namespace {

// Runs strings with formatting codes through cadhost::dxf::PlainMText or PlainText and compares
// the result with the text a user would read. The multiline flag of each case picks the function,
// since the two kinds of text have different codes.
struct TextCase {
    const char* name;
    std::wstring contents, shown;
    bool multiline;
};

class PlainTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(PlainTexts, ShowWhatAUserReads)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(c.multiline ? cadhost::dxf::PlainMText(c.contents) : cadhost::dxf::PlainText(c.contents), c.shown);
}

// A code lacking its semicolon takes the rest of the string with it, so "a\H2.5" shows just "a". A
// \U+ escape with too few digits is dropped, while "\S1^2;" becomes "1/2".
INSTANTIATE_TEST_SUITE_P(
    Dxf, PlainTexts,
    ::testing::Values(TextCase{"font_and_group", L"{\\fArial|b1|i0;Big} room", L"Big room", true},
                      TextCase{"paragraphs", L"one\\Ptwo", L"one\ntwo", true},
                      TextCase{"stacked", L"\\S1^2;", L"1/2", true},
                      TextCase{"escaped_braces", L"\\{a\\}\\\\", L"{a}\\", true},
                      TextCase{"unicode", L"caf\\U+00E9", L"caf\u00E9", true},
                      TextCase{"unicode_cut_short", L"x\\U+00", L"x", true},
                      TextCase{"code_without_end", L"a\\H2.5", L"a", true},
                      TextCase{"symbols", L"90%%d %%p1", L"90\u00B0 \u00B11", false},
                      TextCase{"underline_toggle", L"%%uword%%u", L"word", false},
                      TextCase{"text_unicode", L"\\U+0416", L"\u0416", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
