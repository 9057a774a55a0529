// The run-time registry, the command stack, F1 help and the main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fixtures/host_state.h"
#include "ed/aced.h"
#include "win/user.h"

namespace {

// Shared by the handlers and the start hook in the order they run. It is global because the
// handlers are plain functions without arguments.
std::vector<std::wstring> g_calls;
void FirstHandler() { g_calls.push_back(L"first"); }
void SecondHandler() { g_calls.push_back(L"second"); }

// Fetches the command stack from the registry as a module would. The stack outlives the test, so a
// test should register only in the two groups that TearDown removes.
class CommandStackTest : public HostStateTest {
protected:
    void SetUp() override
    {
        HostStateTest::SetUp();
        g_calls.clear();
        stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
        ASSERT_NE(stack, nullptr);
    }
    void TearDown() override
    {
        // The results are ignored, since a test may have removed a group itself or never added it.
        stack->removeGroup(L"VLMR_TEST_A");
        stack->removeGroup(L"VLMR_TEST_B");
        // The hook is global too and would otherwise go on writing into g_calls during later
        // tests.
        cadhost::SetCommandStartHook(nullptr);
        HostStateTest::TearDown();
    }
    // The handler that the text typed at the command prompt would run, or empty.
    static std::wstring Run(const std::wstring& typed)
    {
        // Clearing first means the last entry belongs to this call. An empty result says that no
        // command was found, and "?" that one was accepted but no handler ran.
        g_calls.clear();
        if (!cadhost::RunCommandLine(typed))
            return L"";
        return g_calls.empty() ? L"?" : g_calls.back();
    }
    AcEdCommandStack* stack = nullptr;
};

TEST(SysRegistry, HandsOutItsServiceObjects)
{
    AcRxObject* linker = acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER);
    AcRxObject* commands = acrxSysRegistry()->at(ACRX_COMMAND_DOCK);
    ASSERT_NE(linker, nullptr);
    ASSERT_NE(commands, nullptr);
    EXPECT_EQ(AcRxDynamicLinker::cast(linker), acrxDynamicLinker());
    // A cast to the wrong class gives null, so the two services cannot be mistaken for each other.
    EXPECT_EQ(AcEdCommandStack::cast(linker), nullptr);
    EXPECT_EQ(AcRxDynamicLinker::cast(commands), nullptr);
    EXPECT_EQ(acrxSysRegistry()->at(L"NO_SUCH_SERVICE"), nullptr);
    EXPECT_EQ(acrxSysRegistry()->at(nullptr), nullptr);
    // Applications that the host has not loaded cannot be unlocked.
    int notAModule = 0;
    EXPECT_FALSE(acrxDynamicLinker()->unlockApplication(&notAModule));
    EXPECT_FALSE(acrxDynamicLinker()->registerAppMDIAware(&notAModule));
}

TEST_F(CommandStackTest, FindsByLocalOrUnderscoredGlobalName)
{
    // A made-up handle, good enough here because it is only stored and compared, never used as a
    // module.
    const AcRxResourceInstance resources(reinterpret_cast<HINSTANCE>(0x1234));
    ASSERT_EQ(stack->addCommand(L"VLMR_TEST_A", L"_TESTRUN", L"ПРОГОН", ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET,
                                FirstHandler, nullptr, 7, resources),
              0);
    struct Case {
        const wchar_t* typed;
        const wchar_t* handler;
    };
    // The local name matches in any case and with blanks around it, but only in full: "ПРОГ" finds
    // nothing, as commands have no abbreviations the way keywords do.
    const Case cases[] = {
        {L"ПРОГОН", L"first"}, {L"прогон", L"first"}, {L" Прогон ", L"first"}, {L"_TESTRUN", L"first"},
        {L"_testrun", L"first"},
        // The global name is typed with its underscore; the local name is not.
        {L"TESTRUN", L""}, {L"_ПРОГОН", L""}, {L"ПРОГ", L""}, {L"", L""}, {L"_", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.typed), c.handler) << cadhost::ToUtf8(c.typed);

    cadhost::RegisteredCommand found;
    ASSERT_TRUE(cadhost::FindCommand(L"_TESTRUN", found));
    EXPECT_EQ(found.group, L"VLMR_TEST_A");
    // The underscore is dropped when the command is stored.
    EXPECT_EQ(found.globalName, L"TESTRUN");
    EXPECT_EQ(found.localName, L"ПРОГОН");
    EXPECT_EQ(found.flags, ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET);
    EXPECT_EQ(found.resourceInstance, resources.instance());
    EXPECT_EQ(found.functionCode, 7);
}

TEST_F(CommandStackTest, LocalNameDefaultsToTheGlobalName)
{
    ASSERT_EQ(stack->addCommand(L"VLMR_TEST_A", L"TESTRUN", nullptr, ACRX_CMD_MODAL, FirstHandler), 0);
    // With no local name given, the plain global name serves as one, so the text typed without the
    // underscore works here, unlike in the test above.
    EXPECT_EQ(Run(L"testrun"), L"first");
    EXPECT_EQ(Run(L"_testrun"), L"first");
}

TEST_F(CommandStackTest, DuplicatesAndInvalidInputAreRefused)
{
    ASSERT_EQ(stack->addCommand(L"VLMR_TEST_A", L"_TESTRUN", L"TESTLAUF", ACRX_CMD_MODAL, FirstHandler), 0);
    // Within a group, either name being taken is enough for a refusal with 1, and case makes no
    // difference to the group or the names. This call repeats the global name, the next one the
    // local name.
    EXPECT_EQ(stack->addCommand(L"vlmr_test_a", L"_testrun", L"OTHER", ACRX_CMD_MODAL, SecondHandler), 1);
    EXPECT_EQ(stack->addCommand(L"VLMR_TEST_A", L"_OTHER", L"testlauf", ACRX_CMD_MODAL, SecondHandler), 1);
    // A missing handler, group or global name gives 2, which sets bad arguments apart from
    // duplicates.
    EXPECT_EQ(stack->addCommand(L"VLMR_TEST_A", L"_OTHER", L"OTHER", ACRX_CMD_MODAL, nullptr), 2);
    EXPECT_EQ(stack->addCommand(nullptr, L"_OTHER", L"OTHER", ACRX_CMD_MODAL, SecondHandler), 2);
    EXPECT_EQ(stack->addCommand(L"VLMR_TEST_A", nullptr, L"OTHER", ACRX_CMD_MODAL, SecondHandler), 2);
    EXPECT_EQ(Run(L"TESTLAUF"), L"first");
    // None of the refused calls may leave a half-registered command behind.
    EXPECT_EQ(Run(L"OTHER"), L"");
}

TEST_F(CommandStackTest, LaterGroupWinsAndRemoveGroupTakesOnlyItsOwn)
{
    ASSERT_EQ(stack->addCommand(L"VLMR_TEST_A", L"_TESTRUN", L"TESTRUN", ACRX_CMD_MODAL, FirstHandler), 0);
    // The same names are allowed in another group, where they hide the earlier command instead of
    // counting as duplicates.
    ASSERT_EQ(stack->addCommand(L"VLMR_TEST_B", L"_TESTRUN", L"TESTRUN", ACRX_CMD_MODAL, SecondHandler), 0);
    EXPECT_EQ(Run(L"TESTRUN"), L"second");
    EXPECT_EQ(stack->removeGroup(L"vlmr_test_b"), 0);
    // Removing the later group uncovers the first command again, so it was hidden and not
    // replaced.
    EXPECT_EQ(Run(L"TESTRUN"), L"first");
    // The group is already gone, which is reported with 1, as is a null name at the end.
    EXPECT_EQ(stack->removeGroup(L"VLMR_TEST_B"), 1);
    EXPECT_EQ(stack->removeGroup(L"VLMR_TEST_A"), 0);
    EXPECT_EQ(Run(L"_TESTRUN"), L"");
    EXPECT_EQ(stack->removeGroup(nullptr), 1);
}

TEST_F(CommandStackTest, StartHookRunsBeforeTheHandler)
{
    ASSERT_EQ(stack->addCommand(L"VLMR_TEST_A", L"_TESTRUN", L"TESTRUN", ACRX_CMD_USEPICKSET, FirstHandler), 0);
    cadhost::SetCommandStartHook([](const cadhost::RegisteredCommand& c) { g_calls.push_back(L"hook " + c.globalName); });
    g_calls.clear();
    EXPECT_TRUE(cadhost::RunCommandLine(L"TESTRUN"));
    EXPECT_EQ(g_calls, (std::vector<std::wstring>{L"hook TESTRUN", L"first"}));
    g_calls.clear();
    // An unknown command must not reach the hook either, hence the empty list below.
    EXPECT_FALSE(cadhost::RunCommandLine(L"NOSUCHCOMMAND"));
    EXPECT_TRUE(g_calls.empty());
}

TEST(FunctionHelp, RegisteredPerFunctionIgnoringCase)
{
    cadhost::ClearFunctionHelp();
    EXPECT_EQ(acedSetFunHelp(L"C:VLMR", L"/opt/help/Velmora-EN.chm", L"help_index", 0), RTNORM);
    EXPECT_EQ(acedSetFunHelp(nullptr, L"x.chm", L"t", 0), RTERROR);
    cadhost::FunctionHelp help;
    ASSERT_TRUE(cadhost::GetFunctionHelp(L"c:vlmr", help));
    EXPECT_EQ(help.file, L"/opt/help/Velmora-EN.chm");
    EXPECT_EQ(help.topic, L"help_index");
    // Help belongs to the one function it was set for; other names get none.
    EXPECT_FALSE(cadhost::GetFunctionHelp(L"C:VELMORA", help));
    cadhost::ClearFunctionHelp();
    EXPECT_FALSE(cadhost::GetFunctionHelp(L"C:VLMR", help));
}

TEST(MainWindow, IsOneLiveWindow)
{
    HWND main = adsw_acadMainWnd();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(adsw_acadMainWnd(), main);
    EXPECT_TRUE(IsWindow(main));
    EXPECT_NE(main, GetDesktopWindow());
}

TEST(ProductLocale, ComesFromTheHostSetting)
{
    // The locale is one setting for the whole process. Two different values are tried, so a fixed
    // return value could not pass.
    cadhost::SetProductLocale(1049);
    EXPECT_EQ(static_cast<LCID>(acrxProductLocale()), 1049u);
    cadhost::SetProductLocale(1033);
    EXPECT_EQ(static_cast<LCID>(acrxProductLocale()), 1033u);
}

}  // namespace
