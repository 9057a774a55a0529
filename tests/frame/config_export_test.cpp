/*
 * Checks the INI text that ExportSettingsToIni writes from the global settings record, and how the
 * save dialog steers the export. A test changes g_pSettings, queues the dialog's answers with
 * cadhost::PushInput, runs the export and then looks at the target file's bytes or at the boxes
 * the host recorded. Answers have to be queued before the export call, because the dialog takes
 * them while that call runs. The text expected for an unchanged record sits in one constant,
 * shared by the tests for replacing a file and for adding the extension.
 */
#include <string>
#include <vector>

#include "settings_fixture.h"
#include "win/filedialog.h"

namespace {

// Whole file expected for a fresh record: CRLF line ends, a blank line between sections and no
// line end after the last value. The odd key spellings belong to the file format and the import
// tests use them too, so changing one here breaks the comparison.
const char* const kDefaultIni =
    "[tolerance_settings]\r\n"
    "m_automatic_tol = 1\r\n"
    "m_custom_tol = 0\r\n"
    "m_custom_tol_value = 0.001\r\n"
    "\r\n"
    "[boundary_settings]\r\n"
    "m_optimize_boundary = 1\r\n"
    "m_genatate_solid_shape = 0\r\n"
    "m_genetate_polyline = 1\r\n"
    "m_polyline_width = 0.1\r\n"
    "m_generate_wipeout = 0\r\n"
    "m_combine_wipeout = 1\r\n"
    "\r\n"
    "[spline_processing]\r\n"
    "m_standard_mode = 1\r\n"
    "m_accelerated_mode = 0\r\n"
    "\r\n"
    "[color_settings]\r\n"
    "m_current_color = 0\r\n"
    "m_random_color = 0\r\n"
    "m_favorite_color = 1\r\n"
    "m_favorite_color_value = 255\r\n"
    "\r\n"
    "[layer_settings]\r\n"
    "m_current_layer = 0\r\n"
    "m_favorite_layer = 1\r\n"
    "m_favorite_layer_name = Velmora";

class ConfigExportTest : public SettingsContextTest {
protected:
    boost::filesystem::path Target() const { return Folder() / "export.ini"; }
    // Exports through the save dialog, answered with the target file.
    std::string Export()
    {
        // The "@file " prefix makes the line an answer to the file dialog. The path prompt of an
        // import takes a bare path instead.
        cadhost::PushInput(L"@file " + Target().wstring());
        Context().ExportSettingsToIni();
        return ReadBytes(Target());
    }
    // Both strings are wrapped in CRLF so that only a whole line matches, even the first and the
    // last, which have no line end on one side. "m_custom_tol = 1" is therefore not found in
    // "m_custom_tol = 10".
    static bool HasLine(const std::string& text, const std::string& line)
    {
        return ("\r\n" + text + "\r\n").find("\r\n" + line + "\r\n") != std::string::npos;
    }
};

TEST_F(ConfigExportTest, DefaultRecordByteForByte)
{
    EXPECT_EQ(Export(), kDefaultIni);

    const std::vector<cadhost::ShownBox> boxes = cadhost::ShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, L"FileDialog");
    EXPECT_EQ(boxes[0].title, L"Exporting a config file");
    // The recorded text is the filter followed by " -> " and the chosen path.
    EXPECT_EQ(boxes[0].text, L"Config INI Files (*.ini)|*.ini|All files (*.*)|*.* -> " + Target().wstring());
    EXPECT_EQ(boxes[0].result, IDOK);
    // The style is a set of bits, so each flag is tested alone and other bits may be set as well.
    EXPECT_TRUE(boxes[0].style & OFN_HIDEREADONLY);
    EXPECT_TRUE(boxes[0].style & OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(boxes[0].style & OFN_EXPLORER);
}

TEST_F(ConfigExportTest, CyrillicLayerNameIsWrittenAsUtf8)
{
    g_pSettings->m_favorite_layer_name = L"Контур";
    const std::string text = Export();
    // Each of the six Cyrillic letters takes two bytes in UTF-8, which makes the twelve bytes
    // spelled out here.
    EXPECT_TRUE(HasLine(text, "m_favorite_layer_name = \xD0\x9A\xD0\xBE\xD0\xBD\xD1\x82\xD1\x83\xD1\x80")) << text;
}

TEST_F(ConfigExportTest, NumbersAndColourUseTheirFormats)
{
    // The tail of a long fraction is cut, not rounded: 0.00012345678 gives 0.000123456, where
    // rounding to the same length would end in 7. Large values get no exponent, and the colour
    // 0xFFFFFF is written in decimal as 16777215.
    g_pSettings->m_custom_tol_value = 0.00012345678;
    g_pSettings->m_polyline_width = 100000.0;
    g_pSettings->m_favorite_color_value = 0xFFFFFF;
    const std::string text = Export();
    EXPECT_TRUE(HasLine(text, "m_custom_tol_value = 0.000123456"));
    EXPECT_TRUE(HasLine(text, "m_polyline_width = 100000"));
    EXPECT_TRUE(HasLine(text, "m_favorite_color_value = 16777215"));
}

// One mode field stands behind each group of radio keys. A mode outside the group writes none of
// its keys, but the section header and the neighbouring value line stay. Output kind 11 still
// counts as a solid shape. Flags are reduced to 0 or 1: 5 and 3 give 1, -1 gives 0.
TEST_F(ConfigExportTest, ModesOutsideTheirPairsWriteNoPairLines)
{
    const struct {
        const char* name;
        void (*change)(CSettingsData&);
        // Bare key names here, but whole lines in the next list, because the two are searched in
        // different ways.
        std::vector<std::string> absent;
        std::vector<std::string> present;
    } cases[] = {
        {"tolerance mode 5", [](CSettingsData& s) { s.m_tolerance_mode = 5; },
         {"m_automatic_tol", "m_custom_tol"}, {"m_custom_tol_value = 0.001"}},
        {"custom tolerance", [](CSettingsData& s) { s.m_tolerance_mode = 1; },
         {}, {"m_automatic_tol = 0", "m_custom_tol = 1"}},
        {"output kind 7", [](CSettingsData& s) { s.m_output_kind = 7; },
         {"m_genatate_solid_shape", "m_genetate_polyline"}, {"m_polyline_width = 0.1"}},
        {"hatch", [](CSettingsData& s) { s.m_output_kind = 11; },
         {}, {"m_genatate_solid_shape = 1", "m_genetate_polyline = 0"}},
        {"spline mode 3", [](CSettingsData& s) { s.m_spline_mode = 3; },
         {"m_standard_mode", "m_accelerated_mode"}, {"[spline_processing]"}},
        {"colour mode 3", [](CSettingsData& s) { s.m_color_mode = 3; },
         {"m_current_color", "m_random_color", "m_favorite_color"}, {"m_favorite_color_value = 255"}},
        {"random colour", [](CSettingsData& s) { s.m_color_mode = 2; },
         {}, {"m_current_color = 0", "m_random_color = 1", "m_favorite_color = 0"}},
        {"layer mode 2", [](CSettingsData& s) { s.m_layer_mode = 2; },
         {"m_current_layer", "m_favorite_layer"}, {"m_favorite_layer_name = Velmora"}},
        {"flags above 1", [](CSettingsData& s) { s.m_optimize_boundary = 5; s.m_generate_wipeout = 3; s.m_combine_wipeout = -1; },
         {}, {"m_optimize_boundary = 1", "m_generate_wipeout = 1", "m_combine_wipeout = 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *g_pSettings = CSettingsData();
        // The record is reset before this call, so a case sees its own change and nothing from the
        // case before.
        c.change(*g_pSettings);
        const std::string text = Export();
        // The added " = " matters: without it "m_custom_tol" would match the "m_custom_tol_value"
        // line, which is still expected in the file.
        for (const std::string& key : c.absent)
            EXPECT_EQ(text.find(key + " = "), std::string::npos) << key;
        for (const std::string& line : c.present)
            EXPECT_TRUE(HasLine(text, line)) << line;
        // The import reads this key, but no export writes it.
        EXPECT_EQ(text.find("m_island_detection"), std::string::npos);
    }
}

TEST_F(ConfigExportTest, CancelledDialogWritesNothing)
{
    // Known content makes even a write that merely empties the file visible.
    WriteBytes(Target(), "kept");
    // The cancel word works in either case. A null entry queues nothing, and a dialog without an
    // answer has to count as cancelled too.
    for (const wchar_t* answer : std::vector<const wchar_t*>{L"@file CANCEL", L"@file cancel", nullptr}) {
        // Recorded boxes pile up, so the count of one below holds only when each pass starts from
        // an empty list.
        cadhost::ClearShownBoxes();
        if (answer)
            cadhost::PushInput(answer);
        Context().ExportSettingsToIni();
        EXPECT_EQ(ReadBytes(Target()), "kept");
        ASSERT_EQ(cadhost::ShownBoxes().size(), 1u);
        EXPECT_EQ(cadhost::ShownBoxes()[0].result, IDCANCEL);
        EXPECT_EQ(cadhost::PendingInput(), 0u);
    }
}

TEST_F(ConfigExportTest, ExistingFileIsReplacedAfterTheConfirmation)
{
    WriteBytes(Target(), "old");
    // Refused first, then confirmed by default for the same file.
    cadhost::PushInputLines({L"@file " + Target().wstring(), L"@box NO", L"@file " + Target().wstring()});
    Context().ExportSettingsToIni();
    EXPECT_EQ(ReadBytes(Target()), kDefaultIni);
    // The file is chosen twice, yet the dialog has one entry and it comes last, after both
    // confirmations. The first confirmation takes the queued NO; the second has no queued answer
    // and ends as IDYES.
    const std::vector<cadhost::ShownBox> boxes = cadhost::ShownBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].title, L"Confirm Save As");
    EXPECT_EQ(boxes[0].result, IDNO);
    EXPECT_EQ(boxes[1].result, IDYES);
    EXPECT_EQ(boxes[2].kind, L"FileDialog");
}

TEST_F(ConfigExportTest, NameWithoutExtensionGetsIni)
{
    // The answer has no extension, and the export has to arrive in plain.ini.
    cadhost::PushInput(L"@file " + (Folder() / "plain").wstring());
    Context().ExportSettingsToIni();
    EXPECT_EQ(ReadBytes(Folder() / "plain.ini"), kDefaultIni);
}

TEST_F(ConfigExportTest, UnwritableTargetIsSilent)
{
    // The parent folder does not exist. The export must neither create it nor throw, and no error
    // box may follow the dialog.
    cadhost::PushInput(L"@file " + (Folder() / "missing" / "x.ini").wstring());
    EXPECT_NO_THROW(Context().ExportSettingsToIni());
    EXPECT_FALSE(boost::filesystem::exists(Folder() / "missing"));
    EXPECT_EQ(cadhost::ShownBoxes().size(), 1u) << "only the dialog";
}

TEST_F(ConfigExportTest, RussianLocaleHasItsFilterAndTitle)
{
    // The language is chosen when the run starts, so this has to come before the export that shows
    // the dialog.
    StartRun(1049);
    cadhost::PushInput(L"@file CANCEL");
    Context().ExportSettingsToIni();
    ASSERT_EQ(cadhost::ShownBoxes().size(), 1u);
    EXPECT_EQ(cadhost::ShownBoxes()[0].title, L"Экспорт файла конфигурации");
    // A cancelled dialog records the filter alone, without the arrow and a path.
    EXPECT_EQ(cadhost::ShownBoxes()[0].text, L"Файлы конфигурации (*.ini)|*.ini|Все Файлы (*.*)|*.*");
}

}  // namespace
