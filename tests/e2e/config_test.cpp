// The configuration command as a user types it, across host starts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "host_runner.h"

namespace {

// Binary mode keeps line ends as they are on disk, since the tests compare whole files byte for
// byte. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Changes the first occurrence only. If `from` is absent the assertion fails the test and leaves
// Replace, but not the calling test, which goes on with the text unchanged.
void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST(ConfigCommand, ExportChangeImportAndTheNextStartSeesIt)
{
    // All three host runs share this folder as APPDATA, and that is how a setting imported by one
    // run reaches the next.
    const auto folder = FreshFolder("config");
    const auto first = folder / "first.ini";
    const auto second = folder / "second.ini";

    // Each --run feeds one line of input: the command, the mode keyword, then the answer to the
    // file dialog.
    HostRun exported = RunHost({"--run", "VLMR_CONFIG", "--run", "ex", "--run", "@file " + first.string()}, folder);
    ASSERT_EQ(exported.exitCode, 0) << exported.output;
    EXPECT_NE(exported.output.find("Select config mode [IMport/EXport] <IMport>: "), std::string::npos)
        << exported.output;
    EXPECT_NE(exported.output.find("[FileDialog] Exporting a config file: "), std::string::npos) << exported.output;
    std::string text = ReadFile(first);
    ASSERT_NE(text.find("m_favorite_layer_name = Velmora"), std::string::npos) << text;
    // The layer name is the last setting, so the file has to end in the "ra" of Velmora. The
    // assertion above also guarantees that the text is long enough for substr.
    EXPECT_EQ(text.substr(text.size() - 2), "ra") << "no line end after the last line";

    Replace(text, "m_automatic_tol = 1", "m_automatic_tol = 0");
    Replace(text, "m_custom_tol = 0", "m_custom_tol = 1");
    Replace(text, "m_custom_tol_value = 0.001", "m_custom_tol_value = 0.5");
    Replace(text, "m_polyline_width = 0.1", "m_polyline_width = 2.25");
    Replace(text, "m_favorite_color_value = 255", "m_favorite_color_value = 65280");
    // A Cyrillic name makes the final comparison cover text outside ASCII as well.
    Replace(text, "m_favorite_layer_name = Velmora", "m_favorite_layer_name = Контуры");
    {
        // The stream's own scope closes it, and so flushes the file, before the next host run
        // reads it.
        std::ofstream out(first, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // The path prompt takes the whole line, as typed.
    HostRun imported = RunHost({"--run", "VLMR_CONFIG", "--run", "im", "--run", first.string()}, folder);
    ASSERT_EQ(imported.exitCode, 0) << imported.output;
    EXPECT_NE(imported.output.find("Enter a full path of the config file (*.ini):"), std::string::npos)
        << imported.output;
    EXPECT_EQ(imported.output.find("[MessageBox]"), std::string::npos) << imported.output;

    // A new host start reads the settings file that the import's run saved.
    HostRun again = RunHost({"--locale", "1049", "--run", "VLMR_CONFIG", "--run", "эк", "--run",
                             "@file " + second.string()},
                            folder);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("Выберите режим конфигурации [ИМпорт/ЭКспорт] <ИМпорт>: "), std::string::npos)
        << again.output;
    // The export goes to a second file, so equal bytes can only come from the saved settings. A
    // setting that was lost, reordered or written in another number format would fail here.
    EXPECT_EQ(ReadFile(second), text);
}

TEST(ConfigCommand, EscapeAndCancelChangeNothing)
{
    const auto folder = FreshFolder("config_cancel");
    // Three commands are left at different prompts: ESC at the mode prompt, a cancelled dialog
    // after "ex", and an empty answer that takes the default IMport followed by ESC at the path
    // prompt.
    HostRun run = RunHost({"--run", "VLMR_CONFIG", "--run", "ESC", "--run", "VLMR_CONFIG", "--run", "ex", "--run",
                           "@file CANCEL", "--run", "VLMR_CONFIG", "--run", "", "--run", "ESC"},
                          folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[MessageBox]"), std::string::npos) << run.output;
    // Shows that the second command got as far as its dialog, so the cancel was really given
    // there.
    EXPECT_NE(run.output.find("[FileDialog] Exporting a config file: "), std::string::npos) << run.output;
    size_t files = 0;
    // Folders are walked but not counted. A cancelled export that still created its file would
    // raise the count to 2.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "only the settings file";
}

}  // namespace
