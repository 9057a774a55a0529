// Writing and reading the settings file of the application context.
#include <fstream>
#include <string>

#include <boost/filesystem/operations.hpp>

#include <windows.h>
#include "frame/AppContext.h"
#include "frame/AtomicFile.h"
#include "frame/Boxes.h"
#include "frame/DebugTrace.h"
#include "frame/SettingsData.h"

namespace {

// A value that a damaged file holds never reaches the record: that field keeps its default.
void KeepValidFields(CSettingsData& read)
{
    // The constructor's values stand in for each field refused below, so one bad field does not
    // cost the user the others.
    const CSettingsData defaults;
    if (!IsValidTolerance(read.m_custom_tol_value))
        read.m_custom_tol_value = defaults.m_custom_tol_value;
    if (!IsValidPolylineWidth(read.m_polyline_width))
        read.m_polyline_width = defaults.m_polyline_width;
    if (!IsValidColorValue(read.m_favorite_color_value))
        read.m_favorite_color_value = defaults.m_favorite_color_value;
    if (!IsValidLayerName(read.m_favorite_layer_name))
        read.m_favorite_layer_name = defaults.m_favorite_layer_name;
    KeepKnownModes(read);
    // Reserved texts never travel on from a file.
    read.m_reserved1.clear();
    read.m_reserved2.clear();
}

// Path conversion to wide text can throw on bytes the locale cannot decode. The fallback widens
// byte by byte, 0xE9 becoming U+00E9, so the error box can still name the file.
std::wstring PathText(const boost::filesystem::path& path)
{
    try {
        return path.wstring();
    } catch (...) {
        std::wstring text;
        for (unsigned char c : path.string())
            text += static_cast<wchar_t>(c);
        return text;
    }
}

}  // namespace

void CAppContext::SaveSettings(const CSettingsData& record)
{
    CSettingsData copy(record);
    // Negated so that NaN is caught as well as small values: 0.00005 and NaN are both stored as
    // 0.0001. The caller's record stays as it was, since only the copy changes.
    if (!(copy.m_custom_tol_value > 0.0001))
        copy.m_custom_tol_value = 0.0001;
    copy.m_reserved1.clear();
    copy.m_reserved2.clear();
    // Every listed path gets the same record; a path that fails shows its box and the loop goes on
    // to the next.
    for (const boost::filesystem::path& path : m_SettingsPathList) {
        if (!ReplaceFileAtomically(path, [&copy](std::ostream& stream) { WriteSettingsArchive(stream, copy); }))
            ShowErrorBox(L"Error 105-01\nThe settings file cannot be written:\n" + PathText(path));
    }
}

void CAppContext::LoadSettings(CSettingsData* record)
{
    if (!record)
        return;
    // Later paths take precedence: the search starts at the end of the list and stops at the first
    // file accepted. If none is, `*record` keeps what the caller put there.
    for (auto it = m_SettingsPathList.rbegin(); it != m_SettingsPathList.rend(); ++it) {
        boost::system::error_code error;
        if (!boost::filesystem::is_regular_file(*it, error))
            continue;
        std::ifstream stream(it->string(), std::ios::binary);
        if (!stream)
            continue;
        // A new record for each candidate, so a file that fails halfway leaves nothing behind in
        // the next one or in `*record`.
        CSettingsData read;
        float format = g_SettingsFormatValue;
        try {
            ReadSettingsArchive(stream, read, format);
        } catch (...) {
            continue;
        }
        if (read.m_wrong_version == 1) {
            DebugTrace(L"\nWrong file Version");
            continue;
        }
        KeepValidFields(read);
        g_SettingsFormatValue = format;
        *record = read;
        return;
    }
}
