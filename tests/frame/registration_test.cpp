/*
 * Drives the module's entry point with load and unload messages, as a host would, and inspects
 * what it left among the host's commands and function help. The fixture first lets its base build
 * the private folder, then points the module handle into it, because the help file is looked for
 * beside the module. Locale and help files therefore have to be in place before the load message
 * is sent. The unload in teardown comes before the folder is removed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "frame_fixture.h"
#include "app/CommandDispatcher.h"
#include "ed/aced.h"

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);

namespace {

class RegistrationTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // The module's folder is the test's own, so that help files can be put beside it.
        g_hInstance = cadhost::ModuleForPath((m_Folder / "Velmora.arx").wstring());
        cadhost::ClearFunctionHelp();
    }
    void TearDown() override
    {
        // Runs even when the test has already unloaded the module, so a second unload has to be
        // tolerated.
        acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr);
        FrameFixture::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // load message looks for it.
    void PutHelpFile(const char* name) { std::ofstream(m_Folder / name) << "help"; }
};

TEST_F(RegistrationTest, RegistersThreeModalPickfirstCommandsAndRemovesTheGroupOnUnload)
{
    EXPECT_EQ(acrxEntryPoint(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
    struct Expected {
        const wchar_t* typed;
        const wchar_t* local;
        AcRxFunctionPtr handler;
    };
    for (const Expected& e : {Expected{L"VELMORA", L"VELMORA", OnBoundaryCommand},
                              Expected{L"_vlmr", L"VLMR", OnBoundaryCommand},
                              Expected{L"vlmr_config", L"VLMR_CONFIG", OnConfigCommand}}) {
        cadhost::RegisteredCommand command;
        // The lookup takes what a user types: a leading underscore and lower case still reach
        // VLMR.
        ASSERT_TRUE(cadhost::FindCommand(e.typed, command)) << e.typed;
        EXPECT_EQ(command.group, L"KLVN_VELMORA");
        EXPECT_EQ(command.localName, e.local);
        EXPECT_EQ(command.flags, ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET | ACRX_CMD_REDRAW);
        EXPECT_EQ(command.function, e.handler);
        EXPECT_EQ(command.resourceInstance, g_hInstance);
    }
    EXPECT_EQ(acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr), AcRx::kRetOK);
    cadhost::RegisteredCommand command;
    EXPECT_FALSE(cadhost::FindCommand(L"VLMR", command));
}

struct HelpCase {
    const char* name;
    int locale;
    std::vector<const char*> files;
    const char* registered;  // the file registered, or null
};

// Makes a failing case print its name instead of its raw bytes.
void PrintTo(const HelpCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpRegistrationTest : public RegistrationTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpRegistrationTest, RegistersTheLocalesHelpFileOnlyWhenItExists)
{
    cadhost::SetProductLocale(GetParam().locale);
    for (const char* f : GetParam().files)
        PutHelpFile(f);
    acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
    for (const wchar_t* function : {L"C:VLMR", L"C:VELMORA"}) {
        cadhost::FunctionHelp help;
        const bool found = cadhost::GetFunctionHelp(function, help);
        ASSERT_EQ(found, GetParam().registered != nullptr) << function;
        if (found) {
            EXPECT_EQ(help.file, (m_Folder / GetParam().registered).wstring());
            EXPECT_EQ(help.topic, L"help_index");
        }
    }
    cadhost::FunctionHelp help;
    EXPECT_FALSE(cadhost::GetFunctionHelp(L"C:VLMR_CONFIG", help));
}

// German has no file of its own and takes the English one, but Russian without its file registers
// nothing, even with the English file present.
INSTANTIATE_TEST_SUITE_P(Help, HelpRegistrationTest, ::testing::Values(
    HelpCase{"english", 1033, {"Velmora-EN.chm"}, "Velmora-EN.chm"},
    HelpCase{"german", 1031, {"Velmora-EN.chm", "Velmora-RU.chm"}, "Velmora-EN.chm"},
    HelpCase{"russian", 1049, {"Velmora-EN.chm", "Velmora-RU.chm"}, "Velmora-RU.chm"},
    HelpCase{"russianWithEnglishOnly", 1049, {"Velmora-EN.chm"}, nullptr},
    HelpCase{"none", 1033, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
