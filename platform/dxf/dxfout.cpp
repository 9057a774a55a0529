// The writer's output: pairs written so that numbers read back bit for bit,
// text in the file's encoding, and write errors noticed.
#include "dxf/dxfwriter.h"

#include "base/text.h"

#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace cadhost {
namespace dxf {

// Appends one binary record to m_print, which must not be null: the kind letter, the group code
// and the value's own bytes. The kind keeps an integer and a real under the same code apart, and
// fixes the record's length. The bytes are in the machine's own order, so they are for comparing,
// not for storing in a drawing.
template <class Number>
void Out::printNumber(char kind, int gc, Number value) const
{
    char bytes[1 + sizeof gc + sizeof value];
    bytes[0] = kind;
    std::memcpy(bytes + 1, &gc, sizeof gc);
    std::memcpy(bytes + 1 + sizeof gc, &value, sizeof value);
    m_print->append(bytes, sizeof bytes);
}

// Text pairs end here, and numbers too when they go to the file. With m_print set, nothing reaches
// the file.
void Out::line(int gc, const char* text) const
{
    if (m_print) {
        const size_t size = std::strlen(text);
        // The length goes first, so that where a text ends is known without a separator.
        printNumber('s', gc, size);
        m_print->append(text, size);
        return;
    }
    // The first failed write is remembered, and later pairs are not attempted.
    if (m_failed)
        return;
    if (std::fprintf(m_file, "%d\n%s\n", gc, text) < 0)
        m_failed = true;
}

void Out::dxfReal(int gc, double value) const
{
    char buffer[64];
    // CheckFile refuses a real that is not finite. Replacing it before the branch keeps print and
    // file in agreement.
    if (!std::isfinite(value))
        value = 0.0;
    // Equal doubles, bit for bit, are what equal texts below stand for.
    if (m_print)
        return printNumber('r', gc, value);
    ShortestRealText(value, buffer, true);
    line(gc, buffer);
}

void Out::dxfInt(int gc, int value) const
{
    if (m_print)
        return printNumber('i', gc, value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    line(gc, buffer);
}

// The step through unsigned stops sign extension: -1 is written as FFFFFFFF, not as sixteen Fs.
void Out::dxfHex(int gc, int value) const { handle64(gc, static_cast<Adesk::UInt64>(static_cast<unsigned>(value))); }

void Out::handle64(int gc, Adesk::UInt64 h) const
{
    if (m_print)
        return printNumber('h', gc, h);
    line(gc, HexText(h).c_str());
}

// Capitals, no prefix and no leading zeros: 255 gives "FF" and 0 gives "0".
std::string HexText(Adesk::UInt64 h)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%" PRIX64, static_cast<uint64_t>(h));
    return buffer;
}

// Null becomes an empty value line, since a code without its value would shift the pairs after it.
void Out::dxfString(int gc, const char* value) const { line(gc, value ? value : ""); }

void Out::dxfString(int gc, const std::string& value) const { line(gc, value.c_str()); }

// Text in the file's encoding: UTF-8, or its code page with \U+XXXX for
// the rest; line breaks would break the pair structure and are dropped.
void Out::wide(int gc, const std::wstring& value) const { line(gc, m_encoding.encode(value).c_str()); }

// Counts how many characters from the start of value fit one line once encoded, up to most. An
// escape takes 7 bytes, so with room for 10 a second one would make 14 and the answer would be 1.
size_t Out::wideFit(const std::wstring& value, size_t most) const
{
    const size_t room = DL_DXF_MAXLINE - 3;
    size_t n = 0, bytes = 0;
    for (; n < value.size() && n < most; ++n) {
        bytes += m_encoding.encode(value.substr(n, 1)).size();
        // The first character is accepted whatever its size, so a caller that cuts a text into
        // pieces moves forward.
        if (bytes > room && n > 0)
            break;
    }
    return n;
}

void Out::point(int gc, const AcGePoint3d& p) const
{
    dxfReal(gc, p.x);
    dxfReal(gc + 10, p.y);
    dxfReal(gc + 20, p.z);
}

void Out::point2(int gc, double x, double y) const
{
    dxfReal(gc, x);
    dxfReal(gc + 10, y);
}

// Written as given; Pairs::normal scales to unit length when reading.
void Out::normal(const AcGeVector3d& n) const
{
    dxfReal(210, n.x);
    dxfReal(220, n.y);
    dxfReal(230, n.z);
}

// 0 stands for an object without an entry, so check for it before writing a reference.
Adesk::UInt64 WriteContext::handleOf(AcDbObjectId id) const
{
    auto it = handles.find(id);
    return it == handles.end() ? 0 : it->second;
}

Adesk::UInt64 WriteContext::firstSubHandle(AcDbObjectId id) const
{
    auto it = subHandles.find(id);
    return it == subHandles.end() ? 0 : it->second;
}

// The pointer leads into the context's own map and is not the caller's to free; null means nothing
// is held for the object.
const ReadAttributes* WriteContext::readAttributesOf(AcDbObjectId id) const
{
    auto it = readAttributes.find(id);
    return it == readAttributes.end() ? nullptr : &it->second;
}

// Kept text is UTF-8 and must be converted to the file's encoding; other values are written as
// text without passing through a number.
void WriteKeptPair(const Out& out, int code, const std::string& value)
{
    if (IsTextCode(code))
        out.wide(code, FromUtf8(value));
    else
        out.dxfString(code, PortableValue(code, value));
}

void WriteKeptPairs(const Out& out, const PairList& pairs)
{
    for (const auto& [code, value] : pairs)
        WriteKeptPair(out, code, value);
}

void WriteExtensionData(const Out& out, const WriteContext& context, const AcDbEntity* entity)
{
    if (const ReadAttributes* read = context.readAttributesOf(entity->objectId()))
        WriteKeptPairs(out, read->xdata);
}

int ReadPolylineFlags(const WriteContext& context, const AcDbEntity* entity)
{
    const ReadAttributes* read = context.readAttributesOf(entity->objectId());
    return read ? read->polylineFlags : 0;
}

void WriteReadThickness(const Out& out, const WriteContext& context, const AcDbEntity* entity)
{
    // An empty thickness means there is none to write, so no 39 pair appears.
    if (const ReadAttributes* read = context.readAttributesOf(entity->objectId()); read && !read->thickness.empty())
        WriteKeptPair(out, 39, read->thickness);
}

}  // namespace dxf
}  // namespace cadhost
