// The settings dialog: edits a working copy of the settings record, kept in
// step with its controls every 50 ms; Apply publishes it and saves the file,
// Defaults resets the record and saves it, Close drops what was not applied.
#pragma once
#include <string>

#include <windows.h>
#include <atlbase.h>
#include <atlwin.h>
#include "frame/SettingsData.h"
#include "job/statusbox/GdiPlusBitmap.h"
#include "job/statusbox/ThemedLabel.h"
#include "resources/ResourceIds.h"
#include "ui/ColorButton.h"
#include "ui/EditEx.h"
#include "ui/SettingsRules.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckbox.h"

class CSettingsDlg : public ATL::CDialogImpl<CSettingsDlg, ATL::CWindow> {
public:
    enum { IDD = IDD_SETTINGS };
    static constexpr UINT_PTR kSyncTimer = 1;
    static constexpr UINT kSyncMilliseconds = 50;

    CSettingsDlg();
    ~CSettingsDlg() override;
    CSettingsDlg(const CSettingsDlg&) = delete;
    CSettingsDlg& operator=(const CSettingsDlg&) = delete;

    BEGIN_MSG_MAP(CSettingsDlg)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        COMMAND_ID_HANDLER(IDC_SETTINGS_CLOSE, OnCloseButton)
        COMMAND_ID_HANDLER(IDC_SETTINGS_DEFAULTS, OnDefaultsCommand)
        COMMAND_ID_HANDLER(IDC_SETTINGS_APPLY, OnApplyCommand)
        COMMAND_ID_HANDLER(IDC_SETTINGS_HELP, OnHelp)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

    // Brings the controls into line and refills the working copy from them.
    void Sync();
    void OnApply();
    void OnDefaults();

    CThemedButtonCtrl m_btnApply, m_btnClose, m_btnDefaults, m_btnHelp;
    CThemedCheckboxCtrl m_chkAutoTol, m_chkCustomTol, m_chkCurrentColor, m_chkRandomColor, m_chkFavoriteColor,
        m_chkPolyline, m_chkSolid, m_chkCurrentLayer, m_chkFavoriteLayer, m_chkOptimize, m_chkCombine;
    CEditEx m_edtTolerance, m_edtWidth, m_edtLayerName;
    HWND m_hSeparator = nullptr;
    int m_nSplitX = 0;
    CColorButton m_btnColor;
    CThemedLabelCtrl m_lblTolerance, m_lblColorSettings, m_lblBoundary, m_lblLayer, m_lblWidth, m_lblColor,
        m_lblSpline;
    CThemedCheckboxCtrl m_chkStandardSpline, m_chkAcceleratedSpline, m_chkWipeout;
    HFONT m_hButtonFont = nullptr, m_hCaptionFont = nullptr, m_hEditFont = nullptr;
    HBITMAP m_hSkinBlue = nullptr, m_hSkinRed = nullptr;
    GResource* m_pSkinImageBlue = nullptr;
    GResource* m_pSkinImageRed = nullptr;
    CSettingsData m_Working;

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled);
    LRESULT OnTimer(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnCloseButton(WORD, WORD, HWND, BOOL&);
    LRESULT OnDefaultsCommand(WORD, WORD, HWND, BOOL&);
    LRESULT OnApplyCommand(WORD, WORD, HWND, BOOL&);
    LRESULT OnHelp(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);

    void MakeFonts();
    void MakeSkins();
    void SetUpButtons();
    void SetUpChecks();
    void SetUpLabels();
    void SetUpEdits();
    void ShowRecord(const CSettingsData& record);
    void ShowNumber(CEditEx& edit, double value, double shownValue, std::wstring& shown, double& stored);
    double ReadNumber(CEditEx& edit, double working, double maxValue, const std::wstring& shown, double stored);
    std::wstring ReadLayerName();
    CSettingsChecks ReadChecks() const;
    void ApplyRuling(const CSettingsRuling& ruling);
    // Leaves a button that is about to be disabled for CLOSE, so Enter still works.
    void LeaveForClose(HWND button);

    // What the numeric edits were last given, and the unrounded value behind it.
    std::wstring m_ShownTolerance, m_ShownWidth;
    double m_ShownToleranceValue = 0.0, m_ShownWidthValue = 0.0;
};

// Runs the dialog modally over the owner; registered with the selection prompt.
void RunSettingsDialog(HWND owner);
