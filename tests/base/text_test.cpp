// Letter case as every part of the platform folds it.
#include <gtest/gtest.h>

#include "base/text.h"

namespace {

TEST(TextCase, CyrillicAndLatinLettersFoldBothWays)
{
    EXPECT_TRUE(cadhost::EqualNoCase(L"ёЖиК ÄÖ", L"ЁжИк äö"));
    EXPECT_FALSE(cadhost::EqualNoCase(L"÷", L"×"));  // signs, not letters
    EXPECT_EQ(cadhost::ToUpperText(L"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"),
              L"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
}

}  // namespace
