// Degenerate geometry through the host as a user runs it: shapes that touch at
// single points and many lines through one point give sound outlines, none of
// which has a segment of no length, a bulge beyond any arc or no area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "../dxf/dxf_test_util.h"
#include "dxf_text.h"
#include "host_runner.h"

namespace {

using e2e::Drawing;
using e2e::Line;
using e2e::Circle;
using e2e::Number;

const double kPi = 3.14159265358979323846;

// n circles of radius r in a row, each touching the next.
std::string CirclesInARow(int n, double r)
{
    std::string entities;
    for (int i = 0; i < n; ++i)
        entities += Circle(2 * r * i, 0, r);
    return Drawing(entities);
}

// n lines of length 200 through the origin, at equal angles.
std::string Star(int n)
{
    std::string entities;
    for (int i = 0; i < n; ++i) {
        const double a = kPi * i / n;
        entities += Line(100 * std::cos(a), 100 * std::sin(a), -100 * std::cos(a), -100 * std::sin(a));
    }
    return Drawing(entities);
}

class DegenerateDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveEzdxf())
            GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
    }
    // Runs the boundary command on the drawing; the outline lines of the
    // saved result, smallest area first.
    std::vector<std::string> Outlines(const std::string& name, const std::string& dxf)
    {
        const auto dir = FreshFolder("degenerate_" + name);
        const std::string in = (dir / "in.dxf").string(), out = (dir / "out.dxf").string();
        WriteAll(in, dxf);
        const HostRun run = RunHost({in, "--run", "VLMR", "--run", "ALL", "--run", "", "--save", out}, dir, 50);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const PyRun check = RunPython(SourceDir() + "/tests/e2e/degenerate_outlines.py " + out);
        EXPECT_EQ(check.status, 0) << check.output;
        std::vector<std::string> lines;
        size_t at = 0;
        for (size_t end; (end = check.output.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(check.output.substr(at, end - at));
        return lines;
    }
};

struct TouchingCase {
    const char* name;
    std::string dxf;
    std::vector<std::string> outlines;
};

void PrintTo(const TouchingCase& c, std::ostream* os) { *os << c.name; }

class TouchingShapes : public DegenerateDrawing, public ::testing::WithParamInterface<TouchingCase> {};

// Circles that touch in a row give one clean ring each, which together cover
// the union: the walk round all of them is cut where it comes back to a
// touching point. A circle that a line only touches stays a circle.
TEST_P(TouchingShapes, GiveOneCleanRingPerTouchingPart)
{
    EXPECT_EQ(Outlines(GetParam().name, GetParam().dxf), GetParam().outlines);
}

INSTANTIATE_TEST_SUITE_P(
    Host, TouchingShapes,
    ::testing::Values(
        TouchingCase{"two_circles", CirclesInARow(2, 5), {"OUTLINE vertices=2 area=78.54 degenerate=0", "OUTLINE vertices=2 area=78.54 degenerate=0"}},
        TouchingCase{"three_circles", CirclesInARow(3, 5), {"OUTLINE vertices=2 area=78.54 degenerate=0", "OUTLINE vertices=2 area=78.54 degenerate=0", "OUTLINE vertices=2 area=78.54 degenerate=0"}},
        TouchingCase{"four_circles", CirclesInARow(4, 5), {"OUTLINE vertices=2 area=78.54 degenerate=0", "OUTLINE vertices=2 area=78.54 degenerate=0", "OUTLINE vertices=2 area=78.54 degenerate=0", "OUTLINE vertices=2 area=78.54 degenerate=0"}},
        TouchingCase{"ten_small_circles", CirclesInARow(10, 1), {"OUTLINE vertices=2 area=3.14 degenerate=0", "OUTLINE vertices=2 area=3.14 degenerate=0", "OUTLINE vertices=2 area=3.14 degenerate=0", "OUTLINE vertices=2 area=3.14 degenerate=0", "OUTLINE vertices=2 area=3.14 degenerate=0", "OUTLINE vertices=2 area=3.14 degenerate=0", "OUTLINE vertices=2 area=3.14 degenerate=0", "OUTLINE vertices=2 area=3.14 degenerate=0", "OUTLINE vertices=2 area=3.14 degenerate=0", "OUTLINE vertices=2 area=3.14 degenerate=0"}},
        TouchingCase{"circle_touching_a_line", Drawing(Circle(0, 0, 5) + Line(-10, 5, 10, 5)),
                     {"OUTLINE vertices=2 area=78.54 degenerate=0"}}),
    [](const ::testing::TestParamInfo<TouchingCase>& info) { return std::string(info.param.name); });

TEST_F(DegenerateDrawing, StarOfLinesThroughOnePointEndsWithNoOutlineOfNoArea)
{
    // The free ends lie close enough together for the gaps between them to
    // be closed: the outline is the disc they span.
    const std::vector<std::string> outlines = Outlines("star", Star(3000));
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_NE(outlines[0].find("area=31415."), std::string::npos) << outlines[0];
    EXPECT_NE(outlines[0].find("degenerate=0"), std::string::npos) << outlines[0];
}

}  // namespace
