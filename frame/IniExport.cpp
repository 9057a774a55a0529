// The configuration command's export: the settings record as INI text.
#include <string>
#include <vector>

#include <windows.h>
#include <commdlg.h>
#include "frame/AppContext.h"
#include "frame/AtomicFile.h"
#include "frame/SettingsData.h"
#include "frame/UnicodeText.h"

namespace {

class CIniText {
public:
    explicit CIniText(const CAppContext& context) : m_Context(context) {}

    void Section(int id)
    {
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
    const CAppContext& m_Context;
    std::vector<std::wstring> m_Lines;
};

std::wstring BuildIniText(const CAppContext& context, const CSettingsData& s)
{
    CIniText ini(context);
    ini.Section(15100);
    ini.Pair(15101, 15102, s.m_tolerance_mode, 10, 1);
    ini.Value(15103, DoubleToText(s.m_custom_tol_value));

    ini.Section(15200);
    ini.Flag(15202, s.m_optimize_boundary > 0);
    ini.Pair(15203, 15204, s.m_output_kind, 11, 2);
    ini.Value(15206, DoubleToText(s.m_polyline_width));
    ini.Flag(15220, s.m_generate_wipeout > 0);
    ini.Flag(15221, s.m_combine_wipeout > 0);

    ini.Section(15300);
    ini.Pair(15301, 15302, s.m_spline_mode, 0, 1);

    ini.Section(15400);
    if (s.m_color_mode <= 2) {
        ini.Flag(15401, s.m_color_mode == 0);
        ini.Flag(15402, s.m_color_mode == 2);
        ini.Flag(15403, s.m_color_mode == 1);
    }
    ini.Value(15404, std::to_wstring(s.m_favorite_color_value));

    ini.Section(15500);
    ini.Pair(15501, 15502, s.m_layer_mode, 0, 1);
    ini.Value(15503, s.GetFavoriteLayerName());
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
    const std::wstring title = GetMessageText(12000);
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
