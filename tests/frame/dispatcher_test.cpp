/*
 * Runs whole commands from scripted input and checks the transcript, the boxes, the selection and
 * the saved settings. The fixture records the number of live GDI objects before a test and
 * compares it afterwards, along with open selection sets and the context pointer, so each test
 * also checks that its command cleaned up. Input is queued before the command starts, because the
 * command reads it while running.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "frame_fixture.h"
#include "app/CommandDispatcher.h"
#include "db/acdb.h"
#include "ed/selectionhost.h"
#include "frame/AppContext.h"
#include "frame/ResultCodes.h"
#include "win/win32.h"

namespace {

// Appending hands the line to the database, but it is still open for write and has to be closed,
// like the table and the block record. Objects left open would block a later open by the command
// under test.
AcDbObjectId AddLine(double x1, double y1, double x2, double y2)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite), Acad::eOk);
    table->close();
    auto* line = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
    line->close();
    space->close();
    return id;
}

class DispatcherTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        cadhost::ClearPickfirst();
        cadhost::FreeAllSelectionSets();
        m_Line = AddLine(0, 0, 10, 0);
        // Taken after the base setup, so only objects made by the test itself count as a
        // difference.
        m_Brushes = cadhost::LiveGdiObjects();
    }
    void TearDown() override
    {
        // Every run frees what it made and leaves no context behind.
        EXPECT_EQ(cadhost::OpenSelectionSetCount(), 0);
        EXPECT_EQ(cadhost::LiveGdiObjects(), m_Brushes);
        EXPECT_EQ(g_pAppContext, nullptr);
        cadhost::ClearPickfirst();
        FrameFixture::TearDown();
    }
    // Joins kind and result, as in "Dialog:2", so that one comparison covers the number of boxes,
    // their order and how each was closed.
    std::vector<std::wstring> Kinds() const
    {
        std::vector<std::wstring> kinds;
        for (const auto& box : cadhost::ShownBoxes())
            kinds.push_back(box.kind + L":" + std::to_wstring(box.result));
        return kinds;
    }
    bool SettingsSaved() const { return std::filesystem::exists(m_Folder / "Velmora" / "Velmora.settings"); }
    AcDbObjectId m_Line;
    int m_Brushes = 0;
};

const std::wstring kBanner = L"\nVelmora v. 1.0.0 started...";
// Message 0 with $d1 and $d2 replaced by the two keywords.
const std::wstring kPrompt = L"Select objects or [SEttings/ABout]:";

// `boxes` uses the form that Kinds() returns, and `pickfirstAfter` tells whether a selection is
// left after the command.
struct RoadCase {
    const char* name;
    bool cmdecho;
    bool pickfirst;
    std::vector<std::wstring> input;
    bool prompted;
    std::vector<std::wstring> boxes;
    bool pickfirstAfter;
};

void PrintTo(const RoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class BoundaryRoadTest : public DispatcherTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(BoundaryRoadTest, RunsItsStepsInOrder)
{
    const RoadCase& c = GetParam();
    if (!c.cmdecho)
        cadhost::SetSysVar(L"CMDECHO", L"0");
    if (c.pickfirst)
        cadhost::SetPickfirst({m_Line});
    cadhost::PushInputLines(c.input);
    RunCommand(COMMAND_BOUNDARY);

    const std::wstring transcript = cadhost::TranscriptText();
    const size_t banner = transcript.find(kBanner), prompt = transcript.find(kPrompt);
    // Comparing two truth values also catches a banner that appears although CMDECHO is off.
    EXPECT_EQ(banner != std::wstring::npos, c.cmdecho) << transcript;
    EXPECT_EQ(prompt != std::wstring::npos, c.prompted) << transcript;
    // The order is checked only when both texts are expected, as a missing one would be npos, the
    // largest value.
    if (c.cmdecho && c.prompted) {
        EXPECT_LT(banner, prompt);
    }
    EXPECT_EQ(Kinds(), c.boxes);
    EXPECT_EQ(!cadhost::Pickfirst().empty(), c.pickfirstAfter);
    EXPECT_TRUE(SettingsSaved()) << "the settings are saved at the end of every run";
    // Leftover input would mean that the command stopped before it had read its whole script.
    EXPECT_EQ(cadhost::PendingInput(), 0u);
}

// "ALL" followed by an empty line ends the selection and leads to the dialog. An existing
// selection skips the prompt and is used up. "ab" is the short form of ABout; the prompt is still
// waiting after that box, so the script needs ESC to leave. Names hold letters only, because they
// become part of the test names.
INSTANTIATE_TEST_SUITE_P(Cases, BoundaryRoadTest, ::testing::Values(
    RoadCase{"cancelled", true, false, {L"ESC"}, true, {}, false},
    RoadCase{"enterWithNothing", true, false, {L""}, true, {}, false},
    RoadCase{"quiet", false, false, {L"ESC"}, true, {}, false},
    RoadCase{"selected", true, false, {L"ALL", L""}, true, {L"Dialog:2"}, false},
    RoadCase{"cancelledWork", true, false, {L"ALL", L"", L"@key ESC"}, true, {L"Dialog:333"}, false},
    RoadCase{"pickfirst", true, true, {}, false, {L"Dialog:2"}, false},
    RoadCase{"aboutAtPrompt", true, false, {L"ab", L"@box CLOSE", L"ESC"}, true, {L"TaskDialog:8"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatcherTest, ConfigurationCommandMakesAJobTooAndLeavesThePickfirstSelection)
{
    cadhost::SetPickfirst({m_Line});
    // ESC answers the mode prompt, so neither import nor export runs, and the settings are saved
    // all the same.
    cadhost::PushInput(L"ESC");
    RunCommand(COMMAND_CONFIG);
    const std::wstring transcript = cadhost::TranscriptText();
    EXPECT_NE(transcript.find(kBanner), std::wstring::npos);
    EXPECT_NE(transcript.find(L"\nSelect config mode [IMport/EXport] <IMport>: "), std::wstring::npos) << transcript;
    EXPECT_EQ(transcript.find(kPrompt), std::wstring::npos);
    // Unlike the boundary command, this one does not consume the selection.
    EXPECT_EQ(cadhost::Pickfirst().size(), 1u);
    EXPECT_TRUE(SettingsSaved());
}

TEST_F(DispatcherTest, ARunWithoutASettingsFolderGoesOnWithOneMessage)
{
    std::filesystem::path blocker = m_Folder / "blocked";
    { std::ofstream(blocker) << "x"; }
    ::setenv("APPDATA", (blocker / "deeper").c_str(), 1);
    // The failure must be reported as a box and not escape as an exception into the host.
    EXPECT_NO_THROW(OnBoundaryCommand());
    auto boxes = cadhost::ShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, 0x30);
    EXPECT_EQ(boxes[0].text.rfind(L"Error 105-02", 0), 0u) << boxes[0].text;
}

}  // namespace
