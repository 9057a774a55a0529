// Keyword lists as the host's prompts take them: "Local1 Local2 _ Global1 Global2".
// A keyword is typed as any prefix at least as long as its leading capitals
// (its minimum abbreviation), in any case; a leading underscore asks for the
// global name. Shared by every prompt that takes keywords.
#pragma once
#include <string>
#include <vector>

namespace cadhost {

wchar_t ToUpperChar(wchar_t c);
wchar_t ToLowerChar(wchar_t c);
std::wstring ToUpperText(const std::wstring& text);
bool EqualNoCase(const std::wstring& a, const std::wstring& b);

struct KeywordList {
    std::vector<std::wstring> locals;
    std::vector<std::wstring> globals;  // same length as locals

    static KeywordList Parse(const std::wstring& list);
    // The global name of the keyword that `typed` selects, or empty when none does.
    std::wstring Match(const std::wstring& typed) const;
    bool empty() const { return locals.empty(); }
};

}  // namespace cadhost
