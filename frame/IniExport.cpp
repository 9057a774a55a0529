// The configuration command's export: the settings record as INI text.
#include <string>
#include <vector>

#include "frame/AppContext.h"
#include "frame/AtomicFile.h"
#include "frame/SettingsData.h"
#include "frame/UnicodeText.h"
#include "win/filedialog.h"
#include "win/win32.h"

namespace {

// Collects the lines in writing order. Section and key names come from the message table by id, so
// an id used here must be the one the import looks up for the same field.
class CIniText {
public:
    explicit CIniText(const CAppContext& context) : m_Context(context) {}

    void Section(int id)
    {
        // A blank line separates the sections; the first one gets none before it.
        if (!m_Lines.empty())
            m_Lines.emplace_back();
        m_Lines.push_back(L"[" + m_Context.GetMessageText(id) + L"]");
    }
    void Value(int key, const std::wstring& value) { m_Lines.push_back(m_Context.GetMessageText(key) + L" = " + value); }
    void Flag(int key, bool on) { Value(key, on ? L"1" : L"0"); }
    // A radio pair is written only for the two modes it names.
    void Pair(int firstKey, int secondKey, int mode, int firstMode, int secondMode)
    {
        if (mode != firstMode && mode != secondMode)
            return;
        // For the tolerance pair, mode 10 writes 1 and 0, mode 1 writes 0 and 1. With any other
        // mode both keys are absent, and an import then leaves its field alone.
        Flag(firstKey, mode == firstMode);
        Flag(secondKey, mode == secondMode);
    }
    // Windows line ends, none after the last line.
    std::wstring Text() const
    {
        std::wstring text;
        for (size_t i = 0; i < m_Lines.size(); ++i) {
            if (i > 0)
                text += L"\r\n";
            text += m_Lines[i];
        }
        return text;
    }

private:
    // Held by reference, so the context must outlive this object.
    const CAppContext& m_Context;
    std::vector<std::wstring> m_Lines;
};

std::wstring BuildIniText(const CAppContext& context, const CSettingsData& s)
{
    CIniText ini(context);
    ini.Section(IDS_INI_TOLERANCE_SECTION);
    ini.Pair(IDS_INI_AUTOMATIC_TOL, IDS_INI_CUSTOM_TOL, s.m_tolerance_mode, 10, 1);
    ini.Value(IDS_INI_CUSTOM_TOL_VALUE, DoubleToText(s.m_custom_tol_value));

    ini.Section(IDS_INI_BOUNDARY_SECTION);
    ini.Flag(IDS_INI_OPTIMIZE_BOUNDARY, s.m_optimize_boundary > 0);
    ini.Pair(IDS_INI_SOLID_SHAPE, IDS_INI_POLYLINE, s.m_output_kind, 11, 2);
    ini.Value(IDS_INI_POLYLINE_WIDTH, DoubleToText(s.m_polyline_width));
    ini.Flag(IDS_INI_GENERATE_WIPEOUT, s.m_generate_wipeout > 0);
    ini.Flag(IDS_INI_COMBINE_WIPEOUT, s.m_combine_wipeout > 0);

    ini.Section(IDS_INI_SPLINE_SECTION);
    ini.Pair(IDS_INI_STANDARD_MODE, IDS_INI_ACCELERATED_MODE, s.m_spline_mode, 0, 1);

    ini.Section(IDS_INI_COLOR_SECTION);
    if (s.m_color_mode <= 2) {
        ini.Flag(IDS_INI_CURRENT_COLOR, s.m_color_mode == 0);
        ini.Flag(IDS_INI_RANDOM_COLOR, s.m_color_mode == 2);
        ini.Flag(IDS_INI_FAVORITE_COLOR, s.m_color_mode == 1);
    }
    ini.Value(IDS_INI_FAVORITE_COLOR_VALUE, std::to_wstring(s.m_favorite_color_value));

    ini.Section(IDS_INI_LAYER_SECTION);
    ini.Pair(IDS_INI_CURRENT_LAYER, IDS_INI_FAVORITE_LAYER, s.m_layer_mode, 0, 1);
    ini.Value(IDS_INI_FAVORITE_LAYER_NAME, s.GetFavoriteLayerName());
    return ini.Text();
}

// Pairs of description and pattern, each ended by a zero, the list by an empty text.
std::wstring FilterList(bool russian)
{
    const wchar_t* const texts[] = {
        russian ? L"Файлы конфигурации (*.ini)" : L"Config INI Files (*.ini)", L"*.ini",
        russian ? L"Все Файлы (*.*)" : L"All files (*.*)", L"*.*"};
    std::wstring list;
    for (const wchar_t* text : texts) {
        list += text;
        // Appending a C string stops at its terminator, so the zero is added by hand. The
        // terminator behind c_str() then supplies the empty text that ends the list.
        list += L'\0';
    }
    return list;
}

}  // namespace

void CAppContext::ExportSettingsToIni()
{
    if (!g_pSettings)
        return;
    const std::wstring text = BuildIniText(*this, *g_pSettings);

    const std::wstring filter = FilterList(m_ProductLocale == 1049);
    const std::wstring title = GetMessageText(IDS_EXPORT_TITLE);
    CFileDialog dialog(FALSE, L"ini", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str());
    dialog.m_ofn.lpstrTitle = title.c_str();
    if (dialog.DoModal(GetActiveWindow()) != IDOK)
        return;

    // UTF-8, as the import reads it, so that any layer name survives the round trip.
    const std::string bytes = ToUtf8(text);
    const boost::filesystem::path target(ToUtf8(dialog.m_szFileName));
    if (!ReplaceFileAtomically(target, [&bytes](std::ostream& stream) { stream.write(bytes.data(), bytes.size()); }))
        OutputDebugStringW((L"\nExport failed: " + std::wstring(dialog.m_szFileName)).c_str());
}
