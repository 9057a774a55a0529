// Keyword lists as the host's prompts take them: "Local1 Local2 _ Global1 Global2".
// A keyword is typed as any prefix at least as long as its leading capitals
// (its minimum abbreviation), in any case; a leading underscore asks for the
// global name. Shared by every prompt that takes keywords.
#pragma once
#include <string>
#include <vector>

#include "base/text.h"

namespace cadhost {

struct KeywordList {
    std::vector<std::wstring> locals;
    std::vector<std::wstring> globals;  // same length as locals

    static KeywordList Parse(const std::wstring& list);
    // The global name of the keyword that `typed` selects, or empty when none does.
    std::wstring Match(const std::wstring& typed) const;
    bool empty() const { return locals.empty(); }
};

}  // namespace cadhost
