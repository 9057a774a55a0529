// The picture shows text along its rotation and solids filled in their
// colour with the corners crossed over as the format means them.
#include "base/text.h"
#include "db/acdb.h"
#include "db/dbhost.h"
#include "db/dbsolid.h"
#include "dxf/dxfio.h"
#include "dxf_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSize = 200;

struct Picture {
    int inkX0 = 0, inkY0 = 0, inkX1 = -1, inkY1 = -1;
    int r = -1, g = -1, b = -1;  // of the pixel asked for
};

// Draws the working drawing and reads the picture back.
Picture Draw(const std::filesystem::path& dir, int x = 0, int y = 0)
{
    const std::string png = (dir / "out.png").string();
    std::wstring error;
    EXPECT_TRUE(cadhost::DrawPng(png, acdbHostApplicationServices()->workingDatabase(), error, kSize, kSize))
        << cadhost::ToUtf8(error);
    PyRun run = RunPython(SourceDir() + "/tests/dxf/png_pixels.py '" + png + "' " + std::to_string(x) + "," +
                          std::to_string(y));
    EXPECT_EQ(run.status, 0) << run.output;
    Picture p;
    std::istringstream words(run.output);
    std::string word;
    while (words >> word) {
        if (word == "ink")
            words >> p.inkX0 >> p.inkY0 >> p.inkX1 >> p.inkY1;
        else if (word == "pixel")
            words >> word >> word >> p.r >> p.g >> p.b;
    }
    return p;
}

struct TextPicture {
    const char* name;
    bool multiline;
    double rotation;
    bool upright;  // the ink is taller than wide
};

class TextPictures : public ::testing::TestWithParam<TextPicture> {};

TEST_P(TextPictures, ShowTheTextAlongItsRotation)
{
    const TextPicture& c = GetParam();
    auto dir = ScratchDir(std::string("picture_") + c.name);
    cadhost::db::NewWorkingDrawing();
    AcDbText* t = c.multiline ? new AcDbMText() : new AcDbText();
    t->setTextString(L"HHHHHH");
    t->setRotation(c.rotation);
    cadhost::db::AddEntity(t);
    Picture p = Draw(dir);
    ASSERT_LE(p.inkX0, p.inkX1) << "no text drawn";
    const int wide = p.inkX1 - p.inkX0, tall = p.inkY1 - p.inkY0;
    if (c.upright)
        EXPECT_GT(tall, 2 * wide) << wide << " x " << tall;
    else
        EXPECT_GT(wide, 2 * tall) << wide << " x " << tall;
}

INSTANTIATE_TEST_SUITE_P(Dxf, TextPictures,
                         ::testing::Values(TextPicture{"text_flat", false, 0.0, false},
                                           TextPicture{"text_upright", false, kPi / 2, true},
                                           TextPicture{"text_downward", false, -kPi / 2, true},
                                           TextPicture{"mtext_upright", true, kPi / 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The corners (0, 0), (10, 0), (0, 10), (10, 10) make a square: joined in
// their order they would make a bow tie that leaves the left middle empty.
TEST(DxfPicture, SolidIsFilledInItsColour)
{
    auto dir = ScratchDir("picture_solid");
    cadhost::db::NewWorkingDrawing();
    auto* s = new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, 10, 0),
                            AcGePoint3d(10, 10, 0));
    AcCmColor color;
    color.setRGB(0x20, 0xC0, 0x60);
    s->setColor(color);
    cadhost::db::AddEntity(s);
    // The drawing fills the picture but for a margin of a twentieth: world (2, 5) is pixel (46, 100).
    Picture p = Draw(dir, 46, 100);
    EXPECT_EQ(p.r, 0x20);
    EXPECT_EQ(p.g, 0xC0);
    EXPECT_EQ(p.b, 0x60);
}

// A drawing kept in one block larger than the least budget of pieces draws
// whole: the budget grows with what the drawing holds. The block's last lines
// stand alone at the top right.
TEST(DxfPicture, OneLargeBlockIsDrawnWhole)
{
    auto dir = ScratchDir("picture_large_block");
    cadhost::db::NewWorkingDrawing();
    std::vector<AcDbEntity*> lines;
    for (int i = 0; i < 110000; ++i)
        lines.push_back(i < 100000 ? new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))
                                   : new AcDbLine(AcGePoint3d(9, 10, 0), AcGePoint3d(10, 10, 0)));
    AcDbObjectId block = cadhost::db::AddBlock(L"PLAN", AcGePoint3d(0, 0, 0), lines);
    cadhost::db::AddEntity(new AcDbBlockReference(AcGePoint3d(0, 0, 0), block));
    // World (9.5, 10) is pixel (181, 10).
    Picture p = Draw(dir, 181, 10);
    // The background is (33, 38, 46).
    EXPECT_FALSE(std::abs(p.r - 33) <= 2 && std::abs(p.g - 38) <= 2 && std::abs(p.b - 46) <= 2)
        << p.r << " " << p.g << " " << p.b;
}

}  // namespace
