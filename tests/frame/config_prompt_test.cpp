/*
 * Checks the questions the config command asks: first the mode, then a path prompt for an import
 * or the save dialog for an export. The parameterised test scripts the answers, calls
 * RunConfigCommand and tells from the effects which mode ran, by the spline mode for an import and
 * the output file for an export. StartRun comes before the command, because prompts and keywords
 * depend on the locale. Two single tests cover the path prompt.
 */
#include <string>
#include <vector>

#include "settings_fixture.h"

namespace {

// The expected outcome also decides which extra answer is queued.
enum class Ran { Nothing, Import, Export };

struct PromptCase {
    // GoogleTest takes this as part of the test name, so it must be unique and free of blanks.
    const char* name;
    LCID locale;
    std::wstring answer;  // the line typed at the mode prompt
    Ran ran;
};

class ConfigPromptTest : public SettingsContextTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(ConfigPromptTest, ModePromptRunsTheChosenMode)
{
    const PromptCase& c = GetParam();
    StartRun(c.locale);
    const boost::filesystem::path ini = Folder() / "in.ini";
    const boost::filesystem::path out = Folder() / "out.ini";
    // This one key moves m_spline_mode from 0 to 1, the mark by which an import is recognised.
    WriteBytes(ini, "[spline_processing]\nm_accelerated_mode = 1\n");

    cadhost::PushInput(c.answer);
    // An import asks for its path at a text prompt, an export in the file dialog, hence the two
    // forms of answer. Cases that run nothing queue nothing more, so a further question would find
    // no answer.
    if (c.ran == Ran::Import)
        cadhost::PushInput(ini.wstring());
    if (c.ran == Ran::Export)
        cadhost::PushInput(L"@file " + out.wstring());
    Context().RunConfigCommand();

    EXPECT_EQ(cadhost::PendingInput(), 0u) << "every scripted line was asked for";
    EXPECT_EQ(g_pSettings->m_spline_mode, c.ran == Ran::Import ? 1 : 0);
    EXPECT_EQ(boost::filesystem::exists(out), c.ran == Ran::Export);
    const std::wstring transcript = cadhost::TranscriptText();
    // The mode prompt must appear in every case, in the language of the run, but the path prompt
    // (13000) only for an import.
    EXPECT_NE(transcript.find(Context().GetMessageText(12200)), std::wstring::npos) << transcript;
    EXPECT_EQ(transcript.find(Context().GetMessageText(13000)) != std::wstring::npos, c.ran == Ran::Import)
        << transcript;
}

// The capitals in a keyword are its shortest valid form: "ex" and "im" work, "i" is too short.
// Under Russian a leading underscore selects the English keyword, as in "_EX". An empty line takes
// the default, import.
INSTANTIATE_TEST_SUITE_P(Answers, ConfigPromptTest,
                         ::testing::Values(PromptCase{"Enter", 1033, L"", Ran::Import},
                                           PromptCase{"ex", 1033, L"ex", Ran::Export},
                                           PromptCase{"EXport", 1033, L"EXport", Ran::Export},
                                           PromptCase{"lowerExport", 1033, L"export", Ran::Export},
                                           PromptCase{"im", 1033, L"im", Ran::Import},
                                           PromptCase{"globalUnderRussian", 1049, L"_EX", Ran::Export},
                                           PromptCase{"russianExport", 1049, L"эк", Ran::Export},
                                           PromptCase{"russianImport", 1049, L"ИМпорт", Ran::Import},
                                           PromptCase{"russianEnter", 1049, L"", Ran::Import},
                                           PromptCase{"Escape", 1033, L"ESC", Ran::Nothing},
                                           PromptCase{"otherText", 1033, L"settings", Ran::Nothing},
                                           PromptCase{"partOfAKeyword", 1033, L"i", Ran::Nothing}),
                         [](const ::testing::TestParamInfo<PromptCase>& info) { return info.param.name; });

TEST_F(SettingsContextTest, CancelledPathPromptImportsNothing)
{
    // The ESC is meant for the path prompt, after the mode was accepted.
    cadhost::PushInputLines({L"im", L"ESC"});
    Context().RunConfigCommand();
    ExpectSameFields(*g_pSettings, CSettingsData());
    EXPECT_EQ(cadhost::PendingInput(), 0u);
}

TEST_F(SettingsContextTest, PathWithBlanksIsTakenWhole)
{
    const boost::filesystem::path ini = Folder() / "my settings.ini";
    WriteBytes(ini, "[layer_settings]\nm_current_layer = 1\n");
    // The empty line picks the default import. If the path were cut at its blank, the file would
    // not be found and the layer mode would not become 0.
    cadhost::PushInputLines({L"", ini.wstring()});
    Context().RunConfigCommand();
    EXPECT_EQ(g_pSettings->m_layer_mode, 0);
}

}  // namespace
