#include "rcsymbols.h"

#include <sstream>

namespace {

bool Number(const std::string& word, long& value)
{
    try {
        size_t used = 0;
        value = std::stol(word, &used, 0);
        return used == word.size();
    } catch (...) {
        return false;
    }
}

bool IsName(const std::string& word)
{
    if (word.empty() || (word[0] >= '0' && word[0] <= '9'))
        return false;
    for (char c : word)
        if (!(c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

}  // namespace

bool ReadDefines(const std::string& text, RcSymbols& symbols, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        std::istringstream words(line);
        std::string directive, name, number, rest;
        if (!(words >> directive >> name >> number) || directive != "#define" || !IsName(name))
            continue;
        long value;
        if (!Number(number, value) || ((words >> rest) && rest.compare(0, 2, "//") != 0))
            continue;
        auto known = symbols.find(name);
        if (known != symbols.end() && known->second != value) {
            error = std::to_string(lineNo) + ": " + name + " defined again with another value";
            return false;
        }
        symbols[name] = value;
    }
    return true;
}

bool RcValue(const std::string& word, const RcSymbols& symbols, long& value)
{
    auto known = symbols.find(word);
    if (known != symbols.end()) {
        value = known->second;
        return true;
    }
    return Number(word, value);
}
