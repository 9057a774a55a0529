/*
 * Turns a DXF file, text or binary, into one list of group-code/value pairs held as strings, and
 * writes such a list back as text. LoadRawFile tells the two forms apart by the binary sentinel,
 * hands the bytes to ReadBinary or ReadText, then takes the version and code page from the header
 * pairs. Values keep the file's own bytes until DecodeText makes UTF-8 of one;
 * TextEncoding::encode goes the other way, and both find the code page through IconvName.
 * BinaryTypeOf is shared too: it sizes binary values and also decides which codes count as text or
 * as reals in either form.
 */
#include "dxf/dxfrawfile.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <type_traits>

namespace cadhost {
namespace dxf {

namespace {

const char kSentinel[] = "AutoCAD Binary DXF\r\n\x1a";  // and a zero byte: 22 bytes
// 21 characters and the literal's own terminator, which serves as the zero byte, so comparing 22
// bytes stays inside the array.
constexpr size_t kSentinelSize = 22;

enum class Binary { Text, Real, Int16, Int32, Int64, Bool, Chunk };

// The answer sets how many bytes ReadBinary steps over, so one wrong range here misaligns every
// pair after it. Codes outside the ranges are text, handles such as 5 and 330 among them.
Binary BinaryTypeOf(int code)
{
    auto in = [code](int a, int b) { return code >= a && code <= b; };
    if (in(310, 319) || code == 1004)
        return Binary::Chunk;
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
        return Binary::Real;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
        return Binary::Int16;
    if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071)
        return Binary::Int32;
    if (in(160, 169))
        return Binary::Int64;
    if (in(290, 299))
        return Binary::Bool;
    return Binary::Text;
}

std::string RealText(double v)
{
    char buffer[64];
    ShortestRealText(v, buffer, false);
    return buffer;
}

// Builds the value from its lowest byte up, so neither the host's byte order nor the alignment of
// p matters. The bytes FF FF read as int16_t give 65535, narrowed to unsigned and copied bit for
// bit to -1.
template <class T>
T Little(const unsigned char* p)
{
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    T out;
    if constexpr (sizeof(T) == 8) {
        // A double has no unsigned counterpart, so eight-byte types must not reach the other
        // branch, even at compile time.
        std::memcpy(&out, &v, 8);
    } else {
        auto narrow = static_cast<std::make_unsigned_t<T>>(v);
        std::memcpy(&out, &narrow, sizeof(T));
    }
    return out;
}

// The value of a header variable among the first pairs, or empty.
std::string HeaderValue(const PairList& pairs, const char* name)
{
    // The bound i + 1 ensures there is a pair to return after the name. The search ends with the
    // first section, or after 4000 pairs where no ENDSEC comes sooner.
    for (size_t i = 0; i + 1 < pairs.size() && i < 4000; ++i) {
        if (pairs[i].first == 0 && pairs[i].second == "ENDSEC")
            break;
        if (pairs[i].first == 9 && pairs[i].second == name)
            return pairs[i + 1].second;
    }
    return std::string();
}

// Expects the sentinel to have been checked. Numbers become decimal text and chunks hex digits, as
// a text DXF writes them, so later steps need not know which form was read. On failure the pairs
// read so far stay in the list.
bool ReadBinary(const std::string& bytes, PairList& pairs, std::string& error)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t i = kSentinelSize;
    // The first pair is "0 SECTION": a zero second byte means two-byte codes.
    const bool wide = size > i + 1 && data[i + 1] == 0;
    auto truncated = [&]() {
        error = "the binary file is truncated at byte " + std::to_string(i);
        return false;
    };
    while (i < size) {
        int code;
        if (wide) {
            if (i + 2 > size)
                return truncated();
            code = data[i] | (data[i + 1] << 8);
            i += 2;
        } else if (data[i] == 255) {
            // With one-byte codes, 255 announces a two-byte code: 255, E8, 03 gives 232 + 768 =
            // 1000.
            if (i + 3 > size)
                return truncated();
            code = data[i + 1] | (data[i + 2] << 8);
            i += 3;
        } else {
            code = data[i++];
        }
        std::string value;
        auto need = [&](size_t n) { return i + n <= size; };
        switch (BinaryTypeOf(code)) {
        case Binary::Real:
            if (!need(8))
                return truncated();
            value = RealText(Little<double>(data + i));
            i += 8;
            break;
        case Binary::Int16:
            if (!need(2))
                return truncated();
            value = std::to_string(Little<int16_t>(data + i));
            i += 2;
            break;
        case Binary::Int32:
            if (!need(4))
                return truncated();
            value = std::to_string(Little<int32_t>(data + i));
            i += 4;
            break;
        case Binary::Int64:
            if (!need(8))
                return truncated();
            value = std::to_string(Little<int64_t>(data + i));
            i += 8;
            break;
        case Binary::Bool:
            if (!need(1))
                return truncated();
            value = std::to_string(data[i++]);
            break;
        case Binary::Chunk: {
            if (!need(1))
                return truncated();
            // One length byte, so a chunk holds at most 255 bytes and its value twice as many hex
            // digits; a length of zero gives an empty value.
            size_t n = data[i++];
            if (!need(n))
                return truncated();
            static const char hex[] = "0123456789ABCDEF";
            for (size_t k = 0; k < n; ++k) {
                value.push_back(hex[data[i + k] >> 4]);
                value.push_back(hex[data[i + k] & 15]);
            }
            i += n;
            break;
        }
        case Binary::Text: {
            // Text runs to a zero byte, which is stepped over but not kept. With no bytes left the
            // search covers nothing, finds nothing and reports truncation.
            const void* end = std::memchr(data + i, 0, size - i);
            if (!end)
                return truncated();
            size_t n = static_cast<const unsigned char*>(end) - (data + i);
            value.assign(bytes, i, n);
            i += n + 1;
            break;
        }
        }
        pairs.emplace_back(code, std::move(value));
        // Whatever follows the end marker is ignored. A file that ends cleanly after a pair
        // without the marker is still accepted here.
        if (code == 0 && pairs.back().second == "EOF")
            break;
    }
    if (pairs.empty()) {
        error = "the binary file holds no data";
        return false;
    }
    return true;
}

// Takes lines two at a time, code then value; a last code line without a value is dropped. Line
// ends may be LF or CR LF, and the last line may have none.
void ReadText(const std::string& bytes, PairList& pairs)
{
    size_t at = 0;
    auto next = [&](std::string& line) {
        if (at >= bytes.size())
            return false;
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            end = bytes.size();
        line.assign(bytes, at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // After a last line without a line end this passes the size, which the test at the top
        // takes as the end.
        at = end + 1;
        return true;
    };
    std::string code, value;
    while (next(code) && next(value)) {
        // atoi skips the spaces that pad short codes, as in "  0".
        int c = std::atoi(code.c_str());
        pairs.emplace_back(c, value);
        if (c == 0 && value == "EOF")
            break;
    }
}

// "ansi_1251" becomes "CP1251" and "dos850" becomes "CP850". Any other name, the empty one
// included, falls back to CP1252.
std::string IconvName(const std::string& codepage)
{
    std::string page = codepage;
    for (char& ch : page)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (page.rfind("ANSI_", 0) == 0)
        return "CP" + page.substr(5);
    if (page.rfind("DOS", 0) == 0)
        return "CP" + page.substr(3);
    return "CP1252";
}

// Converts with iconv; false when some input cannot be converted.
bool Convert(const char* to, const char* from, const std::string& in, std::string& out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // Four bytes for each input byte, the longest UTF-8 sequence, and a few to spare. After a
    // failed conversion this buffer is left in `out`, so callers may use it only on true.
    out.assign(in.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = &out[0];
    size_t dstLeft = out.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || srcLeft != 0)
        return false;
    out.resize(out.size() - dstLeft);
    return true;
}

// Expects a valid code point: callers replace surrogates first. U+00E9 takes the two-byte form, C3
// A9.
void AppendUtf8(std::string& s, char32_t c)
{
    if (c < 0x80) {
        s.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (c >> 6)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        s.push_back(static_cast<char>(0xE0 | (c >> 12)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xF0 | (c >> 18)));
        s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// "\U+XXXX" at i: its value, or -1.
long EscapeAt(const std::string& s, size_t i)
{
    // The length test comes first, so the comparison and the four digits stay inside the string.
    // Digits may be in either case.
    if (i + 7 > s.size() || s.compare(i, 3, "\\U+") != 0)
        return -1;
    long v = 0;
    for (size_t k = i + 3; k < i + 7; ++k) {
        char c = s[k];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

// Appends UTF-8, so it must run after any code page conversion, or its output would be converted a
// second time.
std::string DecodeEscapes(const std::string& s)
{
    if (s.find("\\U+") == std::string::npos)
        return s;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        long v = EscapeAt(s, i);
        // A line break would end the value's line in the text the library
        // reads, and what follows would be read as pairs of their own.
        if (v < 0 || v == 0 || v == '\n' || v == '\r') {
            // Only the backslash is copied; the rest of the escape follows one character at a time
            // and stays as written. Zero is kept escaped too, since WriteTextPairs prints C
            // strings and would cut the value there.
            out.push_back(s[i]);
            continue;
        }
        // Leaves i on the last digit; the loop's own step moves past it.
        i += 6;
        if (v >= 0xD800 && v < 0xDC00) {
            long low = EscapeAt(s, i + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                // Two surrogate halves make one character: D83D and DE00 give 10000 + (3D << 10) +
                // 200 = 1F600, all in hex.
                v = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
                i += 7;
            } else {
                // A high half without its partner cannot be written as UTF-8. The text after it is
                // not consumed and is decoded in its own turn.
                v = 0xFFFD;
            }
        } else if (v >= 0xDC00 && v < 0xE000) {
            v = 0xFFFD;
        }
        AppendUtf8(out, static_cast<char32_t>(v));
    }
    return out;
}

bool HasHighBytes(const std::string& s)
{
    // The cast matters where char is signed: there a high byte is negative and would never reach
    // 0x80.
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

}  // namespace

bool IsTextCode(int code) { return BinaryTypeOf(code) == Binary::Text; }

void ShortestRealText(double v, char (&buffer)[64], bool decimal)
{
    // 15 digits keep 0.1 as "0.1"; where they do not read back equal, as for the sum of 0.1 and
    // 0.2, 17 digits always do.
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    if (std::strtod(buffer, nullptr) != v)
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
    // Turns "5" into "5.0". The n in the set keeps "inf" and "nan" from getting the suffix.
    if (decimal && !std::strpbrk(buffer, ".eEn"))
        std::strcat(buffer, ".0");
}

// Changes only values of real codes that are not plain decimals: "0x10" is read as 16 and becomes
// "16.0", and text that starts with no number becomes "0.0". Blank values and plain decimals come
// back untouched, spaces included.
std::string PortableValue(int code, const std::string& value)
{
    if (BinaryTypeOf(code) != Binary::Real)
        return value;
    // A plain decimal, spaces around it allowed: what the C library reads
    // whole, written with digits, sign, point and exponent only.
    const size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos)
        return value;
    const std::string number = value.substr(first, value.find_last_not_of(' ') + 1 - first);
    char* end = nullptr;
    const double parsed = std::strtod(number.c_str(), &end);
    if (end == number.c_str() + number.size() && number.find_first_not_of("0123456789+-.eE") == std::string::npos)
        return value;
    char buffer[64];
    ShortestRealText(parsed, buffer, true);
    return buffer;
}

bool IsBinaryDxf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[kSentinelSize] = {};
    in.read(head, kSentinelSize);
    // A file that is too short or cannot be opened yields fewer bytes and so counts as not binary.
    return in.gcount() == static_cast<std::streamsize>(kSentinelSize) &&
           std::memcmp(head, kSentinel, kSentinelSize) == 0;
}

bool LoadRawFile(const std::string& path, RawFile& file, std::string& error)
{
    // Clears an earlier load, as both readers append to the list.
    file = RawFile();
    std::error_code ec;
    // Asked before opening, because a stream can open a folder on Linux and then simply read
    // nothing.
    if (std::filesystem::is_directory(path, ec)) {
        error = "it is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    file.binary = bytes.size() >= kSentinelSize && std::memcmp(bytes.data(), kSentinel, kSentinelSize) == 0;
    if (file.binary) {
        if (!ReadBinary(bytes, file.pairs, error))
            return false;
    } else {
        ReadText(bytes, file.pairs);
    }
    // Files without the variable are taken as R12 (AC1009). A missing code page stays empty, which
    // IconvName maps to CP1252.
    file.version = HeaderValue(file.pairs, "$ACADVER");
    if (file.version.empty())
        file.version = "AC1009";
    file.codepage = HeaderValue(file.pairs, "$DWGCODEPAGE");
    return true;
}

bool WriteTextPairs(const std::string& path, const PairList& pairs)
{
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f)
        return false;
    for (const auto& [code, value] : pairs)
        if (std::fprintf(f.get(), "%d\n%s\n", code, value.c_str()) < 0)
            return false;
    // Buffered output may fail only now, on a full disk for one, and the result of the closing
    // fclose is not looked at. A failed write leaves a partial file behind.
    return std::fflush(f.get()) == 0;
}

std::string DecodeText(const std::string& value, const RawFile& file)
{
    std::string s = value;
    if (file.usesCodePage() && HasHighBytes(s)) {
        std::string converted;
        // When the named page is unknown or does not fit the bytes, CP1252 is tried; if that fails
        // too, the bytes stay as they are.
        if (Convert("UTF-8", IconvName(file.codepage).c_str(), s, converted) ||
            Convert("UTF-8", "CP1252", s, converted))
            s = converted;
    }
    return DecodeEscapes(s);
}

// Uses the same conditions as DecodeText, and must change with it. It may say true for a value
// that decoding leaves alone, such as "\U+" without four hex digits.
bool NeedsDecoding(const RawFile& file)
{
    for (const auto& [code, value] : file.pairs)
        if (IsTextCode(code) && ((file.usesCodePage() && HasHighBytes(value)) || value.find("\\U+") != std::string::npos))
            return true;
    return false;
}

std::string TextEncoding::encode(const std::wstring& text) const
{
    std::string s;
    const std::string page = IconvName(codepage);
    for (wchar_t wc : text) {
        char32_t c = static_cast<char32_t>(wc);
        if (c == U'\n' || c == U'\r')
            continue;  // a line break would break the pair structure
        if (c < 32) {
            s.push_back(' ');
            continue;
        }
        if (c < 127) {
            s.push_back(static_cast<char>(c));
            continue;
        }
        if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            c = 0xFFFD;
        std::string utf8;
        AppendUtf8(utf8, c);
        // The local string hides the member of the same name, hence this->.
        if (this->utf8) {
            s += utf8;
            continue;
        }
        std::string bytes;
        // Converting one character at a time lets a single one that the page lacks become an
        // escape while its neighbours keep their bytes: U+4E2D under CP1252 is written "\U+4E2D".
        if (c < 0x10000 && Convert(page.c_str(), "UTF-8", utf8, bytes)) {
            s += bytes;
            continue;
        }
        char buffer[32];
        if (c >= 0x10000) {
            // Four digits cannot hold such a character, so it is split into the two halves that
            // DecodeEscapes joins again.
            unsigned v = static_cast<unsigned>(c) - 0x10000;
            std::snprintf(buffer, sizeof buffer, "\\U+%04X\\U+%04X", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
        } else {
            std::snprintf(buffer, sizeof buffer, "\\U+%04X", static_cast<unsigned>(c));
        }
        s += buffer;
    }
    return s;
}

}  // namespace dxf
}  // namespace cadhost
