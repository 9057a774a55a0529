// The settings dialog opened over its template from the module: what it shows
// for a record, what its working copy holds between and at ticks, what Apply
// and Defaults publish and save, and that it frees every GDI object it made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include <boost/filesystem.hpp>

#include "base/hostio.h"
#include "base/text.h"
#include "frame/AppContext.h"
#include "frame/Globals.h"
#include "frame/SettingsData.h"
#include "ui/SettingsDlg.h"
#include "win/atlwin.h"
#include "win/gdihost.h"
#include "win/hostwin.h"

namespace {

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = boost::filesystem;
        m_Folder = fs::temp_directory_path() / fs::unique_path("vlmr-dialog-%%%%%%%%");
        fs::create_directories(m_Folder);
        for (const char* name : {"APPDATA", "HOME", "XDG_CONFIG_HOME"})
            setenv(name, m_Folder.string().c_str(), 1);
        const char* bin = std::getenv("VLMR_BIN_DIR");
        g_hInstance = cadhost::ModuleForPath(cadhost::FromUtf8(std::string(bin ? bin : ".") + "/Velmora.arx"));
        ATL::_AtlBaseModule.SetResourceInstance(g_hInstance);
        cadhost::ClearInput();
        cadhost::ClearShownBoxes();
        m_Context = std::make_unique<CAppContext>();
        m_Live = cadhost::LiveGdiObjects();
    }
    void TearDown() override
    {
        if (m_Dialog && m_Dialog->IsWindow())
            m_Dialog->DestroyWindow();
        m_Dialog.reset();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        EXPECT_EQ(cadhost::LiveGdiObjects(), m_Live) << "GDI objects leaked";
        m_Context.reset();
        boost::system::error_code error;
        boost::filesystem::remove_all(m_Folder, error);
    }
    // The dialog over the global record as it now is, without its modal loop:
    // nothing ticks unless the test says so.
    CSettingsDlg& Open()
    {
        m_Dialog = std::make_unique<CSettingsDlg>();
        EXPECT_NE(m_Dialog->Create(nullptr), nullptr);
        return *m_Dialog;
    }
    std::wstring Text(int id) const
    {
        wchar_t text[300] = {};
        m_Dialog->GetDlgItemText(id, text, 300);
        return text;
    }
    bool Checked(int id) const { return m_Dialog->IsDlgButtonChecked(id) == BST_CHECKED; }
    bool Enabled(int id) const { return ::IsWindowEnabled(m_Dialog->GetDlgItem(id)) != FALSE; }
    // The record the settings file holds now.
    CSettingsData Saved() const
    {
        CSettingsData record;
        m_Context->LoadSettings(&record);
        return record;
    }
    size_t Notices() const
    {
        size_t n = 0;
        for (const auto& box : cadhost::ShownBoxes())
            n += box.text.find(L"Be careful working in custom tolerance mode!") == 0;
        return n;
    }

    boost::filesystem::path m_Folder;
    std::unique_ptr<CAppContext> m_Context;
    std::unique_ptr<CSettingsDlg> m_Dialog;
    int m_Live = 0;
};

TEST_F(SettingsDialogTest, ShowsTheRecordWithItsTextsAndDependentControls)
{
    g_pSettings->m_polyline_width = 0.25;
    g_pSettings->m_output_kind = 11;
    g_pSettings->m_layer_mode = 0;
    g_pSettings->m_favorite_layer_name = L"Контуры";
    CSettingsDlg& dialog = Open();
    EXPECT_EQ(Text(IDC_SETTINGS_TOLERANCE_EDIT), L"0.001");
    EXPECT_EQ(Text(IDC_SETTINGS_WIDTH_EDIT), L"0.25");
    EXPECT_EQ(Text(IDC_SETTINGS_LAYER_EDIT), L"Контуры");
    EXPECT_EQ(Text(IDC_SETTINGS_APPLY), L"APPLY");
    EXPECT_EQ(Text(IDC_SETTINGS_DEFAULTS), L"DEFAULTS");
    EXPECT_EQ(Text(IDC_SETTINGS_ACCELERATED_SPLINE), L"Accelerated mode");
    wchar_t caption[100] = {};
    dialog.GetWindowText(caption, 100);
    EXPECT_STREQ(caption, L"Program Settings");
    EXPECT_TRUE(Checked(IDC_SETTINGS_SOLID));
    EXPECT_FALSE(Checked(IDC_SETTINGS_POLYLINE));
    EXPECT_TRUE(Checked(IDC_SETTINGS_CURRENT_LAYER));
    // Dependent controls follow from the start, not only from the first tick.
    EXPECT_FALSE(Enabled(IDC_SETTINGS_TOLERANCE_EDIT));
    EXPECT_FALSE(Enabled(IDC_SETTINGS_WIDTH_EDIT));
    EXPECT_FALSE(Enabled(IDC_SETTINGS_WIPEOUT));
    EXPECT_FALSE(Enabled(IDC_SETTINGS_LAYER_EDIT));
    EXPECT_TRUE(Enabled(IDC_SETTINGS_COLOR_BUTTON));
    EXPECT_FALSE(Enabled(IDC_SETTINGS_APPLY));
    EXPECT_TRUE(Enabled(IDC_SETTINGS_DEFAULTS));
    // Bold fonts derived from the dialog's, the edits' five units larger.
    LOGFONTW dialogFont{}, button{}, edit{};
    GetObjectW(reinterpret_cast<HFONT>(dialog.SendMessage(WM_GETFONT)), sizeof dialogFont, &dialogFont);
    GetObjectW(dialog.m_hButtonFont, sizeof button, &button);
    GetObjectW(dialog.m_hEditFont, sizeof edit, &edit);
    EXPECT_EQ(button.lfWeight, dialogFont.lfWeight + 700);
    EXPECT_EQ(std::abs(edit.lfHeight), std::abs(dialogFont.lfHeight) + 5);
    EXPECT_STREQ(edit.lfFaceName, dialogFont.lfFaceName);
}

TEST_F(SettingsDialogTest, PaintsTwoBandsSplitAtTheLineAndSkinsApplyRed)
{
    CSettingsDlg& dialog = Open();
    RECT client{};
    dialog.GetClientRect(&client);
    ASSERT_GT(dialog.m_nSplitX, 0);
    ASSERT_LT(dialog.m_nSplitX, client.right);
    HDC dc = cadhost::CreateRasterDC(client.right, client.bottom);
    dialog.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
    EXPECT_EQ(cadhost::DcPixel(dc, dialog.m_nSplitX - 1, client.bottom - 1), 0xFFDCE7E7u);
    EXPECT_EQ(cadhost::DcPixel(dc, dialog.m_nSplitX, 0), 0xFFD2DDDDu);
    cadhost::FreeRasterDC(dc);
    ASSERT_NE(dialog.m_hSkinRed, nullptr);
    ASSERT_NE(dialog.m_hSkinBlue, nullptr);
    EXPECT_EQ(dialog.m_btnApply.m_hSkin, dialog.m_hSkinRed);
    for (CThemedButtonCtrl* button : {&dialog.m_btnClose, &dialog.m_btnDefaults, &dialog.m_btnHelp}) {
        EXPECT_EQ(button->m_hSkin, dialog.m_hSkinBlue);
        EXPECT_EQ(button->m_hTopParent, dialog.m_hWnd);
    }
    EXPECT_FALSE(::IsWindowVisible(dialog.GetDlgItem(IDC_SETTINGS_HELP)));
}

TEST_F(SettingsDialogTest, UnknownModesShowTheDefaultsRadios)
{
    g_pSettings->m_tolerance_mode = 5;
    g_pSettings->m_output_kind = 7;
    g_pSettings->m_color_mode = 9;
    g_pSettings->m_layer_mode = 4;
    g_pSettings->m_spline_mode = 3;
    Open().OnApply();
    for (int id : {IDC_SETTINGS_AUTO_TOLERANCE, IDC_SETTINGS_POLYLINE, IDC_SETTINGS_FAVORITE_COLOR,
                   IDC_SETTINGS_FAVORITE_LAYER, IDC_SETTINGS_STANDARD_SPLINE})
        EXPECT_TRUE(Checked(id)) << id;
    const CSettingsData defaults;
    EXPECT_EQ(g_pSettings->m_tolerance_mode, defaults.m_tolerance_mode);
    EXPECT_EQ(g_pSettings->m_output_kind, defaults.m_output_kind);
    EXPECT_EQ(g_pSettings->m_color_mode, defaults.m_color_mode);
    EXPECT_EQ(g_pSettings->m_layer_mode, defaults.m_layer_mode);
    EXPECT_EQ(g_pSettings->m_spline_mode, defaults.m_spline_mode);
}

TEST_F(SettingsDialogTest, ApplyPublishesWhatTheControlsShowEvenBeforeATick)
{
    g_pSettings->m_polyline_width = 0.3;
    g_pSettings->m_favorite_layer_name = L"Rooms";
    CSettingsDlg& dialog = Open();
    // Typed a moment ago; the timer has not run since.
    dialog.SetDlgItemText(IDC_SETTINGS_LAYER_EDIT, L"Walls2");
    dialog.SendDlgItemMessage(IDC_SETTINGS_SOLID, BM_CLICK);
    ::SetFocus(dialog.GetDlgItem(IDC_SETTINGS_APPLY));
    dialog.OnApply();
    EXPECT_EQ(g_pSettings->m_polyline_width, 0.3);
    EXPECT_EQ(g_pSettings->m_favorite_layer_name, L"Walls2");
    EXPECT_EQ(g_pSettings->m_output_kind, 11);
    const CSettingsData saved = Saved();
    EXPECT_EQ(saved.m_favorite_layer_name, L"Walls2");
    EXPECT_EQ(saved.m_output_kind, 11);
    // APPLY is disabled at the next tick: Enter goes on pressing CLOSE.
    EXPECT_EQ(::GetFocus(), dialog.GetDlgItem(IDC_SETTINGS_CLOSE));
    dialog.Sync();
    EXPECT_FALSE(Enabled(IDC_SETTINGS_APPLY));
}

TEST_F(SettingsDialogTest, ValuesTheEditsRoundStayUnchangedWhileShown)
{
    g_pSettings->m_custom_tol_value = 0.000123456789123;
    g_pSettings->m_polyline_width = 0.123456789012345;
    g_pSettings->m_tolerance_mode = 1;
    CSettingsDlg& dialog = Open();
    dialog.Sync();
    EXPECT_FALSE(Enabled(IDC_SETTINGS_APPLY));
    EXPECT_EQ(dialog.m_Working.m_custom_tol_value, 0.000123456789123);
    // Typed again, the text is a value of its own.
    dialog.SetDlgItemText(IDC_SETTINGS_WIDTH_EDIT, L"0.5");
    dialog.Sync();
    EXPECT_TRUE(Enabled(IDC_SETTINGS_APPLY));
    EXPECT_EQ(Notices(), 0u);  // the stored mode was custom already
}

TEST_F(SettingsDialogTest, ApplyRaisesATolerancesBelowTheLeastValue)
{
    g_pSettings->m_tolerance_mode = 1;
    CSettingsDlg& dialog = Open();
    dialog.SetDlgItemText(IDC_SETTINGS_TOLERANCE_EDIT, L"0");
    dialog.OnApply();
    EXPECT_EQ(g_pSettings->m_custom_tol_value, 0.0001);
    EXPECT_EQ(Text(IDC_SETTINGS_TOLERANCE_EDIT), L"0.0001");
}

TEST_F(SettingsDialogTest, EmptyEditsLeaveTheFocusWhereTheUserPutIt)
{
    g_pSettings->m_tolerance_mode = 1;
    CSettingsDlg& dialog = Open();
    dialog.SetDlgItemText(IDC_SETTINGS_WIDTH_EDIT, L"");
    dialog.SetDlgItemText(IDC_SETTINGS_TOLERANCE_EDIT, L"");
    ::SetFocus(dialog.GetDlgItem(IDC_SETTINGS_TOLERANCE_EDIT));
    dialog.Sync();
    dialog.Sync();
    EXPECT_EQ(::GetFocus(), dialog.GetDlgItem(IDC_SETTINGS_TOLERANCE_EDIT));
    EXPECT_EQ(dialog.m_Working.m_custom_tol_value, 0.0);
    EXPECT_EQ(dialog.m_Working.m_polyline_width, 0.0);
    // A text the tick rewrites takes the focus, caret at its end.
    dialog.SetDlgItemText(IDC_SETTINGS_WIDTH_EDIT, L"abc");
    dialog.Sync();
    EXPECT_EQ(::GetFocus(), dialog.GetDlgItem(IDC_SETTINGS_WIDTH_EDIT));
    EXPECT_EQ(Text(IDC_SETTINGS_WIDTH_EDIT), L"0");
}

TEST_F(SettingsDialogTest, LayerNamesTheNextStartWouldRejectNeverReachTheRecord)
{
    g_pSettings->m_favorite_layer_name = L"Rooms";
    CSettingsDlg& dialog = Open();
    EXPECT_EQ(::SendMessageW(dialog.GetDlgItem(IDC_SETTINGS_LAYER_EDIT), EM_GETLIMITTEXT, 0, 0), 255);
    dialog.SetDlgItemText(IDC_SETTINGS_LAYER_EDIT, L"");
    dialog.OnApply();
    EXPECT_EQ(g_pSettings->m_favorite_layer_name, L"Rooms");
    dialog.SetDlgItemText(IDC_SETTINGS_LAYER_EDIT, std::wstring(300, L'x').c_str());
    dialog.OnApply();
    EXPECT_TRUE(IsValidLayerName(g_pSettings->m_favorite_layer_name));
    EXPECT_EQ(Saved().m_favorite_layer_name, g_pSettings->m_favorite_layer_name);
}

TEST_F(SettingsDialogTest, AutomaticColourIsStoredAsTheDefaultColour)
{
    g_pSettings->m_favorite_color_value = 0x2068FF;
    CSettingsDlg& dialog = Open();
    dialog.m_btnColor.SetColor(CLR_DEFAULT);
    dialog.OnApply();
    EXPECT_EQ(g_pSettings->m_favorite_color_value, CSettingsData().m_favorite_color_value);
    EXPECT_TRUE(IsValidColorValue(Saved().m_favorite_color_value));
}

TEST_F(SettingsDialogTest, TheCustomToleranceNoticeShowsOnceWhenApplyBecomesUsable)
{
    CSettingsDlg& dialog = Open();
    dialog.SendDlgItemMessage(IDC_SETTINGS_CUSTOM_TOLERANCE, BM_CLICK);
    EXPECT_FALSE(Checked(IDC_SETTINGS_AUTO_TOLERANCE));  // one radio of a group at a time
    dialog.Sync();
    dialog.Sync();
    EXPECT_EQ(Notices(), 1u);
    EXPECT_TRUE(Enabled(IDC_SETTINGS_TOLERANCE_EDIT));
    // Not when Apply was usable already.
    dialog.SendDlgItemMessage(IDC_SETTINGS_AUTO_TOLERANCE, BM_CLICK);
    dialog.Sync();
    dialog.SetDlgItemText(IDC_SETTINGS_WIDTH_EDIT, L"0.5");
    dialog.Sync();
    dialog.SendDlgItemMessage(IDC_SETTINGS_CUSTOM_TOLERANCE, BM_CLICK);
    dialog.Sync();
    EXPECT_EQ(Notices(), 1u);
}

TEST_F(SettingsDialogTest, DefaultsResetsAndSavesTheRecordAtOnce)
{
    g_pSettings->m_polyline_width = 0.7;
    g_pSettings->m_island_detection = 1;
    g_pSettings->m_favorite_layer_name = L"Other";
    CSettingsDlg& dialog = Open();
    dialog.Sync();
    EXPECT_TRUE(Enabled(IDC_SETTINGS_APPLY));  // island detection is never shown, so always differs
    ::SetFocus(dialog.GetDlgItem(IDC_SETTINGS_DEFAULTS));
    dialog.OnDefaults();
    EXPECT_TRUE(CSettingsData().IsSameAsCurrent());
    EXPECT_EQ(Saved().m_polyline_width, 0.1);
    EXPECT_EQ(Text(IDC_SETTINGS_WIDTH_EDIT), L"0.1");
    EXPECT_EQ(Text(IDC_SETTINGS_LAYER_EDIT), g_ProductName);
    EXPECT_EQ(::GetFocus(), dialog.GetDlgItem(IDC_SETTINGS_CLOSE));
    dialog.Sync();
    EXPECT_FALSE(Enabled(IDC_SETTINGS_APPLY));
    EXPECT_FALSE(Enabled(IDC_SETTINGS_DEFAULTS));
}

TEST_F(SettingsDialogTest, ClosingWithoutApplyLeavesTheRecordAndTheFile)
{
    const CSettingsData before = *g_pSettings;
    cadhost::PushInputLines({L"@click 1052", L"@box OK", L"@text 1028 0.9", L"@click 1018"});
    CSettingsDlg dialog;
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    EXPECT_EQ(cadhost::PendingInput(), 0u);
    EXPECT_TRUE(before.IsSameAsCurrent());
    EXPECT_FALSE(boost::filesystem::exists(m_Context->GetSettingsFilePath()));
}

}  // namespace
