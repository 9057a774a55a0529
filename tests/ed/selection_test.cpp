// Selection prompts answered from the script, the pickfirst set, set bookkeeping.
#include "base/hostio.h"
#include "db/acdb.h"
#include "db/dbhost.h"
#include "ed/editor.h"
#include "ed/selection.h"
#include "ed/selectionhost.h"

#include <gtest/gtest.h>

namespace {

// Filled by RecordKeyword, a plain function pointer that cannot capture a test's locals. SetUp
// empties it, so a test sees just the keywords of its own prompts.
std::vector<std::wstring> g_keywords;

// Stores a copy of the text, since the pointer need not outlive the call, and returns null because
// it has no result buffers to hand back.
resbuf* RecordKeyword(const ACHAR* keyword)
{
    g_keywords.push_back(keyword);
    return nullptr;
}

// Puts a flat line into the working drawing. Call order matters to the tests: the expected sets
// list entities in the order they were added, and the answer L looks for the latest visible one.
AcDbObjectId Line(double x1, double y1, double x2, double y2, const wchar_t* layer = nullptr, bool visible = true)
{
    auto* line = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
    if (layer)
        line->setLayer(layer);
    if (!visible)
        line->setVisibility(AcDb::kInvisible);
    return cadhost::db::AddEntity(line);
}

class Selection : public ::testing::Test {
protected:
    void SetUp() override
    {
        cadhost::db::NewWorkingDrawing();
        cadhost::ClearInput();
        cadhost::ClearTranscript();
        cadhost::FreeAllSelectionSets();
        cadhost::ClearPickfirst();
        acedSSSetKwordCallbackPtr(nullptr);
        g_keywords.clear();
        AcDbObjectId off = cadhost::db::AddLayer(L"Off");
        {
            // The inner block closes the layer record, opened here for write, before a line is put
            // on that layer.
            AcDbObjectPointer<AcDbLayerTableRecord> rec(off, AcDb::kForWrite);
            rec->setIsOff(true);
        }
        // Five lines are made but three are kept by name. The one on the switched-off layer and
        // the invisible one must stay out of the answers, so ALL yields three.
        horizontal = Line(0, 0, 10, 0);
        far = Line(20, 20, 30, 30);
        Line(5, 5, 6, 6, L"Off");
        diagonal = Line(0, 10, 10, 20);
        Line(1, 1, 2, 2, nullptr, false);
    }
    void TearDown() override { cadhost::FreeAllSelectionSets(); }

    // Runs the plug-in's prompt with the lines as the user's answers.
    int prompt(const std::vector<std::wstring>& lines, ads_name ss)
    {
        // The answers are queued before the call, because acedSSGet reads them while it runs.
        cadhost::PushInputLines(lines);
        const ACHAR* prompts[2] = {L"Select objects or [SEttings/ABout]:", L""};
        // The $ option takes the two prompt strings and K turns on the keywords. The list holds
        // the local names, then after the underscore the global ones in the same order.
        return acedSSGet(L"_:$:K", prompts, L"SEttings ABout _ SEttings ABout", nullptr, ss);
    }
    std::vector<AcDbObjectId> ids(const ads_name ss) { return cadhost::SelectionSetIds(ss); }

    AcDbObjectId horizontal, far, diagonal;
};

}  // namespace

TEST_F(Selection, AnswersSelectTheRightEntities)
{
    const std::wstring ms = cadhost::db::HandleText(horizontal) + L" " + cadhost::db::HandleText(far);
    // An empty expected list stands for a prompt that ends with nothing selected. The diagonal
    // runs from (0,10) to (10,20), so between x 0 and 2 it reaches only y 12 and misses the
    // crossing box from y 18, while at x 4 it is at y 14 and enters the box from 13 to 16.
    struct Case {
        std::wstring answer;
        std::vector<AcDbObjectId> expected;
    } cases[] = {
        {L"ALL", {horizontal, far, diagonal}},
        {L"all", {horizontal, far, diagonal}},
        {L"W -1,-1 11,1", {horizontal}},
        {L"W -1,-1 9,1", {}},                      // only partly inside
        {L"C 9,-1 12,1", {horizontal}},            // crosses the end
        {L"C 0,18 2,20", {}},                      // meets the box of the diagonal, not the line
        {L"C 4,13 6,16", {diagonal}},
        {L"L", {diagonal}},                        // the invisible line after it does not count
        {ms, {horizontal, far}},
    };
    for (const Case& c : cases) {
        ads_name ss;
        const int rc = prompt({c.answer, L""}, ss);
        if (c.expected.empty()) {
            // Nothing is freed on this path: no set comes back, and the count after the loop shows
            // that none was left open.
            EXPECT_EQ(rc, RTERROR) << c.answer;
        } else {
            ASSERT_EQ(rc, RTNORM) << c.answer;
            EXPECT_EQ(ids(ss), c.expected) << c.answer;
            acedSSFree(ss);
        }
    }
    EXPECT_EQ(cadhost::OpenSelectionSetCount(), 0);
}

TEST_F(Selection, KeywordsCallTheCallbackWhileThePromptStaysOpen)
{
    acedSSSetKwordCallbackPtr(RecordKeyword);
    ads_name ss;
    // The typed "se" and "AB" are abbreviations in either case; the callback gets the full keyword
    // spelling. Neither ends the prompt nor drops the line picked before them.
    ASSERT_EQ(prompt({L"W -1,-1 11,1", L"se", L"AB", L"C 4,13 6,16", L""}, ss), RTNORM);
    EXPECT_EQ(g_keywords, (std::vector<std::wstring>{L"SEttings", L"ABout"}));
    EXPECT_EQ(ids(ss), (std::vector<AcDbObjectId>{horizontal, diagonal}));
    const std::wstring t = cadhost::TranscriptText();
    EXPECT_NE(t.find(L"Select objects or [SEttings/ABout]: W -1,-1 11,1\n1 found\n"), std::wstring::npos) << t;
    EXPECT_NE(t.find(L"1 found, 2 total\n"), std::wstring::npos) << t;
    acedSSFree(ss);
    resbuf* (*cb)(const ACHAR*) = nullptr;
    acedSSGetKwordCallbackPtr(&cb);
    EXPECT_EQ(cb, &RecordKeyword);
}

TEST_F(Selection, EscapeEnterAndAnExhaustedScript)
{
    // Non-zero values show that the cancelled call itself writes the zero checked below.
    ads_name ss = {7, 7};
    EXPECT_EQ(prompt({L"ALL", L"ESC"}, ss), RTCAN);
    EXPECT_EQ(ss[0], 0);
    EXPECT_EQ(prompt({L"ALL"}, ss), RTCAN);  // the script ends before Enter
    EXPECT_EQ(prompt({L""}, ss), RTERROR);
    // The unreadable answer is reported and the prompt goes on. The second ALL finds the same
    // three lines, so it counts three duplicates and the total stays at three.
    EXPECT_EQ(prompt({L"nonsense", L"ALL", L"ALL", L""}, ss), RTNORM);
    EXPECT_EQ(ids(ss).size(), 3u);
    const std::wstring t = cadhost::TranscriptText();
    EXPECT_NE(t.find(L"*Cancel*\n"), std::wstring::npos);
    EXPECT_NE(t.find(L"*Invalid selection*\n"), std::wstring::npos);
    EXPECT_NE(t.find(L"3 found (3 duplicate), 3 total\n"), std::wstring::npos) << t;
    // Just the last prompt handed out a set. The two cancelled ones had already picked objects and
    // must not leave theirs open.
    EXPECT_EQ(cadhost::OpenSelectionSetCount(), 1);
    acedSSFree(ss);
    EXPECT_EQ(cadhost::OpenSelectionSetCount(), 0);
}

TEST_F(Selection, RemoveModeTakesObjectsOut)
{
    ads_name ss;
    // R switches to removing, so the window takes the horizontal line out of the three; A switches
    // back to adding before Enter ends the prompt.
    ASSERT_EQ(prompt({L"ALL", L"R", L"W -1,-1 11,1", L"A", L"", }, ss), RTNORM);
    EXPECT_EQ(ids(ss), (std::vector<AcDbObjectId>{far, diagonal}));
    acedSSFree(ss);
}

TEST_F(Selection, PickfirstSetComesBackWithImpliedMode)
{
    ads_name ss;
    // Implied mode asks nothing, so no input is queued. Without a pickfirst set it fails and
    // zeroes the name.
    EXPECT_EQ(acedSSGet(L"_I", nullptr, nullptr, nullptr, ss), RTERROR);
    EXPECT_EQ(ss[0], 0);
    EXPECT_EQ(cadhost::SelectPickfirst(L"W -1,-1 11,1"), 1);
    ASSERT_EQ(acedSSGet(L"_I", nullptr, nullptr, nullptr, ss), RTNORM);
    Adesk::Int32 n = 0;
    ASSERT_EQ(acedSSLength(ss, &n), RTNORM);
    EXPECT_EQ(n, 1);
    ads_name ent;
    ASSERT_EQ(acedSSName(ss, 0, ent), RTNORM);
    EXPECT_EQ(acedSSName(ss, 1, ent), RTERROR);
    // Read again, so that the checks below do not depend on what the failed call for index 1 left
    // in the name.
    acedSSName(ss, 0, ent);
    AcDbObjectId id;
    ASSERT_EQ(acdbGetObjectId(id, ent), Acad::eOk);
    EXPECT_EQ(id, horizontal);
    ads_name back;
    ASSERT_EQ(acdbGetAdsName(back, id), Acad::eOk);
    EXPECT_EQ(back[0], ent[0]);

    resbuf* pick = nullptr;
    ASSERT_EQ(acedSSGetFirst(nullptr, &pick), RTNORM);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->restype, RTPICKS);
    // The set from the implied selection and the one inside the result buffer are separate open
    // sets, and each needs its own free.
    EXPECT_EQ(cadhost::OpenSelectionSetCount(), 2);
    // The set goes first: its name lives in the buffer that acutRelRb releases.
    acedSSFree(pick->resval.rlname);
    acutRelRb(pick);
    acedSSSetFirst(nullptr, nullptr);
    ads_name none;
    EXPECT_EQ(acedSSGet(L"_I", nullptr, nullptr, nullptr, none), RTERROR);
    acedSSFree(ss);
}

TEST_F(Selection, BadNamesAreRefused)
{
    ads_name bogus = {12345678, 0};
    // Stays -1 if the refused call leaves its output alone.
    Adesk::Int32 n = -1;
    EXPECT_EQ(acedSSLength(bogus, &n), RTERROR);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(acedSSFree(bogus), RTERROR);
    AcDbObjectId id;
    EXPECT_NE(acdbGetObjectId(id, bogus), Acad::eOk);
    ads_name zero = {0, 0};
    EXPECT_EQ(acedSSLength(zero, &n), RTERROR);
}
