// The settings dialog as a user reaches it: VLMR, then SE at the selection
// prompt, the controls changed by the script, applied or not, and then the
// run's output and that of a second start of the host show what was applied.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../dxf/dxf_test_util.h"
#include "host_runner.h"

namespace {

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

struct DialogCase {
    const char* name;
    std::vector<std::string> dialog;  // the lines after VLMR and SE
    std::string outline;              // two such outlines in this run and in the next start
    size_t warnings = 0;              // custom-tolerance notices shown
    const char* trace = "";           // a debug trace that shows how the dialog ended
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

const char* kWarning = "Be careful working in custom tolerance mode!";
const std::string kDefaultOutline = "LWPOLYLINE layer=Velmora rgb=255,0,0 closed=1 width=0.1";

class SettingsDialogFlow : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override
    {
        if (!HaveEzdxf())
            GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
        m_Folder = FreshFolder(std::string("settings_dialog_") + GetParam().name);
    }
    HostRun Run(const std::vector<std::string>& lines, const std::vector<std::string>& options = {})
    {
        std::vector<std::string> args = options;
        args.push_back(SourceDir() + "/samples/floor_plan.dxf");
        for (const std::string& line : lines) {
            args.push_back("--run");
            args.push_back(line);
        }
        args.push_back("--save");
        args.push_back((m_Folder / "saved.dxf").string());
        return RunHost(args, m_Folder, 60);
    }
    std::string Summary() const
    {
        const PyRun run = RunPython(SourceDir() + "/tests/e2e/boundary_summary.py " + (m_Folder / "saved.dxf").string());
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }

    std::filesystem::path m_Folder;
};

TEST_P(SettingsDialogFlow, TheRunAndTheNextStartUseWhatWasApplied)
{
    std::vector<std::string> lines{"VLMR", "SE"};
    lines.insert(lines.end(), GetParam().dialog.begin(), GetParam().dialog.end());
    lines.insert(lines.end(), {"ALL", ""});
    const HostRun run = Run(lines, {"--debug-log"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(GetParam().trace), std::string::npos) << run.output;
    EXPECT_EQ(Count(run.output, "[Dialog] Program Settings: #204"), 1u) << run.output;
    EXPECT_EQ(Count(run.output, kWarning), GetParam().warnings) << run.output;
    EXPECT_NE(run.output.find("Processing completed..."), std::string::npos) << run.output;
    std::string summary = Summary();
    EXPECT_EQ(Count(summary, GetParam().outline), 2u) << summary;

    // The host started again reads the settings file the dialog left.
    ASSERT_EQ(Run({"VLMR", "ALL", ""}).exitCode, 0);
    summary = Summary();
    EXPECT_EQ(Count(summary, GetParam().outline), 2u) << summary;
}

INSTANTIATE_TEST_SUITE_P(
    Flows, SettingsDialogFlow,
    ::testing::Values(
        // Width, layer and a picked colour (Orange), applied and closed.
        DialogCase{"width_layer_colour",
                   {"@text 1028 0.25", "@text 1046 Rooms", "@click 1032", "@pick 9", "@click 1022", "@click 1018"},
                   "LWPOLYLINE layer=Rooms rgb=255,104,32 closed=1 width=0.25"},
        // Forbidden characters typed into the layer name are dropped.
        DialogCase{"layer_name_filtered", {"@text 1046 Кон:ту*ры", "@click 1022", "@click 1018"},
                   "LWPOLYLINE layer=Контуры rgb=255,0,0"},
        // Solid fill on the current layer in the current colour.
        DialogCase{"solid_current_layer_colour", {"@click 1085", "@click 1072", "@click 1056", "@click 1022", "@click 1018"},
                   "HATCH layer=0 aci=256 pattern=SOLID solid=1"},
        // Random colours: no outline is red any more.
        DialogCase{"random_colour", {"@click 1070", "@text 1028 0.5", "@click 1022", "@click 1018"}, "width=0.5"},
        // Custom tolerance: the notice shows once, when Apply becomes usable.
        DialogCase{"custom_tolerance", {"@click 1052", "@text 1015 0.002", "@click 1022", "@click 1018"},
                   kDefaultOutline, 1},
        // "Automatic" stores the default colour itself, which the next start accepts.
        DialogCase{"automatic_colour", {"@click 1032", "@pick AUTO", "@text 1028 0.3", "@click 1022", "@key ESC"},
                   "LWPOLYLINE layer=Velmora rgb=255,0,0 closed=1 width=0.3"},
        // The colour dialog behind "More Colors...": chosen, then cancelled.
        DialogCase{"more_colors", {"@click 1032", "@pick MORE", "@color 00FF80", "@click 1022", "@click 1018"},
                   "LWPOLYLINE layer=Velmora rgb=0,255,128"},
        DialogCase{"more_colors_cancelled", {"@click 1032", "@pick MORE", "@color CANCEL", "@click 1022", "@click 1018"},
                   kDefaultOutline},
        // A click outside the picker or Escape in it changes nothing.
        DialogCase{"picker_cancelled", {"@click 1032", "@pick OUTSIDE", "@click 1032", "@key ESC", "@click 1022", "@key ESC"},
                   kDefaultOutline},
        // Unapplied changes go with Close, Escape and Enter.
        DialogCase{"close_drops", {"@text 1028 0.7", "@click 1018"}, kDefaultOutline},
        DialogCase{"escape_drops", {"@text 1028 0.7", "@key ESC"}, kDefaultOutline, 0, "--OnCancel-START--"},
        DialogCase{"enter_drops", {"@text 1028 0.7", "@key ENTER"}, kDefaultOutline, 0, "CloseBtn Click!"},
        // After Apply, Enter still presses CLOSE.
        DialogCase{"apply_then_enter", {"@text 1028 0.4", "@click 1022", "@key ENTER"},
                   "LWPOLYLINE layer=Velmora rgb=255,0,0 closed=1 width=0.4", 0, "CloseBtn Click!"},
        // Defaults takes back what was applied, and saves at once.
        DialogCase{"defaults", {"@text 1028 0.7", "@text 1046 Other", "@click 1022", "@click 1025", "@key ENTER"},
                   kDefaultOutline, 0, "CloseBtn Click!"}),
    [](const auto& info) { return std::string(info.param.name); });

// Little-endian values of the settings file at their places in the archive.
template <typename T>
T At(const std::string& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class SettingsDialogEveryField : public SettingsDialogFlow {};

TEST_P(SettingsDialogEveryField, ReachesTheSettingsFileAndTheOutput)
{
    const HostRun run = Run({"VLMR", "SE", "@click 1052", "@text 1015 0.002", "@click 1078", "@click 1100",
                             "@click 1081", "@text 1028 0.2", "@click 1087", "@click 1032", "@pick 13",
                             "@text 1046 Outlines", "@click 1022", "@click 1018", "ALL", ""});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string summary = Summary();
    EXPECT_EQ(Count(summary, "LWPOLYLINE layer=Outlines rgb=0,0,255 closed=1 width=0.2"), 2u) << summary;
    EXPECT_EQ(Count(summary, "WIPEOUT layer=Outlines"), 2u) << summary;
    EXPECT_EQ(Count(summary, "GROUP"), 0u) << summary;

    // The fields that leave no mark on this drawing's outlines, in the file.
    const std::string file = ReadAll(m_Folder / "Velmora" / "Velmora.settings");
    const size_t name = 107, nameLength = static_cast<size_t>(At<uint64_t>(file, name));
    ASSERT_EQ(nameLength, 8u);
    EXPECT_EQ(At<double>(file, 49), 0.002);
    EXPECT_EQ(At<int32_t>(file, 71), 1);  // custom tolerance
    EXPECT_EQ(At<int32_t>(file, 79), 0);  // no combination
    EXPECT_EQ(At<int32_t>(file, 83), 0);  // no optimisation
    EXPECT_EQ(At<int32_t>(file, name + 8 + 2 * nameLength), 1);      // accelerated splines
    EXPECT_EQ(At<int32_t>(file, name + 8 + 2 * nameLength + 4), 1);  // wipeouts

    ASSERT_EQ(Run({"VLMR", "ALL", ""}).exitCode, 0);
    summary = Summary();
    EXPECT_EQ(Count(summary, "WIPEOUT layer=Outlines"), 2u) << summary;
}

INSTANTIATE_TEST_SUITE_P(Script, SettingsDialogEveryField, ::testing::Values(DialogCase{"every_field", {}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

class SettingsKeyword : public SettingsDialogFlow {};

// The prompt goes on after the dialog with the objects selected before it.
TEST_P(SettingsKeyword, OpensTheDialogAndThePromptGoesOn)
{
    if (!HaveEzdxf())
        GTEST_SKIP();
    const HostRun run = Run({"VLMR", "ALL", GetParam().dialog[0], "@text 1028 0.6", "@click 1022", "@click 1018", ""},
                            {"--locale", GetParam().outline});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "#204"), 1u) << run.output;
    const std::string summary = Summary();
    EXPECT_EQ(Count(summary, "width=0.6"), 2u) << summary;
}

INSTANTIATE_TEST_SUITE_P(Keywords, SettingsKeyword,
                         ::testing::Values(DialogCase{"short", {"SE"}, "1033"},
                                           DialogCase{"lower_case", {"settings"}, "1033"},
                                           DialogCase{"russian", {"НА"}, "1049"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
