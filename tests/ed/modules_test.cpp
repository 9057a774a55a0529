// Loading and unloading modules with a real test module (tests/fixtures/test_module.cpp),
// which writes every entry call it gets into the debug log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../fixtures/host_state.h"
#include "ed/aced.h"
#include "win/kernel.h"

namespace {

namespace fs = std::filesystem;

// The canonical path has links and ".." resolved, which lets it be compared with the path reported
// for the loaded module. It throws if the module file does not exist.
std::wstring TestModule() { return fs::canonical(VLMR_TEST_MODULE).wstring(); }

// Starts each test with no module loaded and an empty debug log, and ends it the same way whatever
// the test left behind. Loaded modules, the log and the entry messages belong to the whole
// process, so without this one test's module would show up in the next.
class ModuleTest : public HostStateTest {
protected:
    void SetUp() override
    {
        HostStateTest::SetUp();
        // Must come before the two lines below: unloading makes a module write to the debug log
        // and adds entry messages, which would otherwise count as the test's own.
        cadhost::UnloadAllPlugins();
        cadhost::ClearDebugLog();
        messagesBefore = cadhost::EntryMessages().size();
    }
    void TearDown() override
    {
        // The switches are cleared here as well as in the test, because a switch left set would
        // make the module refuse to load in later tests.
        unsetenv("VLMR_TEST_MODULE_FAIL_ATTACH");
        unsetenv("VLMR_TEST_MODULE_FAIL_INIT");
        // Modules go before their files: the copies in copyFolder may still be loaded until this
        // call.
        cadhost::UnloadAllPlugins();
        if (!copyFolder.empty())
            fs::remove_all(copyFolder);
        HostStateTest::TearDown();
    }
    // The entry messages sent since the test began.
    std::vector<std::wstring> NewMessages() const
    {
        // The host's list keeps growing over the whole process, so the messages from before the
        // test are skipped by count. With 4 before the test and 6 now, the last 2 are returned.
        // The list must not be cleared during a test, or the start would lie past its end.
        auto all = cadhost::EntryMessages();
        return std::vector<std::wstring>(all.begin() + static_cast<long>(messagesBefore), all.end());
    }
    // A second file of the same module, which the host loads as another module.
    std::wstring CopyOfModule(const std::string& name)
    {
        // Created on the first call only, so tests that need no copy leave nothing on disk. The
        // process id in the name keeps test programs running at the same time apart.
        if (copyFolder.empty()) {
            copyFolder = fs::temp_directory_path() / ("vlmr_modules_" + std::to_string(getpid()));
            fs::create_directories(copyFolder);
        }
        fs::path copy = copyFolder / name;
        fs::copy_file(VLMR_TEST_MODULE, copy, fs::copy_options::overwrite_existing);
        return copy.wstring();
    }
    // Length of the host's message list when SetUp finished.
    size_t messagesBefore = 0;
    // Empty until CopyOfModule is first called; TearDown deletes the folder only if it was set.
    fs::path copyFolder;
};

TEST_F(ModuleTest, LoadAttachesThenInitialisesAndUnloadReverses)
{
    std::wstring error;
    HMODULE module = cadhost::LoadPlugin(VLMR_TEST_MODULE_W, error);
    ASSERT_NE(module, nullptr) << cadhost::ToUtf8(error);
    EXPECT_EQ(NewMessages(), (std::vector<std::wstring>{L"test_module.arx:attach", L"test_module.arx:kInitAppMsg"}));
    // The module itself got the attach first, then kInitAppMsg with its own instance as the id.
    EXPECT_EQ(cadhost::DebugLogText(), L"[test_module] attach\n[test_module] kInitAppMsg\n");
    EXPECT_EQ(cadhost::LoadedPlugins(), std::vector<HMODULE>{module});
    EXPECT_TRUE(cadhost::IsApplicationUnlocked(module));
    EXPECT_TRUE(cadhost::IsApplicationMDIAware(module));
    EXPECT_FALSE(acrxDynamicLinker()->isApplicationLocked(L"test_module.arx"));

    wchar_t path[4096];
    ASSERT_GT(GetModuleFileNameW(module, path, 4096), 0u);
    EXPECT_EQ(path, TestModule());
    // The loaded module can be looked up by its bare file name as well as by its full path.
    EXPECT_EQ(GetModuleHandleW(L"test_module.arx"), module);
    EXPECT_EQ(GetModuleHandleW(TestModule().c_str()), module);

    // Its command runs and names the module's resources.
    cadhost::RegisteredCommand command;
    // The command is found here by its local name and run below by its global name with the
    // underscore.
    ASSERT_TRUE(cadhost::FindCommand(L"TMLAUF", command));
    EXPECT_EQ(command.resourceInstance, module);
    EXPECT_TRUE(cadhost::RunCommandLine(L"_TMRUN"));
    EXPECT_EQ(cadhost::TranscriptText(), L"test module command ran\n");

    // Loading it again is the same module, sent nothing.
    EXPECT_EQ(cadhost::LoadPlugin(VLMR_TEST_MODULE_W, error), module);
    // Still the attach and kInitAppMsg of the first load.
    EXPECT_EQ(NewMessages().size(), 2u);

    // Leaves only what unloading writes for the log check below. NewMessages is not affected and
    // still lists all four messages.
    cadhost::ClearDebugLog();
    ASSERT_TRUE(cadhost::UnloadPlugin(module, error)) << cadhost::ToUtf8(error);
    EXPECT_EQ(NewMessages(), (std::vector<std::wstring>{L"test_module.arx:attach", L"test_module.arx:kInitAppMsg",
                                                        L"test_module.arx:kUnloadAppMsg", L"test_module.arx:detach"}));
    EXPECT_EQ(cadhost::DebugLogText(), L"[test_module] kUnloadAppMsg\n[test_module] detach\n");
    EXPECT_TRUE(cadhost::LoadedPlugins().empty());
    EXPECT_FALSE(cadhost::FindCommand(L"TMLAUF", command));
    // The handle is no longer valid after the first unload, so a second one is refused.
    EXPECT_FALSE(cadhost::UnloadPlugin(module, error));
}

TEST_F(ModuleTest, UnloadedModuleHasNoHandleAndReloads)
{
    std::wstring error;
    HMODULE module = cadhost::LoadPlugin(VLMR_TEST_MODULE_W, error);
    ASSERT_NE(module, nullptr) << cadhost::ToUtf8(error);
    ASSERT_TRUE(cadhost::UnloadPlugin(module, error));
    // Resets the error first, so that ERROR_MOD_NOT_FOUND can only have been set by the lookup
    // that follows.
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleW(L"test_module.arx"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    cadhost::ClearDebugLog();
    HMODULE again = cadhost::LoadPlugin(VLMR_TEST_MODULE_W, error);
    ASSERT_NE(again, nullptr) << cadhost::ToUtf8(error);
    // A reload goes through the full sequence again, unlike loading a module that is still loaded,
    // which sends nothing.
    EXPECT_EQ(cadhost::DebugLogText(), L"[test_module] attach\n[test_module] kInitAppMsg\n");
    EXPECT_EQ(GetModuleHandleW(L"test_module.arx"), again);
}

TEST_F(ModuleTest, QuittingUnloadsInReverseOrder)
{
    std::wstring error;
    ASSERT_NE(cadhost::LoadPlugin(VLMR_TEST_MODULE_W, error), nullptr) << cadhost::ToUtf8(error);
    // The copy is needed because loading the same path twice gives back the module already loaded.
    // A file with another name counts as a second module.
    ASSERT_NE(cadhost::LoadPlugin(CopyOfModule("second.arx"), error), nullptr) << cadhost::ToUtf8(error);
    EXPECT_EQ(cadhost::LoadedPlugins().size(), 2u);
    cadhost::UnloadAllPlugins();
    const auto messages = NewMessages();
    // Two modules with attach, kInitAppMsg, kUnloadAppMsg and detach each make 8. The first four
    // come from loading, so the check below starts at the fifth; stopping here on a shorter list
    // keeps that offset within range.
    ASSERT_EQ(messages.size(), 8u);
    EXPECT_EQ(std::vector<std::wstring>(messages.begin() + 4, messages.end()),
              (std::vector<std::wstring>{L"second.arx:kUnloadAppMsg", L"second.arx:detach",
                                         L"test_module.arx:kUnloadAppMsg", L"test_module.arx:detach"}));
    EXPECT_TRUE(cadhost::LoadedPlugins().empty());
}

TEST_F(ModuleTest, ModuleThatIsNoApplicationIsRefused)
{
    struct Case {
        std::wstring path;
        const wchar_t* reason;
    };
    // Each file fails for a different reason: a module without the entry function, a path where
    // nothing exists, and a file that is no module at all. The reason is looked for as part of the
    // error text, not as the whole of it.
    const Case cases[] = {
        {VLMR_TEST_MODULE_NOENTRY_W, L"acrxEntryPoint"},
        {L"/no/such/module.arx", L"cannot find"},
        {VLMR_FIXTURES_DIR_W L"/test_data.bin", L"not a module"},
    };
    for (const Case& c : cases) {
        std::wstring error;
        EXPECT_EQ(cadhost::LoadPlugin(c.path, error), nullptr) << cadhost::ToUtf8(c.path);
        EXPECT_NE(error.find(c.reason), std::wstring::npos) << cadhost::ToUtf8(error);
    }
    EXPECT_TRUE(NewMessages().empty());
    EXPECT_EQ(cadhost::DebugLogText(), L"");  // the refused module's DllMain never ran
    EXPECT_TRUE(cadhost::LoadedPlugins().empty());
}

TEST_F(ModuleTest, ModuleWhoseEntryFailsIsDetachedAndUnloaded)
{
    struct Case {
        const char* failure;  // the test module's switch
        const wchar_t* log;   // what the module was sent
    };
    // A module that fails on attach is never sent kInitAppMsg. One that fails on kInitAppMsg has
    // been attached already. Both get detach, and neither gets kUnloadAppMsg, since neither
    // finished loading.
    const Case cases[] = {
        {"VLMR_TEST_MODULE_FAIL_ATTACH", L"[test_module] attach\n[test_module] detach\n"},
        {"VLMR_TEST_MODULE_FAIL_INIT", L"[test_module] attach\n[test_module] kInitAppMsg\n[test_module] detach\n"},
    };
    for (const Case& c : cases) {
        cadhost::ClearDebugLog();
        // The module is loaded into this process and so sees the same environment. The switch is
        // removed right after the load, before the next case sets its own.
        setenv(c.failure, "1", 1);
        std::wstring error;
        EXPECT_EQ(cadhost::LoadPlugin(VLMR_TEST_MODULE_W, error), nullptr) << c.failure;
        unsetenv(c.failure);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(cadhost::DebugLogText(), c.log) << c.failure;
        EXPECT_TRUE(cadhost::LoadedPlugins().empty());
        EXPECT_EQ(GetModuleHandleW(L"test_module.arx"), nullptr);
        cadhost::RegisteredCommand command;
        // A refused module must not leave its command behind, because the handler would point into
        // code that is no longer loaded.
        EXPECT_FALSE(cadhost::FindCommand(L"TMLAUF", command));
    }
    std::wstring error;
    // With the switches off the same file loads, so the failed attempts left nothing that blocks
    // it.
    EXPECT_NE(cadhost::LoadPlugin(VLMR_TEST_MODULE_W, error), nullptr) << cadhost::ToUtf8(error);
}

TEST_F(ModuleTest, AcrxLoadModulePrintsWhenAsked)
{
    EXPECT_TRUE(acrxLoadModule(VLMR_TEST_MODULE_W, true));
    EXPECT_NE(cadhost::TranscriptText().find(L"loaded."), std::wstring::npos);
    // The success message has to go first, or the check for an empty transcript below could not
    // hold. That check shows that a failed load stays silent when printing is not asked for.
    cadhost::ClearTranscript();
    EXPECT_FALSE(acrxDynamicLinker()->loadModule(VLMR_TEST_MODULE_NOENTRY_W, false));
    EXPECT_EQ(cadhost::TranscriptText(), L"");
    EXPECT_FALSE(acrxLoadModule(VLMR_TEST_MODULE_NOENTRY_W, true));
    EXPECT_NE(cadhost::TranscriptText().find(L"acrxEntryPoint"), std::wstring::npos);
    EXPECT_FALSE(acrxLoadModule(nullptr, true));
}

}  // namespace
