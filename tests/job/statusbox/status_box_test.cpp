// The status box as the boundary command runs it: the stages it starts, the
// status it ends on, its end codes, the elapsed time's text, and the pictures
// and labels it is made of.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <boost/thread/thread.hpp>

#include "job_fixture.h"
#include "base/hostio.h"
#include "frame/AppContext.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "job/DivData.h"
#include "job/statusbox/DataDialog.h"
#include "job/statusbox/GdiPlusBitmap.h"
#include "job/statusbox/ParentBackground.h"
#include "resources/MessageIds.h"
#include "win/atlwin.h"
#include "win/gdi.h"
#include "win/gdihost.h"
#include "win/window.h"

namespace {

class StatusBoxTest : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        // The context reads the settings file of the profile: a folder of this
        // process's own, not the user's, which another run may be writing.
        m_AppData = std::filesystem::temp_directory_path() / ("vlmr_statusbox_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_AppData);
        std::filesystem::create_directories(m_AppData);
        const char* appData = std::getenv("APPDATA");
        m_HadAppData = appData != nullptr;
        m_OldAppData = appData ? appData : "";
        ::setenv("APPDATA", m_AppData.c_str(), 1);
        // The box's template and pictures are the module's.
        const char* bin = std::getenv("VLMR_BIN_DIR");
        g_hInstance = cadhost::ModuleForPath(cadhost::FromUtf8(std::string(bin ? bin : ".") + "/Velmora.arx"));
        ATL::_AtlBaseModule.SetResourceInstance(g_hInstance);
        cadhost::ClearTranscript();
        cadhost::ClearInput();
        m_Context = std::make_unique<CAppContext>();
        g_WorkStage = 0;
    }
    void TearDown() override
    {
        m_Job.reset();
        m_Context.reset();
        g_AbortFlag = false;
        std::error_code ec;
        std::filesystem::remove_all(m_AppData, ec);
        // Later tests of this process find the profile they started with.
        if (m_HadAppData)
            ::setenv("APPDATA", m_OldAppData.c_str(), 1);
        else
            ::unsetenv("APPDATA");
        JobTest::TearDown();
    }
    // Runs the box on a fresh job; the transcript line it left.
    INT_PTR Run(std::wstring& line)
    {
        m_Job = std::make_unique<CDivData>();
        CDataDialog box;
        const INT_PTR code = box.DoModal(nullptr);
        const std::wstring text = cadhost::TranscriptText();
        const size_t at = text.find(L"[Dialog] VELMORA: #206");
        line = at == std::wstring::npos ? std::wstring() : text.substr(at, text.find(L'\n', at) - at);
        return code;
    }
    void addSquare(double x, double y, double side)
    {
        cadhost::SetPickfirst({addLine(x, y, x + side, y), addLine(x + side, y, x + side, y + side),
                               addLine(x + side, y + side, x, y + side), addLine(x, y + side, x, y)});
    }

    // The polylines in model space.
    static size_t CountOutlines()
    {
        size_t outlines = 0;
        AcDbObjectPointer<AcDbBlockTableRecord> space(cadhost::db::ModelSpaceId(), AcDb::kForRead);
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbEntity* entity = nullptr;
            if (it->getEntity(entity, AcDb::kForRead) == Acad::eOk) {
                outlines += entity->isA() == AcDbPolyline::desc();
                entity->close();
            }
        }
        delete it;
        return outlines;
    }

    std::filesystem::path m_AppData;
    bool m_HadAppData = false;
    std::string m_OldAppData;
    std::unique_ptr<CAppContext> m_Context;
    std::unique_ptr<CDivData> m_Job;
};

struct StageCase {
    const char* name;
    void (*draw)(StatusBoxTest&);
    int stage;
    const wchar_t* lastStatus;
    size_t outlines;
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

class StatusBoxStages : public StatusBoxTest, public ::testing::WithParamInterface<StageCase> {
public:
    void DrawSquare() { addSquare(0, 0, 4); }
    void DrawLine() { cadhost::SetPickfirst({addLine(0, 0, 4, 0)}); }
};

TEST_P(StatusBoxStages, EndsByItselfWithTheStatusTheStagesReached)
{
    GetParam().draw(*this);
    std::wstring line;
    EXPECT_EQ(Run(line), IDCANCEL);
    EXPECT_EQ(g_WorkStage, GetParam().stage);
    EXPECT_FALSE(g_AbortFlag);
    // The elapsed time may follow when the clock label was rewritten only a few times.
    EXPECT_NE(line.find(std::wstring(L"#206 | Status: | ") + GetParam().lastStatus), std::wstring::npos)
        << cadhost::ToUtf8(line);
    EXPECT_NE(line.find(L" <2>"), std::wstring::npos) << cadhost::ToUtf8(line);
    EXPECT_EQ(CountOutlines(), GetParam().outlines);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StatusBoxStages,
    ::testing::Values(
        StageCase{"NothingSelected", [](StatusBoxTest&) {}, 0, L"Data preparation is in progress...", 0},
        StageCase{"NoLoop", [](StatusBoxTest& t) { static_cast<StatusBoxStages&>(t).DrawLine(); }, 1,
                  L"Processing is in progress...", 0},
        StageCase{"OneLoop", [](StatusBoxTest& t) { static_cast<StatusBoxStages&>(t).DrawSquare(); }, 2,
                  L"Processing completed...", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A status box that cancels the way a user would at one moment of the run:
// when the status line reaches a stage, with Escape (IDCANCEL) or the close
// box; in the closing pause, once the work thread has said it is done (which
// it does just after the last status, on a loaded machine not at once).
class CCancellingBox : public CDataDialog {
public:
    CCancellingBox(LPARAM status, UINT message, bool workDone)
        : m_Status(status), m_Message(message), m_WorkDone(workDone)
    {
    }
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                              DWORD dwMsgMapID) override
    {
        const BOOL handled = CDataDialog::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);
        if (uMsg == WM_USER + 1 && lParam == m_Status && m_Message) {
            const UINT message = m_Message;
            m_Message = 0;
            for (int waited = 0; m_WorkDone && m_bRunning && waited < 10000; ++waited)
                boost::this_thread::sleep(boost::posix_time::milliseconds(1));
            ::SendMessageW(hWnd, message, message == WM_COMMAND ? IDCANCEL : 0, 0);
        }
        return handled;
    }

private:
    LPARAM m_Status;
    UINT m_Message;
    bool m_WorkDone;
};

struct CancelCase {
    const char* name;
    const wchar_t* script;  // a line for the box as it opens, or none
    LPARAM status;          // the status line at which the box is cancelled
    UINT message;
    bool workDone;  // the box is cancelled once the work thread is done
    INT_PTR code;
    bool outlines;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class StatusBoxCancel : public StatusBoxTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(StatusBoxCancel, EndsWith333WhileTheWorkRunsAnd2OnceItIsDone)
{
    const CancelCase& c = GetParam();
    // A grid of crossing lines: the computation takes a while.
    std::vector<AcDbObjectId> lines;
    for (int i = 0; i <= 30; ++i) {
        lines.push_back(addLine(0, i, 30, i));
        lines.push_back(addLine(i, 0, i, 30));
    }
    cadhost::SetPickfirst(lines);
    if (c.script)
        cadhost::PushInput(c.script);
    m_Job = std::make_unique<CDivData>();
    CCancellingBox box(c.status, c.message, c.workDone);
    EXPECT_EQ(box.DoModal(nullptr), c.code);
    EXPECT_EQ(g_AbortFlag, c.code == DIALOG_RESULT_CANCELLED);
    EXPECT_EQ(cadhost::PendingInput(), 0u);
    EXPECT_EQ(CountOutlines() > 0, c.outlines);
    const std::wstring transcript = cadhost::TranscriptText();
    const size_t at = transcript.find(L"[Dialog] VELMORA: #206");
    ASSERT_NE(at, std::wstring::npos) << cadhost::ToUtf8(transcript);
    const std::wstring end = c.code == DIALOG_RESULT_CANCELLED ? L"<333>" : L"<2>";
    EXPECT_NE(transcript.find(end, at), std::wstring::npos) << cadhost::ToUtf8(transcript.substr(at));
    EXPECT_NE(cadhost::DebugLogText().find(L"\n--D OnCancel---"), std::wstring::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, StatusBoxCancel,
    ::testing::Values(
        // Before the work thread has run: the box is running from its first moment.
        CancelCase{"escape_as_it_opens", L"@key ESC", 0, 0, false, DIALOG_RESULT_CANCELLED, false},
        CancelCase{"escape_in_the_computation", nullptr, IDS_STATUS_PROCESSING, WM_COMMAND, false,
                   DIALOG_RESULT_CANCELLED, false},
        CancelCase{"close_box_in_the_computation", nullptr, IDS_STATUS_PROCESSING, WM_CLOSE, false,
                   DIALOG_RESULT_CANCELLED, false},
        // The outlines are written: Escape in the closing pause is no cancel.
        CancelCase{"escape_in_the_closing_pause", nullptr, IDS_STATUS_COMPLETED, WM_COMMAND, true, IDCANCEL, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatusBoxText, ElapsedTimeShowsMinutesSecondsAndHundredths)
{
    struct Case {
        double seconds;
        const wchar_t* text;
    };
    for (const Case& c : {Case{0.0, L"Elapsed time: 00:00.00"}, Case{2.7, L"Elapsed time: 00:02.70"},
                          Case{59.999, L"Elapsed time: 00:59.99"}, Case{61.5, L"Elapsed time: 01:01.50"},
                          Case{3600.25, L"Elapsed time: 00:00.25"}, Case{3599.0, L"Elapsed time: 59:59.00"}})
        EXPECT_EQ(CDataDialog::FormatElapsed(L"Elapsed time:", c.seconds), c.text) << c.seconds;
}

TEST_F(StatusBoxTest, PicturesLoadByIdAndAMissingOneLeavesTheLoaderEmpty)
{
    GResource image;
    EXPECT_FALSE(image.Load(142, L"PNG_DATA", g_hInstance));
    EXPECT_EQ(image.m_pBitmap, nullptr);
    EXPECT_EQ(image.m_hBuffer, nullptr);
    ASSERT_TRUE(image.Load(130, L"PNG_DATA", g_hInstance));
    ASSERT_NE(image.m_pBitmap, nullptr);
    EXPECT_EQ(image.m_pBitmap->GetWidth(), 103u);
    EXPECT_EQ(image.m_pBitmap->GetHeight(), 56u);
    ASSERT_TRUE(image.Load(140, L"PNG_DATA", g_hInstance));
    EXPECT_EQ(image.m_pBitmap->GetWidth(), 850u);
    image.Empty();
    EXPECT_EQ(image.m_pBitmap, nullptr);
    EXPECT_EQ(image.m_hBuffer, nullptr);
}

// A parent that paints its left half red and its right half blue.
LRESULT CALLBACK TwoColourProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(window, &client);
        const int half = client.right / 2;
        RECT left{0, 0, half, client.bottom}, right{half, 0, client.right, client.bottom};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(reinterpret_cast<HDC>(wParam), &left, red);
        FillRect(reinterpret_cast<HDC>(wParam), &right, blue);
        DeleteObject(red);
        DeleteObject(blue);
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(StatusBoxTest, AControlsBackgroundBrushShowsWhatItsParentPaintsBehindIt)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = TwoColourProc;
    wc.lpszClassName = L"VlmrTwoColour";
    RegisterClassExW(&wc);
    HWND parent = CreateWindowExW(0, L"VlmrTwoColour", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 50, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    // Two labels, one over each half.
    for (const int x : {10, 110}) {
        HWND label = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, x, 10, 50, 20, parent, nullptr,
                                     nullptr, nullptr);
        HBRUSH brush = CreateParentBackgroundBrush(label, parent);
        ASSERT_NE(brush, nullptr);
        HDC dc = cadhost::CreateRasterDC(50, 20);
        HGDIOBJ old = SelectObject(dc, brush);
        PatBlt(dc, 0, 0, 50, 20, PATCOPY);
        SelectObject(dc, old);
        EXPECT_EQ(cadhost::DcPixel(dc, 25, 10), x < 100 ? 0xFFFF0000u : 0xFF0000FFu) << x;
        cadhost::FreeRasterDC(dc);
        DeleteObject(brush);
    }
    DestroyWindow(parent);
}

}  // namespace
