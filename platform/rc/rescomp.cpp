// The resource compiler: reads a resource list and writes the resource image
// that is linked into a module's ".rsrc" section.
//
//   rescomp LIST OUT.res [NAME=VALUE ...]
//
// A list line is "TYPE ID FILE" (blank lines and '#' comments are skipped); FILE
// is relative to the list's folder. '#include "HEADER"' reads the header's
// #defines (see rcsymbols.h): from then on an ID, and any number of a dialog
// text, may be one of their names. @NAME@ in a VERSIONINFO file is replaced by
// the value given on the command line. A DIALOG file is dialog text (see
// dlgcompile.h) and is compiled into its binary template.
//
// Image layout (little-endian): "VRES0001", u32 count, count entries of
// {char type[32], u32 id, u32 language, u32 offset, u32 size}, then the data.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dlgcompile.h"

namespace {

struct Entry {
    std::string type;
    uint32_t id = 0;
    std::string data;
};

std::string TypeCode(const std::string& type)
{
    static const std::map<std::string, std::string> known = {
        {"CURSOR", "#1"}, {"BITMAP", "#2"}, {"ICON", "#3"}, {"MENU", "#4"},
        {"DIALOG", "#5"}, {"STRING", "#6"}, {"RCDATA", "#10"}, {"VERSIONINFO", "#16"},
    };
    auto it = known.find(type);
    return it == known.end() ? type : it->second;
}

void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// rest is what follows "#include": a quoted file name relative to the list's folder.
bool Include(const std::string& folder, const std::string& rest, RcSymbols& symbols, std::string& error)
{
    const size_t open = rest.find('"'), close = open == std::string::npos ? open : rest.find('"', open + 1);
    if (close == std::string::npos || rest.find_first_not_of(" \t\r", close + 1) != std::string::npos ||
        rest.find_first_not_of(" \t") != open) {
        error = "expected #include \"FILE\"";
        return false;
    }
    const std::string file = rest.substr(open + 1, close - open - 1);
    std::ifstream header(folder + "/" + file, std::ios::binary);
    if (!header) {
        error = "cannot open " + file;
        return false;
    }
    std::ostringstream text;
    text << header.rdbuf();
    if (!ReadDefines(text.str(), symbols, error)) {
        error = file + ":" + error;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: rescomp LIST OUT.res [NAME=VALUE ...]\n";
        return 2;
    }
    std::map<std::string, std::string> vars;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        size_t eq = a.find('=');
        if (eq != std::string::npos)
            vars[a.substr(0, eq)] = a.substr(eq + 1);
    }
    std::string list = argv[1];
    std::string folder = list.find('/') == std::string::npos ? "." : list.substr(0, list.rfind('/'));
    std::ifstream in(list);
    if (!in) {
        std::cerr << "rescomp: cannot open " << list << "\n";
        return 1;
    }
    std::vector<Entry> entries;
    RcSymbols symbols;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.compare(0, 8, "#include") == 0) {
            std::string error;
            if (!Include(folder, line.substr(8), symbols, error)) {
                std::cerr << list << ":" << lineNo << ": " << error << "\n";
                return 1;
            }
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string type, name, file;
        long id = -1;
        if (!(words >> type))
            continue;
        if (!(words >> name >> file)) {
            std::cerr << list << ":" << lineNo << ": expected TYPE ID FILE\n";
            return 1;
        }
        if (!RcValue(name, symbols, id) || id < 0 || id > 0xFFFF) {
            std::cerr << list << ":" << lineNo << ": " << name << " is no id from 0 to 65535 and no name of one\n";
            return 1;
        }
        std::ifstream src(folder + "/" + file, std::ios::binary);
        if (!src) {
            std::cerr << list << ":" << lineNo << ": cannot open " << file << "\n";
            return 1;
        }
        std::ostringstream data;
        data << src.rdbuf();
        Entry e;
        e.type = TypeCode(type);
        e.id = static_cast<uint32_t>(id);
        e.data = data.str();
        if (type == "VERSIONINFO") {
            for (const auto& [name, value] : vars) {
                const std::string key = "@" + name + "@";
                // Search on after the value put in: a value may hold the placeholder itself.
                for (size_t pos = 0; (pos = e.data.find(key, pos)) != std::string::npos; pos += value.size())
                    e.data.replace(pos, key.size(), value);
            }
        }
        if (type == "DIALOG") {
            std::string binary, error;
            if (!CompileDialog(e.data, symbols, binary, error)) {
                std::cerr << folder << "/" << file << ":" << error << "\n";
                return 1;
            }
            e.data = binary;
        }
        if (e.type.size() >= 32) {
            std::cerr << list << ":" << lineNo << ": type name too long\n";
            return 1;
        }
        entries.push_back(e);
    }
    std::string image = "VRES0001";
    Put32(image, static_cast<uint32_t>(entries.size()));
    uint32_t offset = static_cast<uint32_t>(image.size() + entries.size() * 48);
    for (const auto& e : entries) {
        char type[32] = {};
        std::memcpy(type, e.type.data(), e.type.size());
        image.append(type, 32);
        Put32(image, e.id);
        Put32(image, 0x0409);
        Put32(image, offset);
        Put32(image, static_cast<uint32_t>(e.data.size()));
        offset += static_cast<uint32_t>(e.data.size());
    }
    for (const auto& e : entries)
        image += e.data;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    if (!out) {
        std::cerr << "rescomp: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
