#include "ui/SettingsDlg.h"

#include <algorithm>
#include <limits>

#include <objidl.h>
#include <gdiplus.h>
#include "aced.h"
#include "frame/AppContext.h"
#include "frame/Boxes.h"
#include "frame/DebugTrace.h"
#include "frame/Globals.h"
#include "resources/MessageIds.h"

namespace {

constexpr double kMinTolerance = 0.0001;
constexpr COLORREF kEditBackground = 0xFFFFFA;
constexpr int kTextLimit = 260;

struct CCheckCaption {
    CThemedCheckboxCtrl CSettingsDlg::*control;
    int id;
    int caption;
};

struct CLabelCaption {
    CThemedLabelCtrl CSettingsDlg::*control;
    int id;
    int caption;
};

std::wstring TextOf(HWND window)
{
    wchar_t text[kTextLimit] = {};
    ::GetWindowTextW(window, text, kTextLimit);
    return text;
}

// The caret at the end of an edit the dialog has just corrected.
void FocusAtEnd(HWND edit)
{
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 65535, 65535);
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void SetEnabled(HWND window, EEnable state)
{
    if (state == EEnable::kKeep || !window)
        return;
    const bool on = state == EEnable::kOn;
    if ((::IsWindowEnabled(window) != FALSE) != on)
        ::EnableWindow(window, on);
}

}  // namespace

CSettingsDlg::CSettingsDlg()
    : m_btnColor(L"Automatic", L"More Colors..."),
      m_pSkinImageBlue(new GResource(IDB_BUTTON_SKIN_BLUE, L"PNG_DATA")),
      m_pSkinImageRed(new GResource(IDB_BUTTON_SKIN_RED, L"PNG_DATA"))
{
}

CSettingsDlg::~CSettingsDlg()
{
    // The fonts and skins are the dialog's alone; the controls only borrow them.
    for (HFONT font : {m_hButtonFont, m_hCaptionFont, m_hEditFont})
        if (font)
            DeleteObject(font);
    for (HBITMAP skin : {m_hSkinBlue, m_hSkinRed})
        if (skin)
            DeleteObject(skin);
    delete m_pSkinImageBlue;
    delete m_pSkinImageRed;
}

void CSettingsDlg::MakeFonts()
{
    LOGFONTW font = {};
    if (HFONT dialogFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
        GetObjectW(dialogFont, sizeof font, &font);
    font.lfWeight += 700;
    m_hButtonFont = CreateFontIndirectW(&font);
    m_hCaptionFont = CreateFontIndirectW(&font);
    font.lfHeight = font.lfHeight < 1 ? font.lfHeight - 5 : font.lfHeight + 5;
    m_hEditFont = CreateFontIndirectW(&font);
}

void CSettingsDlg::MakeSkins()
{
    // A background of 0 keeps the alpha channel in the bitmap.
    if (m_pSkinImageBlue->m_pBitmap)
        m_pSkinImageBlue->m_pBitmap->GetHBITMAP(Gdiplus::Color(0), &m_hSkinBlue);
    if (m_pSkinImageRed->m_pBitmap)
        m_pSkinImageRed->m_pBitmap->GetHBITMAP(Gdiplus::Color(0), &m_hSkinRed);
}

void CSettingsDlg::SetUpButtons()
{
    const struct {
        CThemedButtonCtrl CSettingsDlg::*control;
        int id;
        int caption;
        bool red;
    } buttons[] = {
        {&CSettingsDlg::m_btnApply, IDC_SETTINGS_APPLY, IDS_BUTTON_APPLY, true},
        {&CSettingsDlg::m_btnClose, IDC_SETTINGS_CLOSE, IDS_BUTTON_CLOSE, false},
        {&CSettingsDlg::m_btnDefaults, IDC_SETTINGS_DEFAULTS, IDS_BUTTON_DEFAULTS, false},
        {&CSettingsDlg::m_btnHelp, IDC_SETTINGS_HELP, IDS_BUTTON_HELP, false},
    };
    for (const auto& b : buttons) {
        CThemedButtonCtrl& button = this->*b.control;
        if (!button.SubclassWindow(GetDlgItem(b.id)))
            continue;
        // The dialog has an owner: without this the buttons would copy the owner's background.
        button.SetTopParent(m_hWnd);
        button.SetSkin(b.red ? m_hSkinRed : m_hSkinBlue, RECT{2, 2, 2, 2});
        button.Invalidate();
        button.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hButtonFont), TRUE);
        button.SetWindowText(GetAppMessageText(b.caption).c_str());
    }
}

void CSettingsDlg::SetUpChecks()
{
    static const CCheckCaption checks[] = {
        {&CSettingsDlg::m_chkAutoTol, IDC_SETTINGS_AUTO_TOLERANCE, IDS_AUTOMATIC_TOLERANCE},
        {&CSettingsDlg::m_chkCustomTol, IDC_SETTINGS_CUSTOM_TOLERANCE, IDS_CUSTOM_TOLERANCE},
        {&CSettingsDlg::m_chkRandomColor, IDC_SETTINGS_RANDOM_COLOR, IDS_RANDOM_COLOR},
        {&CSettingsDlg::m_chkFavoriteColor, IDC_SETTINGS_FAVORITE_COLOR, IDS_FAVORITE_COLOR},
        {&CSettingsDlg::m_chkCurrentColor, IDC_SETTINGS_CURRENT_COLOR, IDS_CURRENT_COLOR},
        {&CSettingsDlg::m_chkFavoriteLayer, IDC_SETTINGS_FAVORITE_LAYER, IDS_FAVORITE_LAYER},
        {&CSettingsDlg::m_chkCurrentLayer, IDC_SETTINGS_CURRENT_LAYER, IDS_CURRENT_LAYER},
        {&CSettingsDlg::m_chkPolyline, IDC_SETTINGS_POLYLINE, IDS_POLYLINE},
        {&CSettingsDlg::m_chkSolid, IDC_SETTINGS_SOLID, IDS_SOLID_SHAPE},
        {&CSettingsDlg::m_chkWipeout, IDC_SETTINGS_WIPEOUT, IDS_GENERATE_WIPEOUT},
        {&CSettingsDlg::m_chkOptimize, IDC_SETTINGS_OPTIMIZE, IDS_OPTIMIZE_BOUNDARY},
        {&CSettingsDlg::m_chkCombine, IDC_SETTINGS_COMBINE, IDS_COMBINE_WIPEOUT},
        {&CSettingsDlg::m_chkStandardSpline, IDC_SETTINGS_STANDARD_SPLINE, IDS_STANDARD_MODE},
        {&CSettingsDlg::m_chkAcceleratedSpline, IDC_SETTINGS_ACCELERATED_SPLINE, IDS_ACCELERATED_MODE},
    };
    for (const CCheckCaption& c : checks) {
        CThemedCheckboxCtrl& check = this->*c.control;
        if (!check.SubclassWindow(GetDlgItem(c.id)))
            continue;
        check.SetTopParent(m_hWnd);
        check.SetWindowText(GetAppMessageText(c.caption).c_str());
    }
}

void CSettingsDlg::SetUpLabels()
{
    static const CLabelCaption sections[] = {
        {&CSettingsDlg::m_lblTolerance, IDC_SETTINGS_TOLERANCE_GROUP, IDS_TOLERANCE_GROUP},
        {&CSettingsDlg::m_lblBoundary, IDC_SETTINGS_BOUNDARY_GROUP, IDS_BOUNDARY_GROUP},
        {&CSettingsDlg::m_lblColorSettings, IDC_SETTINGS_COLOR_GROUP, IDS_COLOR_GROUP},
        {&CSettingsDlg::m_lblLayer, IDC_SETTINGS_LAYER_GROUP, IDS_LAYER_GROUP},
        {&CSettingsDlg::m_lblSpline, IDC_SETTINGS_SPLINE_GROUP, IDS_SPLINE_GROUP},
    };
    for (const CLabelCaption& s : sections) {
        CThemedLabelCtrl& label = this->*s.control;
        if (!label.SubclassWindow(GetDlgItem(s.id)))
            continue;
        label.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hCaptionFont), TRUE);
        label.SetTextColor(0);
        label.SetTextFormat();
        label.SetWindowText(GetAppMessageText(s.caption).c_str());
    }
    static const CLabelCaption plain[] = {
        {&CSettingsDlg::m_lblWidth, IDC_SETTINGS_WIDTH_LABEL, IDS_POLYLINE_WIDTH},
        {&CSettingsDlg::m_lblColor, IDC_SETTINGS_COLOR_LABEL, IDS_COLOR},
    };
    for (const CLabelCaption& p : plain) {
        CThemedLabelCtrl& label = this->*p.control;
        if (label.SubclassWindow(GetDlgItem(p.id)))
            label.SetWindowText(GetAppMessageText(p.caption).c_str());
    }
}

void CSettingsDlg::SetUpEdits()
{
    for (auto edit : {std::make_pair(&m_edtTolerance, IDC_SETTINGS_TOLERANCE_EDIT),
                      std::make_pair(&m_edtWidth, IDC_SETTINGS_WIDTH_EDIT),
                      std::make_pair(&m_edtLayerName, IDC_SETTINGS_LAYER_EDIT)}) {
        if (!edit.first->SubclassWindow(GetDlgItem(edit.second)))
            continue;
        edit.first->SetTextColor(0);
        edit.first->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hEditFont), TRUE);
        edit.first->SetBkColor(kEditBackground);
    }
    // No longer a name than a layer can have: the next start would replace it.
    m_edtLayerName.SendMessage(EM_LIMITTEXT, SETTINGS_MAX_LAYER_NAME, 0);
}

LRESULT CSettingsDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow(adsw_acadMainWnd());
    MakeFonts();
    MakeSkins();
    SetUpButtons();
    wchar_t caption[kTextLimit] = {};
    swprintf_s(caption, kTextLimit, L"%s", GetAppMessageText(IDS_SETTINGS_TITLE).c_str());
    SetWindowText(caption);
    SetUpChecks();
    SetUpLabels();
    SetUpEdits();

    m_hSeparator = GetDlgItem(IDC_SETTINGS_SEPARATOR);
    RECT line = {0, 0, 0, 0};
    ::GetWindowRect(m_hSeparator, &line);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&line), 2);
    m_nSplitX = line.right;

    m_btnColor.SubclassWindow(GetDlgItem(IDC_SETTINGS_COLOR_BUTTON));
    // "Automatic" stands for the record's default colour: what it shows is what is stored.
    m_btnColor.SetDefaultColor(CSettingsData().m_favorite_color_value);
    if (g_pSettings)
        ShowRecord(*g_pSettings);

    SetTimer(kSyncTimer, kSyncMilliseconds);
    // The working copy holds what the controls show from the start: an Apply
    // before the first tick publishes that, not the defaults.
    Sync();
    return TRUE;
}

void CSettingsDlg::ShowNumber(CEditEx& edit, double value, double shownValue, std::wstring& shown, double& stored)
{
    shown = DoubleToText(value);
    stored = shownValue;
    edit.SetWindowText(shown.c_str());
}

void CSettingsDlg::ShowRecord(const CSettingsData& record)
{
    const CSettingsData defaults;
    ShowNumber(m_edtTolerance, std::max(record.m_custom_tol_value, kMinTolerance), record.m_custom_tol_value,
               m_ShownTolerance, m_ShownToleranceValue);
    ShowNumber(m_edtWidth, record.m_polyline_width, record.m_polyline_width, m_ShownWidth, m_ShownWidthValue);
    m_btnColor.SetColor(record.m_favorite_color_value);

    // A value outside its group's shows the default's radio: a group with
    // nothing checked would store a mode nobody chose.
    auto known = [](int value, int a, int b, int c) { return value == a || value == b || value == c; };
    const int tolerance = known(record.m_tolerance_mode, 1, 10, 10) ? record.m_tolerance_mode : defaults.m_tolerance_mode;
    const int output = known(record.m_output_kind, 2, 11, 11) ? record.m_output_kind : defaults.m_output_kind;
    const int color = known(record.m_color_mode, 0, 1, 2) ? record.m_color_mode : defaults.m_color_mode;
    const int layer = known(record.m_layer_mode, 0, 1, 1) ? record.m_layer_mode : defaults.m_layer_mode;
    const int spline = known(record.m_spline_mode, 0, 1, 1) ? record.m_spline_mode : defaults.m_spline_mode;
    const struct {
        int id;
        bool on;
    } checks[] = {
        {IDC_SETTINGS_AUTO_TOLERANCE, tolerance == 10},     {IDC_SETTINGS_CUSTOM_TOLERANCE, tolerance == 1},
        {IDC_SETTINGS_WIPEOUT, record.m_generate_wipeout > 0}, {IDC_SETTINGS_OPTIMIZE, record.m_optimize_boundary > 0},
        {IDC_SETTINGS_COMBINE, record.m_combine_wipeout > 0}, {IDC_SETTINGS_POLYLINE, output == 2},
        {IDC_SETTINGS_SOLID, output == 11},                 {IDC_SETTINGS_CURRENT_COLOR, color == 0},
        {IDC_SETTINGS_FAVORITE_COLOR, color == 1},          {IDC_SETTINGS_RANDOM_COLOR, color == 2},
        {IDC_SETTINGS_CURRENT_LAYER, layer == 0},           {IDC_SETTINGS_FAVORITE_LAYER, layer == 1},
        {IDC_SETTINGS_STANDARD_SPLINE, spline == 0},        {IDC_SETTINGS_ACCELERATED_SPLINE, spline == 1},
    };
    for (const auto& c : checks)
        SendDlgItemMessage(c.id, BM_SETCHECK, c.on ? BST_CHECKED : BST_UNCHECKED, 0);
    m_edtLayerName.EnableWindow(layer == 1);
    m_edtLayerName.SetWindowText(record.GetFavoriteLayerName().c_str());
}

LRESULT CSettingsDlg::OnEraseBackground(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    HDC dc = reinterpret_cast<HDC>(wParam);
    RECT client = {0, 0, 0, 0};
    GetClientRect(&client);
    RECT left = client, right = client;
    left.right = m_nSplitX;
    right.left = m_nSplitX;
    FillRect(dc, &left, g_hBackBrush);
    FillRect(dc, &right, g_hPaneBrush);
    return 1;
}

LRESULT CSettingsDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    DebugTrace(L"\nWM_DESTROY");
    KillTimer(kSyncTimer);
    bHandled = FALSE;
    return 0;
}

LRESULT CSettingsDlg::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    DebugTrace(L"--OnClose---");
    // The dialog's default processing turns it into IDCANCEL.
    bHandled = FALSE;
    return 0;
}

LRESULT CSettingsDlg::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    if (wParam == kSyncTimer)
        Sync();
    return 0;
}

LRESULT CSettingsDlg::OnCloseButton(WORD, WORD, HWND, BOOL&)
{
    DebugTrace(L"\nCloseBtn Click!");
    SendMessage(WM_CLOSE);
    return 0;
}

LRESULT CSettingsDlg::OnDefaultsCommand(WORD, WORD, HWND, BOOL&)
{
    OnDefaults();
    return 0;
}

LRESULT CSettingsDlg::OnApplyCommand(WORD, WORD, HWND, BOOL&)
{
    OnApply();
    return 0;
}

LRESULT CSettingsDlg::OnHelp(WORD, WORD, HWND, BOOL&)
{
    ShowHelpTopic(L"help_index.htm");
    return 0;
}

LRESULT CSettingsDlg::OnCancel(WORD, WORD, HWND, BOOL&)
{
    DebugTrace(L"\n--OnCancel-START--");
    EndDialog(IDCANCEL);
    return 0;
}

CSettingsChecks CSettingsDlg::ReadChecks() const
{
    auto on = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED; };
    CSettingsChecks c;
    c.autoTol = on(IDC_SETTINGS_AUTO_TOLERANCE);
    c.customTol = on(IDC_SETTINGS_CUSTOM_TOLERANCE);
    c.optimize = on(IDC_SETTINGS_OPTIMIZE);
    c.combine = on(IDC_SETTINGS_COMBINE);
    c.wipeout = on(IDC_SETTINGS_WIPEOUT);
    c.solid = on(IDC_SETTINGS_SOLID);
    c.polyline = on(IDC_SETTINGS_POLYLINE);
    c.currentColor = on(IDC_SETTINGS_CURRENT_COLOR);
    c.randomColor = on(IDC_SETTINGS_RANDOM_COLOR);
    c.favoriteColor = on(IDC_SETTINGS_FAVORITE_COLOR);
    c.standardSpline = on(IDC_SETTINGS_STANDARD_SPLINE);
    c.acceleratedSpline = on(IDC_SETTINGS_ACCELERATED_SPLINE);
    c.currentLayer = on(IDC_SETTINGS_CURRENT_LAYER);
    c.favoriteLayer = on(IDC_SETTINGS_FAVORITE_LAYER);
    return c;
}

void CSettingsDlg::ApplyRuling(const CSettingsRuling& ruling)
{
    const CSettingsChecks raw = ReadChecks();
    const struct {
        bool was, is;
        int id;
    } checks[] = {
        {raw.autoTol, ruling.checks.autoTol, IDC_SETTINGS_AUTO_TOLERANCE},
        {raw.customTol, ruling.checks.customTol, IDC_SETTINGS_CUSTOM_TOLERANCE},
        {raw.solid, ruling.checks.solid, IDC_SETTINGS_SOLID},
        {raw.polyline, ruling.checks.polyline, IDC_SETTINGS_POLYLINE},
        {raw.currentColor, ruling.checks.currentColor, IDC_SETTINGS_CURRENT_COLOR},
        {raw.randomColor, ruling.checks.randomColor, IDC_SETTINGS_RANDOM_COLOR},
        {raw.favoriteColor, ruling.checks.favoriteColor, IDC_SETTINGS_FAVORITE_COLOR},
        {raw.standardSpline, ruling.checks.standardSpline, IDC_SETTINGS_STANDARD_SPLINE},
        {raw.acceleratedSpline, ruling.checks.acceleratedSpline, IDC_SETTINGS_ACCELERATED_SPLINE},
        {raw.currentLayer, ruling.checks.currentLayer, IDC_SETTINGS_CURRENT_LAYER},
        {raw.favoriteLayer, ruling.checks.favoriteLayer, IDC_SETTINGS_FAVORITE_LAYER},
    };
    for (const auto& c : checks)
        if (c.was && !c.is)
            SendDlgItemMessage(c.id, BM_SETCHECK, BST_UNCHECKED, 0);
    SetEnabled(m_edtTolerance, ruling.toleranceEdit);
    SetEnabled(m_edtWidth, ruling.widthEdit);
    SetEnabled(GetDlgItem(IDC_SETTINGS_WIPEOUT), ruling.wipeout);
    SetEnabled(GetDlgItem(IDC_SETTINGS_COMBINE), ruling.combine);
    SetEnabled(m_btnColor, ruling.colorButton);
    SetEnabled(m_edtLayerName, ruling.layerEdit);
}

std::wstring CSettingsDlg::ReadLayerName()
{
    std::wstring name = TextOf(m_edtLayerName);
    if (FilterLayerName(name)) {
        m_edtLayerName.SetWindowText(name.c_str());
        FocusAtEnd(m_edtLayerName);
    }
    // An emptied edit keeps the name it had: a layer needs one.
    return name.empty() ? m_Working.m_favorite_layer_name : name;
}

double CSettingsDlg::ReadNumber(CEditEx& edit, double working, double maxValue, const std::wstring& shown,
                                double stored)
{
    const CNumberCorrection c = CorrectNumber(TextOf(edit), working, maxValue, shown, stored);
    // Only a rewritten text takes the focus: an edit left empty must not pull
    // it away from the other one on every tick.
    if (c.rewrite) {
        edit.SetWindowText(c.text.c_str());
        FocusAtEnd(edit);
    }
    return c.value;
}

void CSettingsDlg::Sync()
{
    const CSettingsData defaults;
    const CSettingsRuling ruling = RuleSettingsChecks(ReadChecks());
    ApplyRuling(ruling);
    const std::wstring layerName = ReadLayerName();
    const double tolerance = ReadNumber(m_edtTolerance, m_Working.m_custom_tol_value, SETTINGS_MAX_TOLERANCE,
                                        m_ShownTolerance, m_ShownToleranceValue);
    const double width = ReadNumber(m_edtWidth, m_Working.m_polyline_width, std::numeric_limits<double>::max(),
                                    m_ShownWidth, m_ShownWidthValue);
    const COLORREF color = m_btnColor.GetColor();

    m_Working.m_custom_tol_value = tolerance;
    m_Working.m_polyline_width = width;
    m_Working.m_color_mode = static_cast<uint8_t>(ruling.colorMode);
    m_Working.m_layer_mode = static_cast<uint8_t>(ruling.layerMode);
    // A concrete colour: the run draws it and the next start accepts it.
    m_Working.m_favorite_color_value = color == CLR_DEFAULT ? m_btnColor.m_DefaultColor : color;
    m_Working.m_favorite_layer_name = layerName;
    m_Working.m_tolerance_mode = ruling.toleranceMode;
    m_Working.m_island_detection = 0;
    m_Working.m_combine_wipeout = ruling.checks.combine ? 1 : 0;
    m_Working.m_optimize_boundary = ruling.checks.optimize ? 1 : 0;
    m_Working.m_output_kind = ruling.outputKind;
    m_Working.m_spline_mode = ruling.splineMode;
    m_Working.m_generate_wipeout = ruling.checks.wipeout ? 1 : 0;

    if (m_Working.IsSameAsCurrent()) {
        if (m_btnApply.IsWindowEnabled())
            m_btnApply.EnableWindow(FALSE);
    } else if (!m_btnApply.IsWindowEnabled()) {
        m_btnApply.EnableWindow(TRUE);
        if (m_Working.m_tolerance_mode == 1 && g_pSettings && g_pSettings->m_tolerance_mode != 1)
            ShowInfoBox(GetAppMessageText(IDS_CUSTOM_TOLERANCE_WARNING));
    }
    const bool defaultsShown = defaults.IsSameAsCurrent();
    if ((m_btnDefaults.IsWindowEnabled() != FALSE) == defaultsShown)
        m_btnDefaults.EnableWindow(!defaultsShown);
}

void CSettingsDlg::LeaveForClose(HWND button)
{
    if (::GetFocus() == button)
        m_btnClose.SetFocus();
}

void CSettingsDlg::OnApply()
{
    // What the controls show now, even when typed since the last tick.
    Sync();
    if (m_Working.m_custom_tol_value < kMinTolerance) {
        m_Working.m_custom_tol_value = kMinTolerance;
        ShowNumber(m_edtTolerance, kMinTolerance, kMinTolerance, m_ShownTolerance, m_ShownToleranceValue);
    }
    if (g_pSettings)
        *g_pSettings = m_Working;
    if (g_pAppContext)
        g_pAppContext->SaveSettings(m_Working);
    LeaveForClose(m_btnApply);
}

void CSettingsDlg::OnDefaults()
{
    const CSettingsData defaults;
    if (g_pSettings)
        *g_pSettings = defaults;
    if (g_pAppContext)
        g_pAppContext->SaveSettings(defaults);
    ShowRecord(defaults);
    LeaveForClose(m_btnDefaults);
}

void RunSettingsDialog(HWND owner)
{
    CSettingsDlg dialog;
    dialog.DoModal(owner);
}
