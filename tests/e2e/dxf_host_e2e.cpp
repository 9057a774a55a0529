// The host opens a sample drawing, saves it and draws it; a damaged drawing
// stops it with one line, a non-zero exit and no output files.
#include "HostRunner.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::string Source() { const char* s = std::getenv("VLMR_SOURCE_DIR"); return s ? s : "."; }

// Disabled until the reader takes splines: it expects them to be reported as not read.
TEST(DxfHost, DISABLED_OpensSavesAndDrawsASample)
{
    auto dir = FreshFolder("dxf_sample");
    auto out = (dir / "out.dxf").string(), png = (dir / "out.png").string();
    HostRun run = RunHost({Source() + "/samples/spline.dxf", "--save", out, "--png", png}, dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("2 entities not read: SPLINE 2"), std::string::npos) << run.output;
    std::ifstream saved(out);
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\nLINE\n"), std::string::npos);
    std::ifstream picture(png, std::ios::binary);
    char signature[8] = {};
    picture.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST(DxfHost, DamagedDrawingStopsTheHostWithoutOutput)
{
    auto dir = FreshFolder("dxf_damaged");
    auto in = (dir / "in.dxf").string();
    // The LINE record breaks off after group code 10, which announces a coordinate that never
    // follows, and the section is never closed. The unnamed stream is destroyed at the end of this
    // statement, so the text is on disk before the host starts.
    std::ofstream(in) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n";
    HostRun run = RunHost({in, "--save", (dir / "out.dxf").string(), "--png", (dir / "out.png").string()}, dir);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("cadhost: cannot read"), std::string::npos) << run.output;
    // Exactly one line break means the error is the whole output: no banner before it and no
    // second message after it.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.dxf"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}

}  // namespace
