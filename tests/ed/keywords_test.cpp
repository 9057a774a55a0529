// Keyword matching as every prompt of the host does it.
#include <gtest/gtest.h>

#include "base/text.h"
#include "ed/keywords.h"

namespace {

struct MatchCase {
    const wchar_t* list;
    const wchar_t* typed;
    const wchar_t* expected;  // the global name, or empty for no match
};

class KeywordMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(KeywordMatch, GivesTheGlobalName)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(cadhost::KeywordList::Parse(c.list).Match(c.typed), c.expected)
        << "typed \"" << cadhost::ToUtf8(c.typed) << "\"";
}

const wchar_t* const kMixed = L"НАстройки ОПрограмме _ SEttings ABout";
const wchar_t* const kPlain = L"Yes No none";

INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordMatch,
    ::testing::Values(
        // Local names: the capitalised minimum abbreviation, any longer prefix, any case.
        MatchCase{kMixed, L"НА", L"SEttings"}, MatchCase{kMixed, L"на", L"SEttings"},
        MatchCase{kMixed, L"нАсТр", L"SEttings"}, MatchCase{kMixed, L"НАСТРОЙКИ", L"SEttings"},
        MatchCase{kMixed, L"оп", L"ABout"}, MatchCase{kMixed, L"  Оп\t", L"ABout"},
        // Too short, too long, not a prefix.
        MatchCase{kMixed, L"н", L""}, MatchCase{kMixed, L"настройкиx", L""}, MatchCase{kMixed, L"нс", L""},
        // Global names with the underscore, and typed without it.
        MatchCase{kMixed, L"_SE", L"SEttings"}, MatchCase{kMixed, L"_about", L"ABout"},
        MatchCase{kMixed, L"se", L"SEttings"}, MatchCase{kMixed, L"ABOUT", L"ABout"},
        MatchCase{kMixed, L"_A", L""}, MatchCase{kMixed, L"_", L""}, MatchCase{kMixed, L"", L""},
        // The underscore asks for a global name only.
        MatchCase{kMixed, L"_на", L""},
        // A list without "_" is its own global half; no capitals means the whole word.
        MatchCase{kPlain, L"y", L"Yes"}, MatchCase{kPlain, L"n", L"No"}, MatchCase{kPlain, L"non", L""},
        MatchCase{kPlain, L"NONE", L"none"},
        // Cyrillic letters outside а..я (Ё/ё, Ї/ї) match across case too.
        MatchCase{L"ЁЛка ЇЖак _ Tree Hedgehog", L"ёл", L"Tree"},
        MatchCase{L"ЁЛка ЇЖак _ Tree Hedgehog", L"їж", L"Hedgehog"},
        // A local name wins over a global name that the same text abbreviates.
        MatchCase{L"ABc XY _ XYz ABc", L"ab", L"XYz"}, MatchCase{L"ABc XY _ XYz ABc", L"_ab", L"ABc"},
        // Halves of different length pair what they can; the rest stand for themselves.
        MatchCase{L"One Two _ Eins", L"o", L"Eins"}, MatchCase{L"One Two _ Eins", L"t", L"Two"}));

}  // namespace
