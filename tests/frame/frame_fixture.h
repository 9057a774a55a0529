// A clean platform and a private settings folder for every test of the frame.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/hostio.h"
#include "ed/hostcmd.h"
#include "frame/Globals.h"
#include "win/atlwin.h"
#include "win/hostwin.h"

// A derived fixture that overrides SetUp or TearDown has to call these, since the folder and the
// module handle come from here.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep test processes that run at the same time out of each
        // other's folders.
        m_Folder = std::filesystem::temp_directory_path() /
                   ("vlmr_frame_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Folder);
        // The name of a parameterized test contains a slash, which makes the path two levels deep,
        // so missing parents have to be created as well.
        std::filesystem::create_directories(m_Folder);
        ::setenv("APPDATA", m_Folder.c_str(), 1);
        // The plug-in's resources live in the built module file.
        const char* bin = std::getenv("VLMR_BIN_DIR");
        g_hInstance = cadhost::ModuleForPath(cadhost::FromUtf8(std::string(bin ? bin : ".") + "/Velmora.arx"));
        ATL::_AtlBaseModule.SetResourceInstance(g_hInstance);
        cadhost::ClearInput();
        cadhost::ClearTranscript();
        cadhost::ClearShownBoxes();
        cadhost::ClearDebugLog();
        cadhost::ResetSysVars();
        cadhost::SetProductLocale(1033);
    }
    void TearDown() override
    {
        cadhost::ClearInput();
        cadhost::SetProductLocale(1033);
        // With an error code a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
    std::filesystem::path m_Folder;
};
