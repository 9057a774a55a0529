#include "frame/HostVersion.h"

#include <cwchar>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "acedads.h"
#include "adscodes.h"
#include "adsdef.h"
#include "frame/Boxes.h"
#include "frame/ResultCodes.h"
#include "frame/UnicodeText.h"

const std::wstring g_HostTag[2] = {L"ARX", L"BRX"};
const std::wstring g_MinHostRelease[2] = {L"18-0", L"13-0"};

namespace {

// Empty pieces are kept, so there is one piece more than there are separators: "18-0" gives two,
// "a--b" three and an empty text one empty piece. Piece 0 can therefore be indexed without a
// check.
std::vector<std::wstring> SplitAt(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start));
        if (at == std::wstring::npos)
            return pieces;
        start = at + 1;
    }
}

// A decimal release number, a leading sign allowed; false for anything else,
// a negative value included, so that no conversion error leaves this file.
bool ReadRelease(const std::wstring& text, unsigned& value)
{
    try {
        // Read as int because lexical_cast to an unsigned type accepts a minus sign and wraps the
        // value, which would hide negative input.
        const int number = boost::lexical_cast<int>(text);
        if (number < 0)
            return false;
        value = static_cast<unsigned>(number);
        return true;
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
}

}  // namespace

bool HostVersion::IsAtLeast(const HostVersion& other) const
{
    if (m_Kind != other.m_Kind)
        return false;
    if (m_Kind == 0)
        return m_Major > other.m_Major || (m_Major == other.m_Major && m_Minor >= other.m_Minor);
    return m_Major >= other.m_Major;
}

HostVersion GetBuildHostVersion()
{
    HostVersion version(0, 0, 0);
    wchar_t text[64];
    std::swprintf(text, 64, L"%ls-%ls", g_HostTag[0].c_str(), g_MinHostRelease[0].c_str());
    std::deque<unsigned> parts;
    SplitHostVersionText(text, parts);
    // Three entries mean a full parse: an unknown tag leaves two numbers and a malformed number
    // leaves nothing.
    if (parts.size() < 3) {
        ShowErrorBox(L"Error 510-13");
        return version;
    }
    version.m_Kind = parts[0];
    version.m_Major = parts[1];
    version.m_Minor = parts[2];
    return version;
}

int SplitHostVersionText(const std::wstring& text, std::deque<unsigned>& parts)
{
    parts.clear();
    if (text.empty()) {
        ShowErrorBox(L"Error 510-01");
        return RESULT_OK;
    }
    const std::vector<std::wstring> pieces = SplitAt(text, L'-');
    if (pieces.size() < 3)
        return RESULT_OK;
    // The tag's index in g_HostTag becomes the kind, so the table's order must match the kinds
    // tested elsewhere.
    if (EqualsNoCase(pieces[0], g_HostTag[0]))
        parts.push_back(0);
    if (EqualsNoCase(pieces[0], g_HostTag[1]))
        parts.push_back(1);
    if (parts.empty())
        ShowErrorBox(L"Error 510-02");
    unsigned major = 0, minor = 0;
    if (!ReadRelease(pieces[1], major) || !ReadRelease(pieces[2], minor)) {
        parts.clear();
        return RESULT_OK;
    }
    parts.push_back(major);
    parts.push_back(minor);
    return RESULT_OK;
}

int ReadHostVersion(HostVersion& version)
{
    resbuf value{};
    // The caller's kind picks the variable; any kind but 1 reads ACADVER.
    if (acedGetVar(version.m_Kind == 1 ? L"_VERNUM" : L"ACADVER", &value) != RTNORM) {
        ShowErrorBox(L"Error 510-03");
        return RESULT_OK;
    }
    std::wstring text;
    if (value.restype == RTSTR && value.resval.rstring) {
        text = value.resval.rstring;
        // The string result of acedGetVar belongs to the caller, so it is copied first and then
        // freed.
        acutDelString(value.resval.rstring);
    }
    if (text.empty())
        return RESULT_OK;
    const std::vector<std::wstring> pieces = SplitAt(text, L'.');
    if (pieces.size() < 2)
        return RESULT_OK;
    unsigned major = 0, minor = 0;
    // A text that is no version is treated as a failed read: the record keeps its release.
    if (!ReadRelease(pieces[0], major) || pieces[1].empty() || !ReadRelease(pieces[1].substr(0, 1), minor)) {
        ShowErrorBox(L"Error 510-03");
        return RESULT_OK;
    }
    version.m_Major = major;
    version.m_Minor = minor;
    return RESULT_OK;
}

std::wstring GetHostName(const HostVersion& version)
{
    switch (version.m_Kind) {
    case 0: return L"AutoCAD";
    case 1: return L"BricsCAD";
    default: return std::wstring();
    }
}
