// A command-run context whose settings folder lies in a fresh temporary
// folder, with clean host input, transcript, boxes and debug log.
#pragma once
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "base/hostio.h"
#include "ed/hostcmd.h"
#include "frame/AppContext.h"
#include "frame/Globals.h"
#include "frame/SettingsData.h"
#include "win/hostwin.h"
#include "win/win32.h"

// Tests start with a context already made, whose first load ran against a new folder.
class SettingsContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = boost::filesystem;
        m_Folder = fs::temp_directory_path() / fs::unique_path("vlmr-settings-%%%%%%%%");
        fs::create_directories(m_Folder);
        // Has to precede StartRun, since the context takes its settings path from the profile
        // folder.
        for (const char* name : {"APPDATA", "HOME", "XDG_CONFIG_HOME"})
            setenv(name, m_Folder.string().c_str(), 1);
        if (!g_hInstance)
            g_hInstance = GetModuleHandleW(nullptr);
        // A load can leave another value in this global, and the next save would write it, so it
        // is put back to its default before the first load and again in TearDown.
        g_SettingsFormatValue = 1.3f;
        cadhost::ClearInput();
        cadhost::ClearTranscript();
        cadhost::ClearShownBoxes();
        cadhost::ClearDebugLog();
        StartRun(1033);
    }

    void TearDown() override
    {
        // The context goes first, while its folder and the host state still stand.
        m_Context.reset();
        cadhost::SetProductLocale(1033);
        cadhost::ClearInput();
        g_SettingsFormatValue = 1.3f;
        boost::system::error_code error;
        boost::filesystem::remove_all(m_Folder, error);
    }

    // A fresh context as a command run makes it: new table, new record, loaded.
    void StartRun(LCID locale)
    {
        // The old context is destroyed before the new one is made, so the two never exist
        // together. The locale is set in between, in time for the constructor.
        m_Context.reset();
        cadhost::SetProductLocale(locale);
        m_Context.reset(new CAppContext());
    }

    CAppContext& Context() { return *m_Context; }
    boost::filesystem::path SettingsFile() const { return m_Context->GetSettingsFilePath(); }
    boost::filesystem::path Folder() const { return m_Folder; }

public:
    // Public and static so that plain tests outside this fixture can use it. A missing file reads
    // as an empty string, the same as an empty file.
    static std::string ReadBytes(const boost::filesystem::path& path)
    {
        std::ifstream in(path.string(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteBytes(const boost::filesystem::path& path, const std::string& bytes)
    {
        std::ofstream out(path.string(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
protected:
    static std::vector<std::wstring> BoxTexts()
    {
        std::vector<std::wstring> texts;
        for (const cadhost::ShownBox& box : cadhost::ShownBoxes())
            texts.push_back(box.text);
        return texts;
    }

    std::unique_ptr<CAppContext> m_Context;
    boost::filesystem::path m_Folder;
};

// Every field differs from its default; the layer name needs more than 8 bits
// and one character more than 16.
inline CSettingsData ChangedRecord()
{
    CSettingsData s;
    // The seven Cyrillic letters take one UTF-16 unit each and the last character a surrogate
    // pair, 7 + 2 = 9 units. The values also have to be valid ones, or a load would replace them
    // with defaults.
    s.SetAll(0.25, 2.5, 2, 0, 0x00A0B0C0, L"Контуры\U0001F600", 1, 1, 0, 0, 11, 1, 1);
    return s;
}

// Compares with checks that go on after a mismatch, so one run lists all differences. A NaN never
// matches, not even another NaN.
inline void ExpectSameFields(const CSettingsData& a, const CSettingsData& b)
{
    EXPECT_EQ(a.m_custom_tol_value, b.m_custom_tol_value);
    EXPECT_EQ(a.m_polyline_width, b.m_polyline_width);
    EXPECT_EQ(a.m_color_mode, b.m_color_mode);
    EXPECT_EQ(a.m_layer_mode, b.m_layer_mode);
    EXPECT_EQ(a.m_favorite_color_value, b.m_favorite_color_value);
    EXPECT_EQ(a.m_tolerance_mode, b.m_tolerance_mode);
    EXPECT_EQ(a.m_island_detection, b.m_island_detection);
    EXPECT_EQ(a.m_combine_wipeout, b.m_combine_wipeout);
    EXPECT_EQ(a.m_optimize_boundary, b.m_optimize_boundary);
    EXPECT_EQ(a.m_output_kind, b.m_output_kind);
    EXPECT_EQ(a.m_reserved1, b.m_reserved1);
    EXPECT_EQ(a.m_reserved2, b.m_reserved2);
    EXPECT_EQ(a.m_favorite_layer_name, b.m_favorite_layer_name);
    EXPECT_EQ(a.m_spline_mode, b.m_spline_mode);
    EXPECT_EQ(a.m_generate_wipeout, b.m_generate_wipeout);
    EXPECT_EQ(a.m_wrong_version, b.m_wrong_version);
}
