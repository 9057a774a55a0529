// Curves far larger than the rest of the drawing, and curves that are hardly
// curves at all, through the host as a user runs them: the boundary command
// ends in a few seconds and a cancel right after the selection ends the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "dxf_text.h"
#include "host_runner.h"

namespace {

using e2e::Drawing;
using e2e::Line;
using e2e::Number;

// Generous: these drawings take about a second; before they were divided by
// the other curves' lengths, they took from half a minute to hours.
const int kSeconds = 30;

// 199 lines of length 1: 49 unit squares and three loose lines.
std::string UnitLines(double y)
{
    std::string s;
    for (int i = 0; i < 49; ++i) {
        const double x = 2.0 * i;
        s += Line(x, y, x + 1, y) + Line(x + 1, y, x + 1, y + 1) + Line(x + 1, y + 1, x, y + 1) + Line(x, y + 1, x, y);
    }
    for (int i = 0; i < 3; ++i)
        s += Line(0, y - 2 - i, 1, y - 2 - i);
    return s;
}

std::string FitSpline(const std::vector<std::pair<double, double>>& points)
{
    std::string s = "0\nSPLINE\n8\n0\n100\nAcDbSpline\n70\n8\n71\n3\n72\n0\n73\n0\n74\n" +
                    std::to_string(points.size()) + "\n";
    for (const auto& p : points)
        s += "11\n" + Number(p.first) + "\n21\n" + Number(p.second) + "\n31\n0\n";
    return s;
}

// A cubic of uniform knots through the control points.
std::string ControlSpline(const std::vector<std::vector<double>>& points)
{
    const int n = static_cast<int>(points.size());
    std::string s = "0\nSPLINE\n8\n0\n100\nAcDbSpline\n70\n8\n71\n3\n72\n" + std::to_string(n + 4) + "\n73\n" +
                    std::to_string(n) + "\n74\n0\n";
    for (int i = 0; i < n + 4; ++i)
        s += "40\n" + std::to_string(std::min(std::max(i - 3, 0), n - 3)) + "\n";
    for (const auto& p : points)
        s += "10\n" + Number(p[0]) + "\n20\n" + Number(p[1]) + "\n30\n" + Number(p[2]) + "\n";
    return s;
}

std::string LargeCircle() { return Drawing(UnitLines(0) + "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n10000\n"); }

// Waves 500 long and 300 high over 10,000.
std::string LongSpline()
{
    std::vector<std::pair<double, double>> waves;
    for (int k = 0; k <= 20; ++k)
        waves.emplace_back(500.0 * k, k % 2 ? 300.0 : 0.0);
    return Drawing(UnitLines(-5000) + FitSpline(waves));
}

// A thousand control points at one place in the plane, spread upright.
std::string UprightSpline()
{
    std::vector<std::vector<double>> points;
    for (int i = 0; i < 1000; ++i)
        points.push_back({5, 5, static_cast<double>(i)});
    return Drawing(ControlSpline(points) + Line(0, 0, 1, 1));
}

// A thousand control points a few hundred-millionths apart.
std::string JitterSpline()
{
    std::vector<std::vector<double>> points;
    for (int i = 0; i < 1000; ++i)
        points.push_back({5 + (i % 2) * 2e-8, 5, 0});
    return Drawing(ControlSpline(points) + Line(0, 0, 1, 1));
}

// Short waves at both ends of a span of 1e9: chord-length knots put the far
// ones at parameters of 1e9.
std::string FarSpline()
{
    return Drawing(FitSpline({{0, 0}, {1, 1}, {2, 0}, {1e9, 0}, {1e9 + 1, 1}}) + Line(0, 0, 1, 1));
}

// A full ellipse of major axis 1e5 stands in its ring as thousands of arcs.
std::string LargeEllipse(double ratio)
{
    return Drawing(UnitLines(0) + "0\nELLIPSE\n8\n0\n100\nAcDbEllipse\n10\n0\n20\n0\n30\n0\n11\n100000\n21\n0\n31\n0\n40\n" +
                   Number(ratio) + "\n41\n0\n42\n6.283185307179586\n");
}

struct LargeDrawing {
    const char* name;
    std::string dxf;
    bool accelerated;
};

void PrintTo(const LargeDrawing& d, std::ostream* os) { *os << d.name; }

class LargeCurves : public ::testing::TestWithParam<LargeDrawing> {
protected:
    void SetUp() override
    {
        m_Folder = FreshFolder(std::string("large_") + GetParam().name);
        m_Input = (m_Folder / "in.dxf").string();
        std::ofstream(m_Input, std::ios::binary) << GetParam().dxf;
        if (GetParam().accelerated)
            ImportAcceleratedMode();
    }
    HostRun Run(std::vector<std::string> lines)
    {
        std::vector<std::string> args{m_Input};
        for (const std::string& line : lines) {
            args.push_back("--run");
            args.push_back(line);
        }
        return RunHost(args, m_Folder, kSeconds);
    }
    void ImportAcceleratedMode()
    {
        const std::string ini = (m_Folder / "settings.ini").string();
        ASSERT_EQ(RunHost({"--run", "VLMR_CONFIG", "--run", "ex", "--run", "@file " + ini}, m_Folder).exitCode, 0);
        std::ifstream in(ini, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto& change : {std::make_pair(std::string("m_standard_mode = 1"), std::string("m_standard_mode = 0")),
                                   std::make_pair(std::string("m_accelerated_mode = 0"),
                                                  std::string("m_accelerated_mode = 1"))}) {
            const size_t at = text.find(change.first);
            ASSERT_NE(at, std::string::npos) << change.first;
            text.replace(at, change.first.size(), change.second);
        }
        std::ofstream(ini, std::ios::binary) << text;
        ASSERT_EQ(RunHost({"--run", "VLMR_CONFIG", "--run", "im", "--run", ini}, m_Folder).exitCode, 0);
    }

    std::filesystem::path m_Folder;
    std::string m_Input;
};

TEST_P(LargeCurves, TheCommandEnds)
{
    const HostRun run = Run({"VLMR", "ALL", ""});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[Dialog] VELMORA: #206"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" <2>"), std::string::npos) << run.output;
}

TEST_P(LargeCurves, ACancelEndsTheRun)
{
    const HostRun run = Run({"VLMR", "ALL", "", "@key ESC"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Closed by the cancel (333), or done before the key came (2).
    EXPECT_NE(run.output.find("[Dialog] VELMORA: #206"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Host, LargeCurves,
                         ::testing::Values(LargeDrawing{"circle_of_radius_10000", LargeCircle(), false},
                                           LargeDrawing{"spline_of_length_10000", LongSpline(), false},
                                           LargeDrawing{"spline_of_length_10000_accelerated", LongSpline(), true},
                                           LargeDrawing{"upright_spline", UprightSpline(), false},
                                           LargeDrawing{"spline_of_jitter", JitterSpline(), false},
                                           LargeDrawing{"spline_spanning_1e9", FarSpline(), false},
                                           LargeDrawing{"round_ellipse_of_axis_1e5", LargeEllipse(1.0), false},
                                           LargeDrawing{"flat_ellipse_of_axis_1e5", LargeEllipse(0.01), false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
