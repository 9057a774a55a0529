// The host's script selects objects of a drawing written here, either before
// the command starts (the pickfirst set) or at the command's selection prompt.
#include <gtest/gtest.h>

#include <fstream>

#include "host_runner.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A unit square of four lines and one line far away.
std::string WriteSquareDrawing(const std::filesystem::path& folder)
{
    const double lines[5][4] = {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}, {50, 50, 60, 50}};
    std::string path = (folder / "square.dxf").string();
    std::ofstream out(path);
    out << "0\nSECTION\n2\nENTITIES\n";
    for (const auto& l : lines)
        out << "0\nLINE\n8\n0\n10\n" << l[0] << "\n20\n" << l[1] << "\n30\n0\n11\n" << l[2] << "\n21\n" << l[3]
            << "\n31\n0\n";
    out << "0\nENDSEC\n0\nEOF\n";
    return path;
}

struct SelectionCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class HostSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(HostSelection, Transcript)
{
    auto folder = FreshFolder(std::string("selection_") + GetParam().name);
    std::vector<std::string> args = {WriteSquareDrawing(folder)};
    for (const auto& line : GetParam().lines) {
        args.push_back("--run");
        args.push_back(line);
    }
    HostRun run = RunHost(args, folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const auto& p : GetParam().present)
        EXPECT_TRUE(Contains(run.output, p)) << "missing: " << p << "\n" << run.output;
    for (const auto& a : GetParam().absent)
        EXPECT_FALSE(Contains(run.output, a)) << "present: " << a << "\n" << run.output;
}

const char* kPrompt = "Select objects or [SEttings/ABout]:";

INSTANTIATE_TEST_SUITE_P(Runs, HostSelection, ::testing::Values(
    // Objects picked before the command: it takes them and does not prompt.
    SelectionCase{"pickfirst_window", {"@pick W -1,-1 11,11", "VLMR"}, {"4 selected", "started..."}, {kPrompt}},
    SelectionCase{"pickfirst_all", {"@pick ALL", "VLMR"}, {"5 selected"}, {kPrompt}},
    // Picking nothing, or deselecting, leaves the command to prompt.
    SelectionCase{"pickfirst_empty", {"@pick W 100,100 101,101", "VLMR", ""}, {"0 selected", kPrompt}, {}},
    SelectionCase{"deselected", {"@pick ALL", "@pick", "VLMR", ""}, {"5 selected", "0 selected", kPrompt}, {}},
    // At the prompt: a crossing box, then Enter.
    SelectionCase{"prompt_crossing", {"VLMR", "C 5,-1 11,1", ""}, {kPrompt, "2 found"}, {"*Cancel*"}},
    SelectionCase{"prompt_cancelled", {"VLMR", "ESC"}, {kPrompt, "*Cancel*"}, {"found"}},
    // The key form of Escape that dialogs take cancels the prompt as well.
    SelectionCase{"prompt_escape_key", {"VLMR", "@key ESC", "ALL", ""}, {kPrompt, "*Cancel*"},
                  {"found", "Invalid selection"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
