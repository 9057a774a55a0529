// Hostile and degenerate drawings through the host as a user runs them: the
// boundary command and the picture end in bounded time with a clear transcript.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "dxf_text.h"
#include "host_runner.h"

namespace {

using e2e::Drawing;
using e2e::Line;

std::string Arc(const std::string& start, const std::string& end)
{
    return "0\nARC\n8\n0\n10\n0\n20\n0\n40\n5\n50\n" + start + "\n51\n" + end + "\n" + Line(-5, 0, 5, 0);
}

std::string Ellipse(const std::string& end)
{
    return "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n40\n0.5\n41\n0\n42\n" + end + "\n" + Line(-10, 0, 10, 0);
}

// A block of one line in a minsert of 32,767 x 32,767 copies.
std::string HugeArray()
{
    return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n3\nB\n" + Line(0, 0, 1, 1) +
           "0\nENDBLK\n8\n0\n0\nENDSEC\n" +
           Drawing("0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n70\n32767\n71\n32767\n44\n2\n45\n2\n");
}

// A block of one line that inserts itself three times: 3^16 copies down to
// the picture's nesting limit (the boundary command takes it once).
std::string SelfInsertingBlock()
{
    std::string s = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n3\nB\n" + Line(0, 0, 1, 1);
    for (int i = 0; i < 3; ++i)
        s += "0\nINSERT\n8\n0\n2\nB\n10\n" + std::to_string(i) + "\n20\n0\n";
    return s + "0\nENDBLK\n8\n0\n0\nENDSEC\n" + Drawing("0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n");
}

// A cubic spline of n control points all at one place: a curve of no length.
std::string PointSpline(int n)
{
    std::string s = "0\nSPLINE\n8\n0\n100\nAcDbSpline\n70\n8\n71\n3\n72\n" + std::to_string(n + 4) + "\n73\n" +
                    std::to_string(n) + "\n74\n0\n";
    for (int i = 0; i < n + 4; ++i)
        s += "40\n" + std::to_string(std::min(std::max(i - 3, 0), n - 3)) + "\n";
    for (int i = 0; i < n; ++i)
        s += "10\n5\n20\n5\n30\n0\n";
    return s + Line(0, 0, 1, 1);
}

struct HostileDrawing {
    const char* name;
    std::string dxf;
    const char* expected;  // part of the transcript
};

class HostileDrawings : public ::testing::TestWithParam<HostileDrawing> {};

TEST_P(HostileDrawings, CommandAndPictureEndInBoundedTime)
{
    auto dir = FreshFolder(std::string("hostile_") + GetParam().name);
    const std::string in = (dir / "in.dxf").string();
    std::ofstream(in, std::ios::binary) << GetParam().dxf;
    HostRun run = RunHost({in, "--run", "VLMR", "--run", "ALL", "--run", "", "--save", (dir / "out.dxf").string(),
                           "--png", (dir / "out.png").string()},
                          dir, 120);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(GetParam().expected), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "out.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Host, HostileDrawings,
    ::testing::Values(HostileDrawing{"arc_start_1e17", Drawing(Arc("1e17", "90")), "Processing"},
                      HostileDrawing{"arc_start_minus_1e20", Drawing(Arc("-1e20", "90")), "Processing"},
                      HostileDrawing{"arc_start_1e300", Drawing(Arc("1e300", "90")), "Processing"},
                      HostileDrawing{"ellipse_end_1e17", Drawing(Ellipse("1e17")), "Processing"},
                      HostileDrawing{"spline_of_1000_equal_points", Drawing(PointSpline(1000)), "Dialog"},
                      HostileDrawing{"minsert_32767_squared", HugeArray(),
                                     "The picture shows 100 x 100 of the 32767 x 32767 copies of an array."},
                      HostileDrawing{"block_inserting_itself_three_times", SelfInsertingBlock(),
                                     "The picture draws the first 100000 pieces of block references and dimensions "
                                     "and leaves out the rest."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
