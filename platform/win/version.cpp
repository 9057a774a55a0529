#include "win/version.h"

#include <cstring>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "win/kernel.h"
#include "win/resources.h"

// The resource holds "Name=Value" lines; "Translation=LLLL CCCC" names the
// string table. GetFileVersionInfoW lays it out as:
//   "VVER", u32 size, u32 translations, u32 translation[...], u32 strings,
//   then per string {u32 keyLength, u32 valueLength, key\0, value\0} in wchar_t.
namespace {

const char kMagic[4] = {'V', 'V', 'E', 'R'};

// Each translation holds the language in its low word and the code page in its high word. The
// strings are pairs of full query path and value, in the order of the text.
struct Parsed {
    std::vector<uint32_t> translations;
    std::vector<std::pair<std::wstring, std::wstring>> strings;
};

Parsed ParseVersionText(const std::string& text)
{
    Parsed p;
    std::istringstream in(text);
    std::string line;
    // Strings wait here until all lines are read, because their paths contain the first
    // translation, which may come after them in the text.
    std::vector<std::pair<std::wstring, std::wstring>> plain;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The first '=' splits the line, so a value may itself contain '='. Empty lines, lines
        // starting with '#' and lines without '=' are skipped.
        size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        if (name == "Translation") {
            unsigned lang = 0, cp = 0;
            // "0409 04B0" is read as two hexadecimal numbers and stored as 0x04B00409. A line that
            // does not yield both numbers is ignored.
            if (std::sscanf(value.c_str(), "%x %x", &lang, &cp) == 2)
                p.translations.push_back((lang & 0xFFFF) | ((cp & 0xFFFF) << 16));
        } else {
            plain.emplace_back(cadhost::FromUtf8(name), cadhost::FromUtf8(value));
        }
    }
    // With no usable Translation line a default is added, so translations[0] below exists and a
    // block has at least one translation.
    if (p.translations.empty())
        p.translations.push_back(0x0409 | (0x04B0u << 16));
    wchar_t table[16];
    // 0x04B00409 becomes "040904B0", language first, which is the table name that callers put in
    // their query path.
    std::swprintf(table, 16, L"%04X%04X", p.translations[0] & 0xFFFF, p.translations[0] >> 16);
    for (auto& [name, value] : plain)
        p.strings.emplace_back(std::wstring(L"\\StringFileInfo\\") + table + L"\\" + name, value);
    return p;
}

size_t LayoutSize(const Parsed& p)
{
    // The fixed 16 bytes are the magic, the total size and the two counts. One translation and no
    // strings thus make 20 bytes. Any change to what GetFileVersionInfoW writes must be matched
    // here, as this sum is its only bounds check.
    size_t n = 16 + 4 * p.translations.size();
    for (auto& [k, v] : p.strings)
        n += 8 + (k.size() + 1 + v.size() + 1) * sizeof(wchar_t);
    return n;
}

bool VersionText(LPCWSTR path, std::string& text)
{
    if (!path)
        return false;
    return cadhost::ReadModuleResource(path, "#16", 1, text);
}

// Writes the value and moves the caller's cursor on by four bytes. memcpy is used because the
// cursor need not be aligned.
void Put32(char*& at, uint32_t v)
{
    std::memcpy(at, &v, 4);
    at += 4;
}

uint32_t Get32(const char* at)
{
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

}  // namespace

DWORD GetFileVersionInfoSizeW(LPCWSTR path, LPDWORD handle)
{
    if (handle)
        *handle = 0;
    std::string text;
    if (!VersionText(path, text)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    }
    return static_cast<DWORD>(LayoutSize(ParseVersionText(text)));
}

BOOL GetFileVersionInfoW(LPCWSTR path, DWORD, DWORD size, LPVOID data)
{
    std::string text;
    if (!data || !VersionText(path, text)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    Parsed p = ParseVersionText(text);
    size_t need = LayoutSize(p);
    // Checked before the first write, so a buffer that is too small is left as it was.
    if (size < need) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    char* at = static_cast<char*>(data);
    std::memcpy(at, kMagic, 4);
    at += 4;
    Put32(at, static_cast<uint32_t>(need));
    Put32(at, static_cast<uint32_t>(p.translations.size()));
    for (uint32_t t : p.translations)
        Put32(at, t);
    Put32(at, static_cast<uint32_t>(p.strings.size()));
    for (auto& [k, v] : p.strings) {
        // The stored lengths leave out the terminating zeros, although the copies below include
        // them.
        Put32(at, static_cast<uint32_t>(k.size()));
        Put32(at, static_cast<uint32_t>(v.size()));
        std::memcpy(at, k.c_str(), (k.size() + 1) * sizeof(wchar_t));
        at += (k.size() + 1) * sizeof(wchar_t);
        std::memcpy(at, v.c_str(), (v.size() + 1) * sizeof(wchar_t));
        at += (v.size() + 1) * sizeof(wchar_t);
    }
    return TRUE;
}

BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, UINT* length)
{
    if (!block || !subBlock || !buffer || std::memcmp(block, kMagic, 4) != 0)
        return FALSE;
    const char* base = static_cast<const char*>(block);
    const char* end = base + Get32(base + 4);
    const char* at = base + 8;
    uint32_t nTrans = Get32(at);
    at += 4;
    const char* trans = at;
    at += 4 * nTrans;
    // The translation length is given in bytes: one translation gives 4.
    if (cadhost::EqualNoCase(subBlock, L"\\VarFileInfo\\Translation")) {
        *buffer = const_cast<char*>(trans);
        if (length)
            *length = 4 * nTrans;
        return nTrans > 0;
    }
    uint32_t nStrings = Get32(at);
    at += 4;
    for (uint32_t i = 0; i < nStrings && at + 8 <= end; ++i) {
        uint32_t kl = Get32(at), vl = Get32(at + 4);
        const wchar_t* key = reinterpret_cast<const wchar_t*>(at + 8);
        // The value starts after the key's kl characters and its terminating zero.
        const wchar_t* value = key + kl + 1;
        if (cadhost::EqualNoCase(std::wstring(key, kl), subBlock)) {
            *buffer = const_cast<wchar_t*>(value);
            // A string's length is given in characters with the terminating zero: "1.0" gives 4.
            // When a name occurs twice, the first one answers.
            if (length)
                *length = vl + 1;
            return TRUE;
        }
        at += 8 + (kl + 1 + vl + 1) * sizeof(wchar_t);
    }
    return FALSE;
}
