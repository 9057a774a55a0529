/*
 * Checks the host's transcript and exit code for whole command runs, from typed input to printed
 * text. Each test makes an empty folder, which serves as the host's APPDATA, and passes its input
 * lines through RunHost. Runs that differ only in arguments and expected text are rows of a table
 * handled by one parameterized test. The others stand alone because they also look at the settings
 * file, the order of the output or a failing exit.
 */
#include <gtest/gtest.h>

#include "host_runner.h"

namespace {

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(HostProgram, BoundaryCommandPrintsTheBannerAndEndsQuietlyWhenTheSelectionIsCancelled)
{
    auto folder = FreshFolder("banner");
    HostRun run = RunHost({"--run", "VLMR", "--run", ""}, folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // One string across the line ends pins the order too: the echoed command, an empty line, then
    // the banner.
    EXPECT_TRUE(Contains(run.output, "Command: VLMR\n\nVelmora v. 1.0.0 started...")) << run.output;
    EXPECT_TRUE(Contains(run.output, "Select objects or [SEttings/ABout]:")) << run.output;
    EXPECT_FALSE(Contains(run.output, "[Dialog]")) << run.output;
    EXPECT_FALSE(Contains(run.output, "[MessageBox]")) << run.output;
    // The run's end saved the settings.
    EXPECT_TRUE(std::filesystem::exists(folder / "Velmora" / "Velmora.settings")) << run.output;
}

// `name` becomes both the folder and the test name, so it must be unique and made of letters,
// digits and underscores.
struct RunCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in RunCase's namespace.
// Without it, failures would show the struct as raw bytes.
void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(HostRunTest, Transcript)
{
    auto folder = FreshFolder(GetParam().name);
    HostRun run = RunHost(GetParam().args, folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // EXPECT, not ASSERT, so one run reports every missing text.
    for (const auto& p : GetParam().present)
        EXPECT_TRUE(Contains(run.output, p)) << "missing: " << p << "\n" << run.output;
    for (const auto& a : GetParam().absent)
        EXPECT_FALSE(Contains(run.output, a)) << "present: " << a << "\n" << run.output;
}

// Keywords are answered by their capital letters, "ab" for ABout. With CMDECHO=0 the banner goes
// but the prompt stays. An unknown command is only reported: the shared test still expects exit
// code 0.
INSTANTIATE_TEST_SUITE_P(Runs, HostRunTest, ::testing::Values(
    RunCase{"cmdecho0", {"--set", "CMDECHO=0", "--run", "_VELMORA", "--run", "ESC"},
            {"Select objects or [SEttings/ABout]:"}, {"started..."}},
    RunCase{"about", {"--run", "VELMORA", "--run", "ab", "--run", ""},
            {"[TaskDialog] About Program: Velmora for AutoCAD | Version: 1.0.0"}, {}},
    RunCase{"russian", {"--locale", "1049", "--run", "VLMR", "--run", "ИН", "--run", ""},
            {"Выберите объекты [НАстройки/ИНформация]:", "[TaskDialog] О программе"}, {}},
    RunCase{"unknown", {"--run", "NOSUCH"}, {"Unknown command \"NOSUCH\"."}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostProgram, RefusesAModuleThatIsNotOne)
{
    auto folder = FreshFolder("badmodule");
    // The extension is right and only the content is wrong, so the refusal has to come from
    // loading the file.
    std::filesystem::path fake = folder / "fake.arx";
    { std::FILE* f = std::fopen(fake.c_str(), "w"); std::fputs("not a module", f); std::fclose(f); }
    HostRun run = RunHost({"--load", fake.string(), "--run", "VLMR"}, folder);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, "is not a module")) << run.output;
}

}  // namespace
