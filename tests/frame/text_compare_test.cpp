/*
 * Runs pairs of texts through EqualsNoCase in both orders, since the answer must not depend on
 * which side is which. Latin and Cyrillic letters match across case, while a different length or a
 * different letter does not.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/UnicodeText.h"

namespace {

struct NoCaseCase {
    const wchar_t* a;
    const wchar_t* b;
    bool equal;
};

class EqualsNoCaseTest : public ::testing::TestWithParam<NoCaseCase> {};

// Layer names and keywords are typed in either script and either case.
TEST_P(EqualsNoCaseTest, FoldsLatinAndCyrillicAlike)
{
    EXPECT_EQ(EqualsNoCase(GetParam().a, GetParam().b), GetParam().equal);
    EXPECT_EQ(EqualsNoCase(GetParam().b, GetParam().a), GetParam().equal);
}

// The letter Ё lies outside the unbroken Cyrillic range from А to Я, so a fold that adds a fixed
// 32 would miss it.
INSTANTIATE_TEST_SUITE_P(Texts, EqualsNoCaseTest,
                         ::testing::Values(NoCaseCase{L"Boundary", L"bOUNDARY", true},
                                           NoCaseCase{L"Контур", L"кОНТУР", true},
                                           NoCaseCase{L"Ёлка", L"ёЛКА", true},
                                           NoCaseCase{L"", L"", true},
                                           NoCaseCase{L"Layer", L"Layers", false},
                                           NoCaseCase{L"Слой", L"Слон", false},
                                           // Latin "a" and Cyrillic "а" look alike and differ.
                                           NoCaseCase{L"a", L"\x0430", false}));

}  // namespace
