/*
 * Feeds small INI texts to the settings import and compares the global record field by field.
 * Import() sets the starting record, writes the text to a file, empties the debug log and runs the
 * import, in that order. A rejected value shows in two ways: the field keeps its old content and
 * the log gets a line with the raw text. The last test sends a record through export and import.
 */
#include <cmath>
#include <string>

#include "settings_fixture.h"

namespace {

class ConfigImportTest : public SettingsContextTest {
protected:
    boost::filesystem::path IniFile() const { return Folder() / "import.ini"; }
    // Imports UTF-8 text into the global record, which starts from `start`.
    void Import(const std::string& text, const CSettingsData& start = CSettingsData())
    {
        *g_pSettings = start;
        WriteBytes(IniFile(), text);
        // Emptied for each import, so that Trace() holds only what this file caused.
        cadhost::ClearDebugLog();
        Context().ImportSettingsFromIni(IniFile().wstring());
    }
    static std::wstring Trace() { return cadhost::DebugLogText(); }
};

TEST_F(ConfigImportTest, OnlyTheCustomToleranceKey)
{
    // The key selects the mode that m_tolerance_mode stores; the tolerance itself has its own key,
    // m_custom_tol_value, and stays as it was.
    Import("[tolerance_settings]\nm_custom_tol = 1\n");
    CSettingsData expected;
    expected.m_tolerance_mode = 1;
    ExpectSameFields(*g_pSettings, expected);
}

// A record that holds modes no valid record has gets their defaults, even
// when the file does not name them.
TEST_F(ConfigImportTest, UnknownModesFallBackToTheirDefaults)
{
    CSettingsData start;
    start.m_tolerance_mode = 0;
    start.m_output_kind = 5;
    start.m_spline_mode = -1;
    Import("[tolerance_settings]\nm_custom_tol_value = 0.5\n", start);
    CSettingsData expected;
    expected.m_custom_tol_value = 0.5;
    ExpectSameFields(*g_pSettings, expected);
}

TEST_F(ConfigImportTest, NamesAreComparedWithoutCase)
{
    // Section and key are both in capitals and the lines end in CR LF. The value 0.25 is exact in
    // binary, so plain equality is enough.
    Import("[TOLERANCE_SETTINGS]\r\nM_CUSTOM_TOL_VALUE = 0.25\r\n");
    EXPECT_EQ(g_pSettings->m_custom_tol_value, 0.25);
}

// "default" in any case and positive whole numbers give 1, zero and negative ones give 0. Text
// that is not a whole number, "1.0" and an empty value included, leaves 1 here and is traced.
TEST_F(ConfigImportTest, FlagValues)
{
    const struct {
        const char* value;
        int32_t optimize;
        bool traced;
    } cases[] = {
        {"default", 1, false}, {"DeFaUlT", 1, false}, {"0", 0, false}, {"-4", 0, false},
        {"7", 1, false}, {"yes", 1, true}, {"", 1, true}, {"1.0", 1, true},
    };
    for (const auto& c : cases) {
        Import(std::string("[boundary_settings]\nm_optimize_boundary = ") + c.value + "\n");
        EXPECT_EQ(g_pSettings->m_optimize_boundary, c.optimize) << c.value;
        // Compares in both directions: a missing trace fails, and so does a trace for an accepted
        // value.
        EXPECT_EQ(Trace().find(L"\nValue5 = <") != std::wstring::npos, c.traced) << c.value;
    }
    // A flag that starts off turns on from the file.
    CSettingsData off;
    off.m_generate_wipeout = 0;
    Import("[boundary_settings]\nm_generate_wipeout = 1\nm_island_detection = 2\n", off);
    EXPECT_EQ(g_pSettings->m_generate_wipeout, 1);
    // The file says 2 and the record holds 1, so a flag is reduced to 0 or 1 rather than stored as
    // read.
    EXPECT_EQ(g_pSettings->m_island_detection, 1);
}

TEST_F(ConfigImportTest, RadioKeysLaterKeyOfAGroupWins)
{
    // Keys of one group write the same mode field in file order. Both are 1 here, so the second
    // one decides and the mode ends as 1.
    Import("[tolerance_settings]\nm_automatic_tol = 1\nm_custom_tol = 1\n");
    EXPECT_EQ(g_pSettings->m_tolerance_mode, 1);

    Import("[color_settings]\nm_current_color = 1\nm_random_color = 1\nm_favorite_color = 1\n");
    EXPECT_EQ(g_pSettings->m_color_mode, 1);
    // A key set to 0 does not select its mode: the favorite colour comes last but is 0, so the
    // random colour before it stands and the mode is 2.
    Import("[color_settings]\nm_current_color = 1\nm_random_color = 1\nm_favorite_color = 0\n");
    EXPECT_EQ(g_pSettings->m_color_mode, 2);

    CSettingsData hatch;
    hatch.m_output_kind = 11;
    Import("[boundary_settings]\nm_genatate_solid_shape = 0\nm_genetate_polyline = 0\n", hatch);
    EXPECT_EQ(g_pSettings->m_output_kind, 11) << "two zeros keep the mode";

    // Two sections in one file each set their own mode, so reading the second does not undo the
    // first.
    Import("[spline_processing]\nm_accelerated_mode = 1\n[layer_settings]\nm_current_layer = 1\n");
    EXPECT_EQ(g_pSettings->m_spline_mode, 1);
    EXPECT_EQ(g_pSettings->m_layer_mode, 0);
}

// Covers two kinds of refusal: text that does not convert as a whole, such as "0.1x", and numbers
// outside the range. 16777216 is one above 0xFFFFFF, and 99999999999 does not fit 32 bits. NaN
// needs care, because each ordered comparison with it is false: a check that only asks for "below
// the minimum" would let it in.
TEST_F(ConfigImportTest, ValuesThatDoNotConvertOrAreOutsideKeepTheField)
{
    const struct {
        const char* section;
        const char* key;
        const char* value;
        const wchar_t* trace;
    } cases[] = {
        {"boundary_settings", "m_polyline_width", "abc", L"\nValue9 = <abc>"},
        {"boundary_settings", "m_polyline_width", "-0.5", L"\nValue9 = <-0.5>"},
        {"boundary_settings", "m_polyline_width", "inf", L"\nValue9 = <inf>"},
        {"boundary_settings", "m_polyline_width", "nan", L"\nValue9 = <nan>"},
        {"tolerance_settings", "m_custom_tol_value", "-1", L"\nValue3 = <-1>"},
        {"tolerance_settings", "m_custom_tol_value", "1e300", L"\nValue3 = <1e300>"},
        {"tolerance_settings", "m_custom_tol_value", "NaN", L"\nValue3 = <NaN>"},
        {"tolerance_settings", "m_custom_tol_value", "0.1x", L"\nValue3 = <0.1x>"},
        {"tolerance_settings", "m_automatic_tol", "on", L"\nValue1 = <on>"},
        {"color_settings", "m_favorite_color_value", "16777216", L"\nValue17 = <16777216>"},
        {"color_settings", "m_favorite_color_value", "-1", L"\nValue17 = <-1>"},
        {"color_settings", "m_favorite_color_value", "red", L"\nValue17 = <red>"},
        {"layer_settings", "m_favorite_layer_name", "", L"\nValue20 = <>"},
        {"layer_settings", "m_favorite_layer_name", "a:b", L"\nValue20 = <a:b>"},
        {"layer_settings", "m_current_layer", "99999999999", L"\nValue18 = <99999999999>"},
    };
    const CSettingsData start = ChangedRecord();
    for (const auto& c : cases) {
        // One key per file, with `start` as both the record before the import and the expected
        // result, so a change to an unrelated field is noticed too.
        Import(std::string("[") + c.section + "]\n" + c.key + " = " + c.value + "\n", start);
        ExpectSameFields(*g_pSettings, start);
        EXPECT_NE(Trace().find(c.trace), std::wstring::npos) << c.key << " = " << c.value;
    }
}

TEST_F(ConfigImportTest, AcceptedValuesAtTheLimits)
{
    // Both ends of the ranges are inclusive. "-0" is accepted as zero although "-1" is refused,
    // and a leading plus is allowed: +16777215 is 0xFFFFFF.
    Import("[tolerance_settings]\nm_custom_tol_value = 0\n[boundary_settings]\nm_polyline_width = 0\n"
           "[color_settings]\nm_favorite_color_value = -0\n");
    EXPECT_EQ(g_pSettings->m_custom_tol_value, 0.0) << "the save clamps it, the record keeps it";
    EXPECT_EQ(g_pSettings->m_polyline_width, 0.0);
    EXPECT_EQ(g_pSettings->m_favorite_color_value, 0u);
    Import("[tolerance_settings]\nm_custom_tol_value = 100000\n[color_settings]\nm_favorite_color_value = +16777215\n");
    EXPECT_EQ(g_pSettings->m_custom_tol_value, 100000.0);
    EXPECT_EQ(g_pSettings->m_favorite_color_value, 0xFFFFFFu);
}

TEST_F(ConfigImportTest, FilesThatAreNotLoadedChangeNothing)
{
    const CSettingsData start = ChangedRecord();
    *g_pSettings = start;
    // A missing file, a folder in place of a file and an empty path must all leave the record
    // alone.
    Context().ImportSettingsFromIni((Folder() / "missing.ini").wstring());
    Context().ImportSettingsFromIni(Folder().wstring());
    Context().ImportSettingsFromIni(L"");
    ExpectSameFields(*g_pSettings, start);

    // 2 << 20 is 2097152 bytes.
    Import(std::string(2 << 20, 'x'), start);  // far larger than any settings file
    ExpectSameFields(*g_pSettings, start);
    // Not UTF-8 (an 8-bit export): the name is refused, the rest is read.
    Import("[layer_settings]\nm_favorite_layer_name = Kont\xFCr\nm_current_layer = 1\n", start);
    // The byte 0xFC cannot occur in UTF-8, so the name keeps its starting value. The key after it
    // still takes effect, which shows that one bad value does not end the reading.
    EXPECT_EQ(g_pSettings->m_favorite_layer_name, start.m_favorite_layer_name);
    EXPECT_EQ(g_pSettings->m_layer_mode, 0);
}

TEST_F(ConfigImportTest, CyrillicFileWithSignature)
{
    // The three leading bytes are the UTF-8 signature. It stands directly before the first section
    // header, so it has to be skipped for that section to be recognised. The name is twelve bytes
    // for six letters.
    Import("\xEF\xBB\xBF[layer_settings]\r\nm_favorite_layer_name = \xD0\x9A\xD0\xBE\xD0\xBD\xD1\x82\xD1\x83\xD1\x80\r\n");
    EXPECT_EQ(g_pSettings->m_favorite_layer_name, L"Контур");
}

TEST_F(ConfigImportTest, ExportThenImportKeepsTheRecord)
{
    CSettingsData changed = ChangedRecord();
    // The file cannot carry this field, so it has to equal the value in a fresh record for the
    // final comparison to hold.
    changed.m_island_detection = 0;  // not exported
    *g_pSettings = changed;
    const boost::filesystem::path file = Folder() / "round.ini";
    // The export asks for its file, so the answer is queued before the call.
    cadhost::PushInput(L"@file " + file.wstring());
    Context().ExportSettingsToIni();

    *g_pSettings = CSettingsData();
    // The record was reset just before, so the changed values can only come back from the file.
    Context().ImportSettingsFromIni(file.wstring());
    ExpectSameFields(*g_pSettings, changed);
}

}  // namespace
