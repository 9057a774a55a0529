/*
 * Checks that numbers become decimal text with a point, even for huge values or under a C locale
 * that writes a comma.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "frame/AppContext.h"

namespace {

struct DoubleCase {
    double value;
    const wchar_t* text;
};

void PrintTo(const DoubleCase& c, std::ostream* os)
{
    *os << c.value;
}

class DoubleToTextTest : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleToTextTest, FormatsAtMostNineDecimals)
{
    EXPECT_EQ(DoubleToText(GetParam().value), GetParam().text);
}

// Digits past the ninth decimal are cut, not rounded: 0.00012345678 gives 0.000123456, where
// rounding would end in 7. Trailing zeros and a bare point go too, and 1e-12 leaves 0.
INSTANTIATE_TEST_SUITE_P(Values, DoubleToTextTest,
    ::testing::Values(DoubleCase{0.001, L"0.001"}, DoubleCase{0.1, L"0.1"}, DoubleCase{100000.0, L"100000"},
                      DoubleCase{0.0, L"0"}, DoubleCase{0.00012345678, L"0.000123456"},
                      DoubleCase{1e-4, L"0.0001"}, DoubleCase{0.1234567891, L"0.123456789"},
                      DoubleCase{-2.5, L"-2.5"}, DoubleCase{1e-12, L"0"},
                      DoubleCase{std::numeric_limits<double>::quiet_NaN(), L"nan"},
                      DoubleCase{std::numeric_limits<double>::infinity(), L"inf"},
                      DoubleCase{-std::numeric_limits<double>::infinity(), L"-inf"}));

TEST(DoubleToText, HugeValuesKeepAllDigits)
{
    std::wstring text = DoubleToText(std::numeric_limits<double>::max());
    // The largest double is about 1.8e308, which takes 309 digits before the point.
    EXPECT_EQ(text.size(), 309u);
    EXPECT_EQ(text.substr(0, 6), L"179769");
}

TEST(DoubleToText, IgnoresTheDecimalCommaOfTheCLocale)
{
    const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (!set)
        set = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    if (!set)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // EXPECT lets a failed comparison run on to the line that restores the process-wide locale.
    EXPECT_EQ(DoubleToText(0.25), L"0.25");
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
