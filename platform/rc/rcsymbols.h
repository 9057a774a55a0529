// Names that resource texts may use in place of numbers: the "#define NAME
// NUMBER" lines of the headers a resource list includes, as a resource
// compiler reads a program's resource header.
#pragma once
#include <map>
#include <string>

using RcSymbols = std::map<std::string, long>;

// Adds each "#define NAME NUMBER" of a header's text (a // comment may follow);
// other lines, and defines of anything but a number, are skipped. False with a
// message "LINE: what is wrong" for a name defined again with another value.
bool ReadDefines(const std::string& text, RcSymbols& symbols, std::string& error);

// A number (decimal, 0x hexadecimal, 0 octal) or a defined name.
bool RcValue(const std::string& word, const RcSymbols& symbols, long& value);
