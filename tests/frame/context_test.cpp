/*
 * Checks what a CAppContext sets up and clears away: message table, brushes, tolerances, settings
 * record and paths. The context publishes itself in globals for its lifetime, so tests that need
 * two of them end the first before building the second. Locale and APPDATA are read from the
 * surroundings and are therefore set before construction.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "frame_fixture.h"
#include "frame/AppContext.h"
#include "frame/Globals.h"
#include "frame/PlaneTolerance.h"
#include "frame/SettingsData.h"
#include "win/win32.h"

namespace {

class ContextTest : public FrameFixture {};

struct LocaleTexts {
    int locale;
    int id;
    const wchar_t* text;
};

void PrintTo(const LocaleTexts& c, std::ostream* os)
{
    *os << c.locale << ":" << c.id;
}

class MessageTableTest : public FrameFixture, public ::testing::WithParamInterface<LocaleTexts> {};

TEST_P(MessageTableTest, HoldsTheTextOfTheRunsLanguage)
{
    cadhost::SetProductLocale(GetParam().locale);
    CAppContext context;
    EXPECT_EQ(context.GetMessageText(GetParam().id), GetParam().text);
}

// Locale 1031 gets the English texts, including the English help file. In the keyword lists the
// words before the underscore are the local ones and those after it the global ones, in the same
// order; the capitals mark the abbreviation a user may type.
INSTANTIATE_TEST_SUITE_P(Texts, MessageTableTest, ::testing::Values(
    LocaleTexts{1033, 0, L"Select objects or [$d1/$d2]:"},
    LocaleTexts{1033, 10, L"Message"},
    LocaleTexts{1033, 250, L"SEttings ABout _ SEttings ABout"},
    LocaleTexts{1033, 500, L"Velmora-EN.chm"},
    LocaleTexts{1033, 1040, L"VELMORA"},
    LocaleTexts{1033, 1050, L"Velmora"},
    LocaleTexts{1033, 3000, L"Velmora for AutoCAD"},
    LocaleTexts{1033, 3010, L"Website: <a href=\"101*https://velmora.example/index.html\">velmora.example</a>"},
    LocaleTexts{1033, 3015, L"Feedback: <a href=\"101*https://velmora.example/contactus.php\">contact form</a>"},
    LocaleTexts{1033, 12120, L"IMport EXport _ IMport EXport"},
    LocaleTexts{1033, 12200, L"\nSelect config mode [IMport/EXport] <IMport>: "},
    LocaleTexts{1033, 13000, L"\nEnter a full path of the config file (*.ini):"},
    LocaleTexts{1033, 15203, L"m_genatate_solid_shape"},
    LocaleTexts{1031, 0, L"Select objects or [$d1/$d2]:"},
    LocaleTexts{1031, 500, L"Velmora-EN.chm"},
    LocaleTexts{1049, 0, L"Выберите объекты [$d1/$d2]:"},
    LocaleTexts{1049, 10, L"Сообщение"},
    LocaleTexts{1049, 250, L"НАстройки ИНформация _ SEttings ABout"},
    LocaleTexts{1049, 500, L"Velmora-RU.chm"},
    LocaleTexts{1049, 1040, L"VELMORA"},
    LocaleTexts{1049, 1050, L"Velmora"},
    LocaleTexts{1049, 12120, L"ИМпорт ЭКспорт _ IMport EXport"},
    LocaleTexts{1049, 12200, L"\nВыберите режим конфигурации [ИМпорт/ЭКспорт] <ИМпорт>: "},
    LocaleTexts{1049, 13000, L"\nВведите полный путь файла конфигурации (*.ini): "},
    LocaleTexts{1049, 15203, L"m_genatate_solid_shape"}));

TEST_F(ContextTest, RussianTableTranslatesEveryTextButTheSharedOnes)
{
    cadhost::SetProductLocale(1033);
    MessageTable english;
    {
        // The inner scope ends the English context before the Russian one is built.
        CAppContext context;
        // Copied, because the context's own table goes away at the end of this scope.
        english = context.GetMessageTable();
    }
    cadhost::SetProductLocale(1049);
    CAppContext context;
    const MessageTable& russian = context.GetMessageTable();
    // Equal sizes, together with each English id being found below, prove that both tables have
    // the same ids.
    ASSERT_EQ(russian.size(), english.size());
    for (const auto& [id, text] : english) {
        // Fatal, because at() would throw for an id that is missing.
        ASSERT_EQ(russian.count(id), 1u) << id;
        // Web links, names and INI keys are the same in both languages.
        const bool shared = id == 1040 || id == 1050 || id == 2000 || id == 2010 || id >= 15090;
        if (shared)
            EXPECT_EQ(russian.at(id), text) << id;
        else
            EXPECT_NE(russian.at(id), text) << id;
    }
}

TEST_F(ContextTest, FillPlaceholderEditsTheHighestEntryOnceAndKeepsEmptyFills)
{
    CAppContext context;
    // FillPlaceholder takes no target id: it edits the entry with the highest id, which 90000
    // makes this one.
    context.AddMessage(90000, L"$d1 and $d1, $d2, $d3");
    // An int is looked up as a message id, so 10 becomes "Message", and only the first $d1 is
    // replaced. The three calls after it have no usable text and leave their placeholders
    // standing.
    context.FillPlaceholder(1, boost::any(10));                   // a message id
    context.FillPlaceholder(2, boost::any(std::wstring()));       // an empty text
    context.FillPlaceholder(3, boost::any(424242));               // an id without entry
    context.FillPlaceholder(4, boost::any(3.5));                  // neither id nor text
    EXPECT_EQ(context.GetMessageText(90000), L"Message and $d1, $d2, $d3");
    // The first $d1 is gone by now, so the same call reaches the second one.
    context.FillPlaceholder(1, boost::any(std::wstring(L"x")));
    EXPECT_EQ(context.GetMessageText(90000), L"Message and x, $d2, $d3");
    // An id without an entry reads as an empty text.
    EXPECT_EQ(context.GetMessageText(424242), L"");
}

TEST(FillPlaceholderText, ReplacesTheFirstPlaceholderOfItsNumberOnly)
{
    EXPECT_EQ(FillPlaceholderText(L"$d1 for $d2, $d1", 1, L"x"), L"x for $d2, $d1");
    // This plain function does insert an empty text and so removes the placeholder. Leaving it in
    // place for an empty fill is a rule of the context's method alone.
    EXPECT_EQ(FillPlaceholderText(L"$d1 for $d2", 2, L""), L"$d1 for ");
    EXPECT_EQ(FillPlaceholderText(L"$d1 for $d2", 3, L"x"), L"$d1 for $d2");
}

TEST_F(ContextTest, TwoRunsEachGetFreshStateAndLeaveNothingDangling)
{
    // Counts are compared with these starting values, as other objects may be alive in the process
    // already.
    const int liveBefore = cadhost::LiveGdiObjects();
    const int failedBefore = cadhost::FailedGdiDeletes();
    for (int run = 0; run < 2; ++run) {
        // Spoiled on purpose before each run: the constructor has to bring both tolerances back to
        // 0.001.
        g_PlaneTol.setEqualPoint(0.5);
        g_PlaneTol.setEqualVector(0.5);
        if (g_pSettings)
            g_pSettings->m_polyline_width = 42.0;  // must not survive into the next run
        {
            CAppContext context;
            EXPECT_EQ(g_pAppContext, &context);
            EXPECT_DOUBLE_EQ(g_PlaneTol.equalPoint(), 0.001);
            EXPECT_DOUBLE_EQ(g_PlaneTol.equalVector(), 0.001);
            // The two extra objects are the back brush and the pane brush checked below.
            EXPECT_EQ(cadhost::LiveGdiObjects(), liveBefore + 2);
            COLORREF back = 0, pane = 0;
            ASSERT_TRUE(cadhost::BrushColor(g_hBackBrush, back));
            ASSERT_TRUE(cadhost::BrushColor(g_hPaneBrush, pane));
            // A COLORREF stores blue, green and red from high to low byte, so this is red 220,
            // green 231 and blue 231.
            EXPECT_EQ(back, 0xE7E7DCu);
            EXPECT_EQ(pane, 0xDDDDD2u);
            ASSERT_NE(g_pSettings, nullptr);
            EXPECT_DOUBLE_EQ(g_pSettings->m_polyline_width, 0.1) << "each run has a record of its own";
            EXPECT_EQ(context.GetSettingsPathList().size(), 1u);
            EXPECT_EQ(context.GetSettingsFolderPath().string(), (m_Folder / "Velmora").string());
            EXPECT_TRUE(std::filesystem::is_directory(m_Folder / "Velmora"));
        }
        // The context has left its scope here, so its destructor must have cleared the globals and
        // deleted both brushes.
        EXPECT_EQ(g_pAppContext, nullptr);
        EXPECT_EQ(g_hBackBrush, nullptr);
        EXPECT_EQ(g_hPaneBrush, nullptr);
        EXPECT_EQ(cadhost::LiveGdiObjects(), liveBefore);
    }
    // A brush deleted twice would not change the live count but would count as a failed deletion.
    EXPECT_EQ(cadhost::FailedGdiDeletes(), failedBefore);
    EXPECT_NE(cadhost::DebugLogText().find(L"\nNum Threads: "), std::wstring::npos);
}

TEST_F(ContextTest, ModulePathsComeFromTheInstance)
{
    CAppContext context;
    EXPECT_EQ(context.GetModuleFilePath().filename(), "Velmora.arx");
    EXPECT_EQ(context.GetModuleFolderPath(), context.GetModuleFilePath().parent_path());
    EXPECT_EQ(GetModuleFolder(), context.GetModuleFolderPath());
    EXPECT_EQ(context.GetHelpFileName(), L"Velmora-EN.chm");
}

TEST_F(ContextTest, SettingsFolderThatCannotBeMadeLeavesTheDefaultsWithOneMessage)
{
    // A file where the folder should be, or in place of the profile itself.
    std::filesystem::path blocker = m_Folder / "blocked";
    { std::ofstream(blocker) << "x"; }
    // A folder cannot be made beneath a regular file, so both paths fail: the first has the file
    // as its parent, the second is the file itself.
    for (const std::filesystem::path& appData : {blocker / "deeper", blocker}) {
        ::setenv("APPDATA", appData.c_str(), 1);
        cadhost::ClearShownBoxes();
        const int liveBefore = cadhost::LiveGdiObjects();
        {
            CAppContext context;
            ASSERT_NE(g_pSettings, nullptr);
            EXPECT_EQ(g_pSettings->m_favorite_layer_name, CSettingsData().m_favorite_layer_name);
            context.SaveSettings(*g_pSettings);  // nowhere to write: no second message
        }
        auto boxes = cadhost::ShownBoxes();
        // The failed setup and the later save together give one box; the save stays silent.
        ASSERT_EQ(boxes.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test and the rest
        // of the message stays free.
        EXPECT_EQ(boxes[0].text.rfind(L"Error 105-02", 0), 0u) << boxes[0].text;
        EXPECT_EQ(g_pAppContext, nullptr);
        EXPECT_EQ(cadhost::LiveGdiObjects(), liveBefore);
        // The file in the way must not be deleted or replaced to make room for the folder.
        EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
    }
}

TEST_F(ContextTest, ExpandEnvironmentPathTooLongForItsBufferIsAFailure)
{
    ::setenv("VLMR_LONG", std::string(300, 'a').c_str(), 1);
    CAppContext context;
    // Emptied after the context is built, so that only the expansion's own message is counted.
    cadhost::ClearShownBoxes();
    EXPECT_EQ(ExpandEnvironmentPath(L"%VLMR_LONG%"), L"");
    auto boxes = cadhost::ShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Error 447-2-3");
    // A normal expansion works right after the failure. The fixture's folder is the profile, and
    // the forward slash is kept.
    EXPECT_EQ(ExpandEnvironmentPath(L"%APPDATA%/x"), m_Folder.wstring() + L"/x");
}

}  // namespace
