// The configuration command's import: an INI file into the settings record.
#include <string>

#include <boost/filesystem/operations.hpp>
#include <boost/lexical_cast.hpp>

// Debian's header keeps the template bodies behind SI_IMPLEMENTATION; this is
// the only file that reads INI text, so they are instantiated here.
#define SI_CONVERT_ICU
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include "frame/AppContext.h"
#include "frame/SettingsData.h"
#include "frame/UnicodeText.h"
#include "win/win32.h"

namespace {

// A settings file is a few hundred bytes; anything far larger is no settings file.
const boost::uintmax_t kMaxIniBytes = 1 << 20;

// The record's fields as the import works on them; the flags as booleans.
struct CImportWork {
    // Starts from the current record, so a key that is missing or rejected leaves the user's
    // present value in place.
    explicit CImportWork(const CSettingsData& s)
        : tolerance(s.m_custom_tol_value), width(s.m_polyline_width), colorMode(s.m_color_mode),
          layerMode(s.m_layer_mode), color(s.m_favorite_color_value), layerName(s.GetFavoriteLayerName()),
          toleranceMode(s.m_tolerance_mode), outputKind(s.m_output_kind), splineMode(s.m_spline_mode),
          islandDetection(s.m_island_detection > 0), combineWipeout(s.m_combine_wipeout > 0),
          optimizeBoundary(s.m_optimize_boundary > 0), generateWipeout(s.m_generate_wipeout > 0)
    {
    }
    double tolerance, width;
    uint8_t colorMode, layerMode;
    uint32_t color;
    std::wstring layerName;
    int32_t toleranceMode, outputKind, splineMode;
    bool islandDetection, combineWipeout, optimizeBoundary, generateWipeout;
};

class CIniReader {
public:
    CIniReader(const CAppContext& context, const CSimpleIniW& ini)
        : m_Context(context), m_Ini(ini), m_Default(context.GetMessageText(IDS_INI_DEFAULT))
    {
    }

    // A radio key above 0 selects its mode; 0 or less leaves the mode.
    template <typename Mode>
    void Radio(int section, int key, int trace, Mode& mode, Mode selected)
    {
        int32_t number = 0;
        if (ReadNumber(section, key, trace, number) && number > 0)
            mode = selected;
    }
    void Flag(int section, int key, int trace, bool& flag)
    {
        int32_t number = 0;
        // Unlike a radio key, a flag can be switched off: 0 or a negative number clears it, and
        // only a missing or unreadable value keeps it.
        if (ReadNumber(section, key, trace, number))
            flag = number > 0;
    }
    // A value that does not convert, or that no valid record holds, keeps the field.
    template <typename Value, typename Valid>
    void Number(int section, int key, int trace, Value& field, Valid valid)
    {
        Value number{};
        if (ReadNumber(section, key, trace, number)) {
            // Conversion alone is not enough: lexical_cast accepts "nan" and "inf" as doubles, and
            // a field may only take what its check allows.
            if (valid(number))
                field = number;
            else
                Trace(trace, m_Text);
        }
    }
    void LayerName(int section, int key, int trace, std::wstring& name)
    {
        if (!Read(section, key))
            return;
        if (IsValidLayerName(m_Text))
            name = m_Text;
        else
            Trace(trace, m_Text);
    }

private:
    // False for a missing key and for the value "default": the field stays.
    bool Read(int section, int key)
    {
        const std::u16string sectionName = ToUtf16(m_Context.GetMessageText(section));
        const std::u16string keyName = ToUtf16(m_Context.GetMessageText(key));
        // GetValue may return this very pointer, so the fallback has to stay alive until the value
        // is copied into m_Text.
        const std::u16string fallback = ToUtf16(m_Default);
        const UChar* value = m_Ini.GetValue(sectionName.c_str(), keyName.c_str(), fallback.c_str());
        m_Text = value ? FromUtf16(std::u16string(value)) : m_Default;
        // A missing key yields the fallback, which equals m_Default, so one comparison, blind to
        // case, covers both the absent key and the explicit default.
        return !EqualsNoCase(m_Text, m_Default);
    }
    template <typename Value>
    bool ReadNumber(int section, int key, int trace, Value& number)
    {
        if (!Read(section, key))
            return false;
        try {
            // The whole text has to convert: "5x" or an empty value throws, is traced and leaves
            // the field as it was.
            number = boost::lexical_cast<Value>(m_Text);
            return true;
        } catch (const boost::bad_lexical_cast&) {
            Trace(trace, m_Text);
            return false;
        }
    }
    static void Trace(int number, const std::wstring& value)
    {
        OutputDebugStringW((L"\nValue" + std::to_wstring(number) + L" = <" + value + L">").c_str());
    }

    const CAppContext& m_Context;
    const CSimpleIniW& m_Ini;
    const std::wstring m_Default;
    std::wstring m_Text;
};

bool IsLoadableFile(const boost::filesystem::path& path)
{
    // With an error code the file system calls report failure instead of throwing, so a missing or
    // unreadable path simply counts as not loadable.
    boost::system::error_code error;
    if (!boost::filesystem::is_regular_file(path, error))
        return false;
    const boost::uintmax_t size = boost::filesystem::file_size(path, error);
    // The error is tested before the size is trusted. A file of exactly 1048576 bytes still
    // passes.
    return !error && size <= kMaxIniBytes;
}

}  // namespace

void CAppContext::ImportSettingsFromIni(const std::wstring& path)
{
    if (!g_pSettings)
        return;
    const std::string file = ToUtf8(path);
    if (!IsLoadableFile(file))
        return;
    CSimpleIniW ini(true, false, false);
    if (ini.LoadFile(file.c_str()) < 0)
        return;

    CImportWork w(*g_pSettings);
    CIniReader r(*this, ini);
    r.Radio(IDS_INI_TOLERANCE_SECTION, IDS_INI_AUTOMATIC_TOL, 1, w.toleranceMode, 10);
    r.Radio(IDS_INI_TOLERANCE_SECTION, IDS_INI_CUSTOM_TOL, 2, w.toleranceMode, 1);
    r.Number(IDS_INI_TOLERANCE_SECTION, IDS_INI_CUSTOM_TOL_VALUE, 3, w.tolerance, IsValidTolerance);
    r.Flag(IDS_INI_BOUNDARY_SECTION, IDS_INI_ISLAND_DETECTION, 4, w.islandDetection);
    r.Flag(IDS_INI_BOUNDARY_SECTION, IDS_INI_OPTIMIZE_BOUNDARY, 5, w.optimizeBoundary);
    r.Radio(IDS_INI_BOUNDARY_SECTION, IDS_INI_SOLID_SHAPE, 6, w.outputKind, 11);
    r.Radio(IDS_INI_BOUNDARY_SECTION, IDS_INI_POLYLINE, 7, w.outputKind, 2);
    r.Number(IDS_INI_BOUNDARY_SECTION, IDS_INI_POLYLINE_WIDTH, 9, w.width, IsValidPolylineWidth);
    r.Flag(IDS_INI_BOUNDARY_SECTION, IDS_INI_GENERATE_WIPEOUT, 10, w.generateWipeout);
    r.Flag(IDS_INI_BOUNDARY_SECTION, IDS_INI_COMBINE_WIPEOUT, 11, w.combineWipeout);
    r.Radio(IDS_INI_SPLINE_SECTION, IDS_INI_STANDARD_MODE, 12, w.splineMode, 0);
    r.Radio(IDS_INI_SPLINE_SECTION, IDS_INI_ACCELERATED_MODE, 13, w.splineMode, 1);
    r.Radio(IDS_INI_COLOR_SECTION, IDS_INI_CURRENT_COLOR, 14, w.colorMode, uint8_t(0));
    r.Radio(IDS_INI_COLOR_SECTION, IDS_INI_RANDOM_COLOR, 15, w.colorMode, uint8_t(2));
    r.Radio(IDS_INI_COLOR_SECTION, IDS_INI_FAVORITE_COLOR, 16, w.colorMode, uint8_t(1));
    r.Number(IDS_INI_COLOR_SECTION, IDS_INI_FAVORITE_COLOR_VALUE, 17, w.color, IsValidColorValue);
    r.Radio(IDS_INI_LAYER_SECTION, IDS_INI_CURRENT_LAYER, 18, w.layerMode, uint8_t(0));
    r.Radio(IDS_INI_LAYER_SECTION, IDS_INI_FAVORITE_LAYER, 19, w.layerMode, uint8_t(1));
    r.LayerName(IDS_INI_LAYER_SECTION, IDS_INI_FAVORITE_LAYER_NAME, 20, w.layerName);

    g_pSettings->SetAll(w.tolerance, w.width, w.colorMode, w.layerMode, w.color, w.layerName, w.toleranceMode,
                        w.islandDetection, w.combineWipeout, w.optimizeBoundary, w.outputKind, w.splineMode,
                        w.generateWipeout);
}
