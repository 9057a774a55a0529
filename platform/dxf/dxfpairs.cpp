#include "dxf/dxfpairs.h"

#include "base/text.h"
#include "dxf/dxfrawfile.h"

#include <dxflib/dl_dxf.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace cadhost {
namespace dxf {

namespace {

enum class ValueType { Text, Real, Integer };

// Codes outside the listed ranges count as text, so their values go unchecked: 10 must hold a real
// and 70 an integer, but 100 may hold anything.
ValueType TypeOf(int code)
{
    if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
        (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
        return ValueType::Real;
    if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) || (code >= 270 && code <= 289) ||
        (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 420 && code <= 429) ||
        (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071))
        return ValueType::Integer;
    return ValueType::Text;
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

bool ParseReal(const std::string& text, double& value)
{
    std::string t = Trim(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(t.c_str(), &end);
    // Underflow (a subnormal such as 1e-308) also sets ERANGE; only overflow is not finite.
    return end && *end == '\0' && std::isfinite(value);
}

bool ParseInt(const std::string& text, long long& value)
{
    std::string t = Trim(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(t.c_str(), &end, 10);
    // On overflow strtoll returns the nearest limit with the text fully used; only errno tells
    // that from a real value.
    return end && *end == '\0' && errno != ERANGE;
}

// Lines as the library reads them, CR LF or LF; one longer than the library
// holds (DL_DXF_MAXLINE bytes) is still read whole, and flagged. Of a line
// too long to fit even if each escape decoded to one byte only its start is kept.
class LineReader {
public:
    explicit LineReader(FILE* f) : m_file(f) {}
    // 1: a line, 0: end of file, -2: a NUL byte.
    int next(std::string& line)
    {
        line.clear();
        m_tooLong = m_cut = false;
        int c;
        bool any = false;
        while ((c = std::fgetc(m_file)) != EOF) {
            any = true;
            if (c == '\n')
                break;
            if (c == '\0')
                return -2;
            if (line.size() < kKept)
                line.push_back(static_cast<char>(c));
            else
                m_cut = true;
        }
        if (!any)
            return 0;
        m_tooLong = m_cut || line.size() >= DL_DXF_MAXLINE - 2;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ++m_number;
        return 1;
    }
    long number() const { return m_number; }
    // Whether the last line is one the library could not hold as it stands.
    bool tooLong() const { return m_tooLong; }
    // Whether only the start of the last line was kept.
    bool cut() const { return m_cut; }

private:
    static constexpr size_t kKept = 8 * DL_DXF_MAXLINE;  // an escape is 7 bytes
    FILE* m_file;
    long m_number = 0;
    bool m_tooLong = false, m_cut = false;
};

constexpr size_t kMostText = DL_DXF_MAXLINE - 3;

// Whether a text value fits a line however it decodes: no byte grows to more than three.
bool FitsAnyDecoding(const std::string& value) { return value.size() * 3 <= kMostText; }

// Whether a text value fits a line as the library gets it (decoded, where it
// reads a decoded copy) and, if the drawing keeps it, as the drawing holds it
// in UTF-8 (the bytes that are not UTF-8 as U+FFFD): that is what a save
// writes back, as it stands or as escapes that decode to it, and a saved
// drawing must read again.
bool TextFits(const std::string& value, const RawFile* decodedFrom, bool kept)
{
    if (FitsAnyDecoding(value))
        return true;
    const std::string text = decodedFrom ? DecodeText(value, *decodedFrom) : value;
    return (kept ? ToUtf8(FromUtf8(text)) : text).size() <= kMostText;
}

// Counts by which the library sizes its buffers before it has seen the data:
// a count beyond the record's own pairs would have it allocate, and walk,
// memory for data that is not there.
bool IsBufferCount(const std::string& kind, long long code)
{
    if (kind == "LWPOLYLINE")
        return code == 90;
    if (kind == "SPLINE")
        return code == 72 || code == 73 || code == 74;
    if (kind == "LEADER")
        return code == 76;
    return false;
}

}  // namespace

double ToReal(const std::string& value)
{
    double v = 0.0;
    return ParseReal(value, v) ? v : 0.0;
}

int ToInt(const std::string& value)
{
    long long v = 0;
    if (!ParseInt(value, v))
        return 0;
    // Values beyond 32 bits become 0 rather than wrapping round in the cast: 4294967297 would
    // otherwise read as 1.
    if (v > 2147483647LL || v < -2147483647LL)
        return 0;
    return static_cast<int>(v);
}

const std::string& Pairs::kind() const
{
    // Static, so that the reference returned for an empty record stays valid after the call.
    static const std::string none;
    return items.empty() ? none : items.front().second;
}

// The pointer refers into items and lasts only until items is changed. A start index past the end
// finds nothing.
const std::string* Pairs::find(int code, size_t from) const
{
    for (size_t i = from; i < items.size(); ++i)
        if (items[i].first == code)
            return &items[i].second;
    return nullptr;
}

double Pairs::real(int code, double fallback, size_t from) const
{
    const std::string* v = find(code, from);
    return v ? ToReal(*v) : fallback;
}

int Pairs::integer(int code, int fallback, size_t from) const
{
    const std::string* v = find(code, from);
    return v ? ToInt(*v) : fallback;
}

std::string Pairs::text(int code, const std::string& fallback) const
{
    const std::string* v = find(code);
    return v ? *v : fallback;
}

AcGePoint3d Pairs::point(int code, size_t from) const
{
    // Each coordinate is searched for on its own from the same index, so code 11 reads 11, 21 and
    // 31 even when other pairs lie between them.
    return AcGePoint3d(real(code, 0.0, from), real(code + 10, 0.0, from), real(code + 20, 0.0, from));
}

double Pairs::elevated(int zCode, double z) const { return find(zCode) ? z : real(38, 0.0); }

AcGePoint3d Pairs::elevatedPoint(int code) const
{
    return AcGePoint3d(real(code, 0.0), real(code + 10, 0.0), elevated(code + 20, real(code + 20, 0.0)));
}

AcGeVector3d Pairs::normal() const
{
    AcGeVector3d n(real(210, 0.0), real(220, 0.0), real(230, 1.0));
    double len = n.length();
    // Written as a negated comparison so that a NaN length also falls back to +Z.
    if (!(len > 1e-12) || !std::isfinite(len))
        return AcGeVector3d::kZAxis;
    return AcGeVector3d(n.x / len, n.y / len, n.z / len);
}

size_t Pairs::after(const char* subclass) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].first == 100 && items[i].second == subclass)
            return i + 1;
    return 0;
}

// A UTF-8 byte-order mark before the first group code is no part of it.
void DropByteOrderMark(std::string& firstLine)
{
    if (firstLine.rfind("\xEF\xBB\xBF", 0) == 0)
        firstLine.erase(0, 3);
}

// Why a value line could not be read, by the reader's answer.
std::string ValueLineError(int r, long lineNumber)
{
    return "line " + std::to_string(lineNumber) +
           (r == -2 ? " holds a NUL byte, which no text DXF value has" : " is too long for a DXF file");
}

bool CheckFile(const std::string& path, KindCounts& kinds, std::string& error, const RawFile* decodedFrom,
               bool* unmeasured)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "it is a folder, not a file";
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    LineReader reader(file.get());
    std::string codeLine, value, section;
    bool sawSection = false, sawEof = false, inSection = false;
    std::string record;
    long long recordPairs = 0, declared = 0;
    long declaredLine = 0;
    auto countsFit = [&]() {
        if (declared <= recordPairs)
            return true;
        error = "line " + std::to_string(declaredLine) + ": the " + record + " declares " + std::to_string(declared) +
                " items but holds " + std::to_string(recordPairs) + " values";
        return false;
    };
    for (;;) {
        int r = reader.next(codeLine);
        if (r == 0 || (r > 0 && sawEof && !reader.tooLong()))
            break;  // anything after EOF (a blank line, a Ctrl-Z) is ignored, as the library does
        if (r == -2 || (reader.tooLong() && reader.number() == 1 && codeLine.rfind("AutoCAD Binary DXF", 0) == 0)) {
            error = "not a text DXF file (binary data)";
            return false;
        }
        if (reader.tooLong()) {
            error = "line " + std::to_string(reader.number()) + " is too long for a DXF file";
            return false;
        }
        if (reader.number() == 1)
            DropByteOrderMark(codeLine);
        long long code = 0;
        if (!ParseInt(codeLine, code) || code < 0 || code > 1071) {
            error = reader.number() == 1 ? std::string("not a DXF file")
                                         : "line " + std::to_string(reader.number()) + ": \"" + codeLine.substr(0, 40) +
                                               "\" is not a group code";
            return false;
        }
        r = reader.next(value);
        if (r == 0) {
            error = "the file is truncated (a group code without its value at the end)";
            return false;
        }
        if (r < 0) {
            error = ValueLineError(r, reader.number() + 1);
            return false;
        }
        // The library reads a decoded copy where there is one: a text is as long as its decoding.
        const bool text = IsTextCode(static_cast<int>(code));
        // Whether the rest of the file is as the library wants it can depend on
        // how this text decodes: that is for a look once the pairs are loaded.
        if (unmeasured && text && !reader.cut() && !FitsAnyDecoding(value)) {
            *unmeasured = true;
            return true;
        }
        if ((reader.tooLong() && !(text && decodedFrom && !reader.cut())) ||
            (text && !TextFits(value, decodedFrom, code != 999))) {
            error = ValueLineError(-1, reader.number());
            return false;
        }
        const ValueType type = TypeOf(static_cast<int>(code));
        if (type == ValueType::Real) {
            double d;
            if (!ParseReal(value, d)) {
                error = "line " + std::to_string(reader.number()) + ": \"" + value.substr(0, 40) +
                        "\" is not a finite number";
                return false;
            }
        } else if (type == ValueType::Integer) {
            long long i;
            if (!ParseInt(value, i)) {
                error = "line " + std::to_string(reader.number()) + ": \"" + value.substr(0, 40) +
                        "\" is not an integer";
                return false;
            }
        }
        if (code == 999)
            continue;
        if (code == 0) {
            if (!countsFit())
                return false;
            record = Trim(value);
            recordPairs = declared = 0;
        } else {
            ++recordPairs;
            if (IsBufferCount(record, code)) {
                long long n = 0;
                ParseInt(value, n);
                if (n > declared) {
                    declared = n;
                    declaredLine = reader.number();
                }
            }
        }
        if (!sawSection && code != 0) {
            error = "not a DXF file";
            return false;
        }
        if (code == 0) {
            std::string name = Trim(value);
            if (sawEof) {
                break;  // anything after EOF is ignored, as the library does
            } else if (name == "SECTION") {
                if (inSection) {
                    error = "line " + std::to_string(reader.number()) + ": a section starts inside another";
                    return false;
                }
                sawSection = inSection = true;
                section.clear();
            } else if (name == "ENDSEC") {
                inSection = false;
            } else if (name == "EOF") {
                sawEof = true;
            } else if (!sawSection) {
                error = "not a DXF file";
                return false;
            } else if (section == "ENTITIES" || section == "BLOCKS") {
                if (name != "BLOCK" && name != "ENDBLK" && name != "VERTEX" && name != "SEQEND")
                    ++kinds[name];
            }
        } else if (code == 2 && inSection && section.empty()) {
            section = Trim(value);
        }
    }
    if (!sawSection) {
        error = "not a DXF file";
        return false;
    }
    if (!sawEof) {
        error = "the file is truncated (no end-of-file marker)";
        return false;
    }
    if (inSection) {
        error = "the file is damaged (a section is not closed)";
        return false;
    }
    return true;
}

}  // namespace dxf
}  // namespace cadhost
