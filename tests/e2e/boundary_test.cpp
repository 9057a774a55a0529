// The boundary command as a user runs it: a drawing opened, curves selected,
// the outlines written back and saved, with the settings the user chose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../dxf/dxf_test_util.h"
#include "host_runner.h"

namespace {

const std::string kRoomArea = "area=32.00";
// The west room with its bay window: 4 x 8 and half a circle of radius 1.5.
const std::string kBayRoomArea = "area=35.53";

class BoundaryCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveEzdxf())
            GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
        m_Folder = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Runs the host on the drawing with the script lines and saves the result.
    HostRun Run(const std::string& drawing, const std::vector<std::string>& lines)
    {
        std::vector<std::string> args{drawing};
        for (const std::string& line : lines) {
            args.push_back("--run");
            args.push_back(line);
        }
        args.push_back("--save");
        args.push_back(Saved());
        return RunHost(args, m_Folder);
    }
    std::string Saved() const { return (m_Folder / "saved.dxf").string(); }
    static std::string FloorPlan() { return SourceDir() + "/samples/floor_plan.dxf"; }

    // The sorted summary lines of the saved drawing.
    std::string Summary() const
    {
        const PyRun run = RunPython(SourceDir() + "/tests/e2e/boundary_summary.py " + Saved());
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++n;
        return n;
    }
    // Imports settings: the defaults exported, the given lines replaced.
    void ImportSettings(const std::vector<std::pair<std::string, std::string>>& changes)
    {
        ASSERT_EQ(::ImportSettings(m_Folder, changes), "");
    }

    std::filesystem::path m_Folder;
};

TEST_F(BoundaryCommand, FloorPlanGetsTheOutlinesOfItsClosedRooms)
{
    const HostRun run = Run(FloorPlan(), {"VLMR", "ALL", ""});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const size_t box = run.output.find("[Dialog] VELMORA: #206 | Status: | Processing completed...");
    ASSERT_NE(box, std::string::npos) << run.output;
    EXPECT_NE(run.output.substr(box, run.output.find('\n', box) - box).find(" <2>"), std::string::npos) << run.output;
    const std::string summary = Summary();
    // The hall stays open: its south wall has a gap wider than the tolerance.
    EXPECT_EQ(Count(summary, "LWPOLYLINE layer=Velmora rgb=255,0,0 closed=1 width=0.1"), 2u) << summary;
    EXPECT_NE(summary.find(kRoomArea), std::string::npos) << summary;
    EXPECT_NE(summary.find(kBayRoomArea), std::string::npos) << summary;
    EXPECT_EQ(Count(summary, "BLOCK Klv_Tmp_Btr_1"), 0u) << "the run's own block is gone\n" << summary;
    EXPECT_NE(summary.find("AUDIT errors=0"), std::string::npos) << summary;
    // The walls themselves are left as they were.
    const std::string saved = ReadAll(Saved());
    EXPECT_EQ(Count(saved, "\nLINE\n"), Count(ReadAll(FloorPlan()), "\nLINE\n"));
}

TEST_F(BoundaryCommand, SolidHatchesWhenTheSettingsAskForThem)
{
    ImportSettings({{"m_genatate_solid_shape = 0", "m_genatate_solid_shape = 1"},
                    {"m_genetate_polyline = 1", "m_genetate_polyline = 0"},
                    {"m_generate_wipeout = 0", "m_generate_wipeout = 1"}});
    ASSERT_EQ(Run(FloorPlan(), {"VLMR", "ALL", ""}).exitCode, 0);
    const std::string summary = Summary();
    // A hatch ignores the wipeout setting.
    EXPECT_EQ(Count(summary, "HATCH layer=Velmora rgb=255,0,0 pattern=SOLID solid=1"), 2u) << summary;
    EXPECT_EQ(Count(summary, "LWPOLYLINE"), 0u) << summary;
    EXPECT_EQ(Count(summary, "WIPEOUT"), 0u) << summary;
    EXPECT_NE(summary.find(kBayRoomArea), std::string::npos) << summary;
    EXPECT_NE(summary.find("AUDIT errors=0"), std::string::npos) << summary;
}

TEST_F(BoundaryCommand, WipeoutsGroupedWithTheirPolylines)
{
    ImportSettings({{"m_generate_wipeout = 0", "m_generate_wipeout = 1"},
                    {"m_favorite_layer_name = Velmora", "m_favorite_layer_name = Outlines"}});
    ASSERT_EQ(Run(FloorPlan(), {"VLMR", "ALL", ""}).exitCode, 0);
    const std::string summary = Summary();
    EXPECT_EQ(Count(summary, "LWPOLYLINE layer=Outlines"), 2u) << summary;
    EXPECT_EQ(Count(summary, "WIPEOUT layer=Outlines"), 2u) << summary;
    EXPECT_EQ(Count(summary, "GROUP LWPOLYLINE WIPEOUT"), 2u) << summary;
    EXPECT_NE(summary.find("LAYER Outlines locked=0"), std::string::npos) << summary;
    EXPECT_NE(summary.find("AUDIT errors=0"), std::string::npos) << summary;
}

TEST_F(BoundaryCommand, PickfirstSelectionIsTakenWithoutAPrompt)
{
    const HostRun run = Run(FloorPlan(), {"@pick C -2,-1 4.5,9", "VLMR"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Select objects"), std::string::npos) << run.output;
    const std::string summary = Summary();
    // The crossing window takes the west room and pieces of walls that stay open.
    EXPECT_EQ(Count(summary, "LWPOLYLINE"), 1u) << summary;
    EXPECT_NE(summary.find(kBayRoomArea), std::string::npos) << summary;
}

TEST_F(BoundaryCommand, CancelledWorkWritesNothing)
{
    const HostRun run = Run(FloorPlan(), {"VLMR", "ALL", "", "@key ESC"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("<333>"), std::string::npos) << run.output;
    const std::string summary = Summary();
    EXPECT_EQ(Count(summary, "LWPOLYLINE"), 0u) << summary;
    EXPECT_EQ(Count(summary, "BLOCK Klv_Tmp_Btr_1"), 0u) << summary;
}

TEST_F(BoundaryCommand, LockedLayersAreLockedAgainAfterTheRun)
{
    const std::string drawing = (m_Folder / "locked.dxf").string();
    WriteAll(m_Folder / "make.py", R"(import sys, ezdxf
doc = ezdxf.new('R2010')
doc.layers.add('WALLS').lock()
doc.layers.add('Velmora').lock()
msp = doc.modelspace()
for a, b in (((0, 0), (3, 0)), ((3, 0), (3, 2)), ((3, 2), (0, 2)), ((0, 2), (0, 0))):
    msp.add_line(a, b, dxfattribs={'layer': 'WALLS'})
doc.saveas(sys.argv[1])
)");
    ASSERT_EQ(RunPython((m_Folder / "make.py").string() + " " + drawing).status, 0);
    ASSERT_EQ(Run(drawing, {"VLMR", "ALL", ""}).exitCode, 0);
    const std::string summary = Summary();
    // The output layer was locked too: the outline is written onto it all the same.
    EXPECT_NE(summary.find("LWPOLYLINE layer=Velmora rgb=255,0,0 closed=1 width=0.1 area=6.00"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("LAYER WALLS locked=1"), std::string::npos) << summary;
    EXPECT_NE(summary.find("LAYER Velmora locked=1"), std::string::npos) << summary;
}

}  // namespace
