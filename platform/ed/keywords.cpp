#include "ed/keywords.h"

#include <sstream>

namespace cadhost {

// "Да Нет _ Yes No" gives the locals Да, Нет and the globals Yes, No. Without a lone "_" the
// locals serve as globals too.
KeywordList KeywordList::Parse(const std::wstring& list)
{
    KeywordList result;
    std::wistringstream in(list);
    std::wstring word;
    bool globalPart = false;
    while (in >> word) {
        if (word == L"_") {
            globalPart = true;
            continue;
        }
        (globalPart ? result.globals : result.locals).push_back(word);
    }
    if (!globalPart)
        result.globals = result.locals;
    // A list whose halves differ in length pairs what it can.
    result.globals.resize(result.locals.size());
    // "A B _ X" gives the globals X and B: the missing one is filled from its local name. Surplus
    // globals have been cut off by the resize.
    for (size_t i = 0; i < result.locals.size(); ++i)
        if (result.globals[i].empty())
            result.globals[i] = result.locals[i];
    return result;
}

namespace {

// Counts the leading capitals: "LType" needs at least 2 characters. A keyword that starts with
// anything else, such as "eXit" or "3D", must be typed in full.
size_t MinimumAbbreviation(const std::wstring& keyword)
{
    size_t n = 0;
    while (n < keyword.size() && ToLowerChar(keyword[n]) != keyword[n])
        ++n;
    return n == 0 ? keyword.size() : n;
}

// For "LType", "lt" and "LTY" pass; "L" is too short and "LX" differs.
bool Abbreviates(const std::wstring& typed, const std::wstring& keyword)
{
    if (typed.empty() || typed.size() > keyword.size() || typed.size() < MinimumAbbreviation(keyword))
        return false;
    for (size_t i = 0; i < typed.size(); ++i)
        if (ToUpperChar(typed[i]) != ToUpperChar(keyword[i]))
            return false;
    return true;
}

}  // namespace

std::wstring KeywordList::Match(const std::wstring& typedRaw) const
{
    std::wstring typed = typedRaw;
    while (!typed.empty() && (typed.back() == L' ' || typed.back() == L'\t'))
        typed.pop_back();
    while (!typed.empty() && (typed.front() == L' ' || typed.front() == L'\t'))
        typed.erase(typed.begin());
    // An underscore restricts the search to global names; there is no fallback to the local ones.
    if (!typed.empty() && typed[0] == L'_') {
        const std::wstring rest = typed.substr(1);
        for (const auto& g : globals)
            if (Abbreviates(rest, g))
                return g;
        return std::wstring();
    }
    // Local names win over global ones, and within a list the first match wins, so order decides
    // between keywords that share an abbreviation.
    for (size_t i = 0; i < locals.size(); ++i)
        if (Abbreviates(typed, locals[i]))
            return globals[i];
    // The host also takes a global name typed without its underscore.
    for (const auto& g : globals)
        if (Abbreviates(typed, g))
            return g;
    // Empty can only mean no match, because Parse stores no empty keyword.
    return std::wstring();
}

}  // namespace cadhost
