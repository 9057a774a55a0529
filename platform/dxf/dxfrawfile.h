// A DXF file as the pairs it holds, text or binary, with the version and
// code page it declares; and the text of those pairs in the file's own
// encoding to and from UTF-8, as the rest of the reader and writer use it.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace cadhost {
namespace dxf {

using PairList = std::vector<std::pair<int, std::string>>;

struct RawFile {
    PairList pairs;          // up to and with the EOF record; values as the file stores them
    bool binary = false;
    std::string version;     // $ACADVER, "AC1009" when absent
    std::string codepage;    // $DWGCODEPAGE, empty when absent
    // True when the text values are stored in a code page rather than UTF-8.
    bool usesCodePage() const { return version < "AC1021"; }
};

// True when the file starts with the binary DXF sentinel.
bool IsBinaryDxf(const std::string& path);

// Reads the pairs of a text or binary file. False with a one-line reason for
// a folder, a file that cannot be opened, or a binary file that ends inside a
// value or holds no pairs.
bool LoadRawFile(const std::string& path, RawFile& file, std::string& error);

// Writes pairs as a text DXF file.
bool WriteTextPairs(const std::string& path, const PairList& pairs);

// The text value of a pair as UTF-8: code-page bytes converted, "\U+XXXX"
// escapes (surrogate pairs included) decoded.
std::string DecodeText(const std::string& value, const RawFile& file);
// True when DecodeText would change some value of the file.
bool NeedsDecoding(const RawFile& file);

// How text is written: UTF-8 as it is, or in a code page with "\U+XXXX"
// (surrogate pairs beyond the first plane) for what the page lacks.
struct TextEncoding {
    bool utf8 = false;
    std::string codepage = "ANSI_1252";
    std::string encode(const std::wstring& text) const;
};

// Whether the code is one whose value is text (not a number) in a DXF file.
bool IsTextCode(int code);

// The shortest text that reads back as the same double; with ".0" where it
// would read as an integer, if `decimal` (as the writer gives reals).
void ShortestRealText(double v, char (&buffer)[64], bool decimal);

// A value as read, for writing again: a real in a form other than a plain
// decimal (a hexadecimal one, which the C library reads and other readers
// refuse) is written as the decimal of its number; anything else as it is.
std::string PortableValue(int code, const std::string& value);

}  // namespace dxf
}  // namespace cadhost
