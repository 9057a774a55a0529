// Reading the binary dialog template (DLGTEMPLATEEX layout, 16-bit characters).
#include <cstring>

#include "win/windowstate.h"

namespace {

// A bounds-checked cursor over borrowed bytes: the caller keeps them alive while it reads. The
// getters return false when the data runs out, so reads can be chained with || in layout order.
class CReader {
public:
    CReader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    bool Word(WORD& v) { return Raw(&v, sizeof v); }
    bool Dword(DWORD& v) { return Raw(&v, sizeof v); }
    bool Short(short& v) { return Raw(&v, sizeof v); }
    bool Byte(BYTE& v) { return Raw(&v, sizeof v); }
    bool Align4()
    {
        // Rounds up relative to the start of the template, so 5 becomes 8 and 8 stays. With 30
        // bytes, 29 becomes 32, past the end, and the call fails.
        m_at = (m_at + 3) & ~static_cast<size_t>(3);
        return m_at <= m_size;
    }
    bool Skip(size_t n)
    {
        // Needs m_at <= m_size, as after a successful read; otherwise the unsigned subtraction
        // wraps.
        if (n > m_size - m_at)
            return false;
        m_at += n;
        return true;
    }
    bool Text(std::wstring& out)
    {
        out.clear();
        for (WORD c; Word(c);) {
            if (c == 0)
                return true;
            out += static_cast<wchar_t>(c);
        }
        // The data ended before a terminator; out keeps the partial text.
        return false;
    }
    // A string or an ordinal (0xFFFF and a number); an ordinal is given as its number.
    bool TextOrOrdinal(std::wstring& text, WORD& ordinal)
    {
        ordinal = 0;
        WORD first;
        if (!Word(first))
            return false;
        if (first == 0xFFFF) {
            text.clear();
            return Word(ordinal);
        }
        // The word was already the first character, or the terminator of an empty string, so step
        // back and let Text read it again.
        m_at -= sizeof first;
        return Text(text);
    }

private:
    bool Raw(void* v, size_t n)
    {
        // Tests m_at first because Align4 can leave it beyond the end. On failure neither v nor
        // m_at changes.
        if (m_at > m_size || n > m_size - m_at)
            return false;
        std::memcpy(v, m_data + m_at, n);
        m_at += n;
        return true;
    }
    const unsigned char* m_data;
    size_t m_size;
    size_t m_at = 0;
};

std::wstring ControlClass(const std::wstring& name, WORD ordinal)
{
    switch (ordinal) {
    // TextOrOrdinal leaves 0 when it read a string, so the name counts only here. An ordinal not
    // listed becomes text, such as "#134" for 0x86.
    case 0: return name;
    case 0x80: return L"Button";
    case 0x81: return L"Edit";
    case 0x82: return L"Static";
    case 0x83: return L"ListBox";
    case 0x84: return L"ScrollBar";
    case 0x85: return L"ComboBox";
    default: return L"#" + std::to_wstring(ordinal);
    }
}

}  // namespace

namespace winimpl {

// Fills out as it reads, so after a false return it may be half written and must not be used.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate& out)
{
    if (!data)
        return false;
    CReader r(static_cast<const unsigned char*>(data), size);
    WORD version, signature, count, ordinal;
    DWORD help;
    std::wstring menu, className;
    if (!r.Word(version) || !r.Word(signature) || version != 1 || signature != 0xFFFF)
        return false;
    // The menu is read only to move past it; its ordinal is then overwritten by the class's.
    if (!r.Dword(help) || !r.Dword(out.exStyle) || !r.Dword(out.style) || !r.Word(count) || !r.Short(out.x) ||
        !r.Short(out.y) || !r.Short(out.cx) || !r.Short(out.cy) || !r.TextOrOrdinal(menu, ordinal) ||
        !r.TextOrOrdinal(className, ordinal) || !r.Text(out.caption))
        return false;
    out.className = ordinal ? std::wstring() : className;
    // The font fields are present only with this style; without it pointSize and fontFace keep
    // their earlier values.
    if (out.style & DS_SETFONT) {
        WORD weight;
        BYTE italic, charset;
        if (!r.Word(out.pointSize) || !r.Word(weight) || !r.Byte(italic) || !r.Byte(charset) || !r.Text(out.fontFace))
            return false;
    }
    out.items.clear();
    for (WORD i = 0; i < count; ++i) {
        DialogItem item;
        std::wstring name;
        WORD extra;
        if (!r.Align4() || !r.Dword(help) || !r.Dword(item.exStyle) || !r.Dword(item.style) || !r.Short(item.x) ||
            !r.Short(item.y) || !r.Short(item.cx) || !r.Short(item.cy) || !r.Dword(item.id) ||
            !r.TextOrOrdinal(name, ordinal))
            return false;
        item.className = ControlClass(name, ordinal);
        // An ordinal as item text leaves the text empty. The creation data is skipped by its byte
        // count.
        if (!r.TextOrOrdinal(item.text, ordinal) || !r.Word(extra) || !r.Skip(extra))
            return false;
        out.items.push_back(std::move(item));
    }
    return true;
}

}  // namespace winimpl
