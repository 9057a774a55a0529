// The host opens a sample drawing, saves it and draws it; a damaged drawing
// stops it with one line, a non-zero exit and no output files.
#include "host_runner.h"
#include "../dxf/dxf_test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

// The environment variable wins over the path compiled in, so the same binary can be pointed at
// another source tree.
std::string Source()
{
    const char* s = std::getenv("VLMR_SOURCE_DIR");
    return s ? s : VLMR_SOURCE_DIR_DEFAULT;
}

// `drawing` is the sample's file name without its extension. It also names the output folder and
// the test case, so it may hold only letters, digits and underscores, as GoogleTest requires of
// parameter names.
struct SampleRun {
    const char* drawing;
    std::vector<const char*> saved;  // records the saved drawing must hold
};

class DxfHostSamples : public ::testing::TestWithParam<SampleRun> {};

// The host reads every entity of a sample, saves them all back and draws it.
TEST_P(DxfHostSamples, OpensSavesAndDraws)
{
    auto dir = FreshFolder(std::string("dxf_sample_") + GetParam().drawing);
    auto out = (dir / "out.dxf").string(), png = (dir / "out.png").string();
    HostRun run = RunHost({Source() + "/samples/" + GetParam().drawing + ".dxf", "--save", out, "--png", png}, dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The host reports entities it leaves out in its transcript, so the bare phrase is searched
    // for, whatever type or number comes with it.
    EXPECT_EQ(run.output.find("not read"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("not saved"), std::string::npos) << run.output;
    std::ifstream saved(out);
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // The line ends on both sides make this match a whole line: "LINE" is not found inside
    // "SPLINE" or "LWPOLYLINE".
    for (const char* record : GetParam().saved)
        EXPECT_NE(text.find(std::string("\n") + record + "\n"), std::string::npos) << record;
    std::ifstream picture(png, std::ios::binary);
    // A PNG file starts with one non-text byte and then the letters PNG, hence the offset of 1.
    // The zeroed buffer makes a missing or empty picture fail the comparison.
    char signature[8] = {};
    picture.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

INSTANTIATE_TEST_SUITE_P(Samples, DxfHostSamples,
                         ::testing::Values(SampleRun{"spline", {"SPLINE", "LINE"}},
                                           SampleRun{"blocks", {"INSERT", "LWPOLYLINE", "TABLE", "CIRCLE"}},
                                           SampleRun{"floor_plan", {"LINE", "ARC", "TEXT", "NOTES"}}),
                         [](const auto& info) { return std::string(info.param.drawing); });

// Dimensions as other programs write them draw their arrowheads with
// solids in blocks of their own; rotated text comes with them.
TEST(DxfHost, DrawingWithDimensionsIsReadWhole)
{
    // ezdxf writes the input drawing here, so without it there is nothing to test.
    if (!HaveEzdxf())
        GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
    auto dir = FreshFolder("dxf_dimensions");
    const std::string in = (dir / "in.dxf").string(), out = (dir / "out.dxf").string();
    // The script makes three dimensions and one solid of its own; the counts checked below rest on
    // these numbers. render() is what builds the block with a dimension's lines, text and
    // arrowheads.
    WriteAll(dir / "make.py", R"(import sys, ezdxf
doc = ezdxf.new('R2013')
msp = doc.modelspace()
msp.add_line((0, 0), (40, 0))
msp.add_linear_dim(base=(0, -5), p1=(0, 0), p2=(40, 0)).render()
msp.add_aligned_dim(p1=(0, 0), p2=(30, 30), distance=4).render()
msp.add_radius_dim(center=(60, 10), radius=8, angle=30).render()
msp.add_text('turned', dxfattribs={'insert': (50, 30), 'height': 3, 'rotation': 45})
msp.add_mtext('up', dxfattribs={'insert': (80, 0), 'char_height': 3, 'rotation': 90})
msp.add_solid([(70, 20), (80, 20), (70, 30), (80, 30)], dxfattribs={'color': 1})
doc.saveas(sys.argv[1])
)");
    PyRun made = RunPython("'" + (dir / "make.py").string() + "' '" + in + "'");
    ASSERT_EQ(made.status, 0) << made.output;
    HostRun run = RunHost({in, "--save", out, "--png", (dir / "out.png").string()}, dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("not read"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("not saved"), std::string::npos) << run.output;
    PyRun audit = RunPython(SourceDir() + "/tests/dxf/audit.py '" + out + "'");
    EXPECT_EQ(audit.status, 0) << audit.output;
    // One for each of the linear, aligned and radius dimensions.
    EXPECT_NE(audit.output.find("DIMENSION=3"), std::string::npos) << audit.output;
    // This count covers model space alone, so it is 1 here while the scan of the whole file below
    // finds 2.
    EXPECT_NE(audit.output.find("SOLID=1"), std::string::npos) << audit.output;
    // The arrowheads' block still holds its solid, besides the one in model space.
    const std::string saved = ReadAll(out);
    EXPECT_NE(saved.find("\n_CLOSEDFILLED\n"), std::string::npos);
    int solids = 0;
    // The search resumes one character on, not past the whole match, so a line end shared by two
    // neighbouring matches can serve both.
    for (size_t at = saved.find("\nSOLID\n"); at != std::string::npos; at = saved.find("\nSOLID\n", at + 1))
        ++solids;
    // One solid in model space and one in the arrowhead block, which is stored once however many
    // arrowheads refer to it.
    EXPECT_EQ(solids, 2);
    EXPECT_TRUE(std::filesystem::exists(dir / "out.png"));
}

TEST(DxfHost, DamagedDrawingStopsTheHostWithoutOutput)
{
    auto dir = FreshFolder("dxf_damaged");
    auto in = (dir / "in.dxf").string();
    // The text stops after group code 10, so the line's first coordinate has no value and the
    // section is never closed. The temporary stream is destroyed at the end of this statement,
    // which puts the file on disk before the host starts.
    std::ofstream(in) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n";
    HostRun run = RunHost({in, "--save", (dir / "out.dxf").string(), "--png", (dir / "out.png").string()}, dir);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("cadhost: cannot read"), std::string::npos) << run.output;
    // RunHost merges the error stream into the output, so one line end means the message is all
    // the host printed.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    // FreshFolder emptied the folder beforehand, so a file found here could only come from this
    // run.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.dxf"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}

}  // namespace
