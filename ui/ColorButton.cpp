#include "ui/ColorButton.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include <commctrl.h>
#include <commdlg.h>

const CPickerColor g_PickerColors[kPickerColorCount] = {
    {0x000000, L"Black"},        {0x002AA5, L"Brown"},          {0x404000, L"Dark Olive Green"},
    {0x005500, L"Dark Green"},   {0x5E0000, L"Dark Teal"},      {0x8B0000, L"Dark blue"},
    {0x82004B, L"Indigo"},       {0x282828, L"Dark grey"},      {0x00008B, L"Dark red"},
    {0x2068FF, L"Orange"},       {0x008B8B, L"Dark yellow"},    {0x009300, L"Green"},
    {0x8E8E38, L"Teal"},         {0xFF0000, L"Blue"},           {0xC07B7B, L"Blue-grey"},
    {0x666666, L"Grey - 40"},    {0x0000FF, L"Red"},            {0x5BADFF, L"Light orange"},
    {0x32CD32, L"Lime"},         {0x71B33C, L"Sea green"},      {0xD4FF7F, L"Aqua"},
    {0xC09E7D, L"Light blue"},   {0x800080, L"Violet"},         {0x7F7F7F, L"Grey - 50"},
    {0xCBC0FF, L"Pink"},         {0x00D7FF, L"Gold"},           {0x00FFFF, L"Yellow"},
    {0x00FF00, L"Bright green"}, {0xD0E040, L"Turquoise"},      {0xFFFFC0, L"Skyblue"},
    {0x480048, L"Plum"},         {0xC0C0C0, L"Light grey"},     {0xE1E4FF, L"Rose"},
    {0x8CB4D2, L"Tan"},          {0xE0FFFF, L"Light yellow"},   {0x98FB98, L"Pale green "},
    {0xEEEEAF, L"Pale turquoise"}, {0x8B8368, L"Pale blue"},    {0xFAE6E6, L"Lavender"},
    {0xFFFFFF, L"White"},
};

namespace {

const wchar_t kPickerClass[] = L"ColorPicker";
constexpr int kColumns = 8;
constexpr int kSwatch = 14;
constexpr int kCellBorder = 2;
constexpr int kTextMargin = 3;

// The colour dialog's custom colours live as long as the module.
COLORREF g_CustomColors[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                               0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

wchar_t* CopyText(const wchar_t* text)
{
    if (!text)
        return nullptr;
    const size_t n = std::wcslen(text);
    wchar_t* copy = new wchar_t[n + 1];
    std::wmemcpy(copy, text, n + 1);
    return copy;
}

// The system's version; all zero when it cannot be read.
OSVERSIONINFOW SystemVersion()
{
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExW(&info))
        info = OSVERSIONINFOW{};
    return info;
}

// Flat menus, drop shadows and the menu highlight colour came with NT 5.1.
bool AtLeastXp()
{
    const OSVERSIONINFOW info = SystemVersion();
    return info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion >= 1);
}

void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    SetBkColor(dc, color);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

COLORREF Tint(COLORREF menu, COLORREF highlight)
{
    auto mix = [](BYTE m, BYTE h) { return static_cast<BYTE>((m * 207 + h * 48) >> 8); };
    return RGB(mix(GetRValue(menu), GetRValue(highlight)), mix(GetGValue(menu), GetGValue(highlight)),
               mix(GetBValue(menu), GetBValue(highlight)));
}

typedef HMONITOR (*MonitorFromWindowFn)(HWND, DWORD);
typedef BOOL (*GetMonitorInfoFn)(HMONITOR, LPMONITORINFO);

// The work area of the monitor nearest the window, or the whole screen on a
// system without monitor functions.
RECT WorkAreaOf(HWND window)
{
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HMODULE user32 = GetModuleHandleW(L"USER32.DLL");
    if (!user32)
        return area;
    auto monitorFromWindow = reinterpret_cast<MonitorFromWindowFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(user32, "MonitorFromWindow")));
    auto getMonitorInfo =
        reinterpret_cast<GetMonitorInfoFn>(reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetMonitorInfoA")));
    if (!monitorFromWindow || !getMonitorInfo)
        return area;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (getMonitorInfo(monitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info))
        area = info.rcWork;
    return area;
}

}  // namespace

CColorButton::CColorButton(const wchar_t* defaultText, const wchar_t* customText)
    : m_DefaultColor(GetSysColor(COLOR_APPWORKSPACE)),
      m_pDefaultText(CopyText(defaultText)),
      m_pCustomText(CopyText(customText)),
      m_Picker(kPickerClass, this, 1),
      m_nColumns(kColumns),
      m_nRows((kPickerColorCount + kColumns - 1) / kColumns),
      m_nColors(kPickerColorCount),
      m_CellSize{kSwatch + 2 * kCellBorder, kSwatch + 2 * kCellBorder}
{
}

CColorButton::~CColorButton()
{
    delete[] m_pDefaultText;
    delete[] m_pCustomText;
    if (m_hPickerFont)
        DeleteObject(m_hPickerFont);
    if (m_hPalette)
        DeleteObject(m_hPalette);
}

BOOL CColorButton::SubclassWindow(HWND window)
{
    if (!CWindowImpl::SubclassWindow(window))
        return FALSE;
    // Owner-drawn is a button type of its own: it replaces the type bits.
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    if ((style & BS_TYPEMASK) != BS_OWNERDRAW)
        SetWindowLongPtrW(window, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
    return TRUE;
}

void CColorButton::SetColor(COLORREF color)
{
    m_Color = color;
    if (IsWindow())
        Invalidate();
}

LRESULT CColorButton::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    if (!m_bHot) {
        m_bHot = TRUE;
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        TrackMouseEvent(&track);
        Invalidate();
    }
    bHandled = FALSE;
    return 0;
}

LRESULT CColorButton::OnMouseLeave(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    if (m_bHot) {
        m_bHot = FALSE;
        Invalidate();
    }
    bHandled = FALSE;
    return 0;
}

LRESULT CColorButton::OnDrawItemMessage(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    if (lParam)
        OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
}

LRESULT CColorButton::OnClickedMessage(WORD, WORD, HWND, BOOL&)
{
    OnClicked();
    return 0;
}

void CColorButton::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    RECT rc = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0, disabled = (item.itemState & ODS_DISABLED) != 0;
    UINT frame = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
    if (selected)
        frame |= DFCS_PUSHED;
    if (disabled)
        frame |= DFCS_INACTIVE;
    DrawFrameControl(dc, &rc, DFC_BUTTON, frame);
    if (selected || m_bDroppedDown)
        OffsetRect(&rc, 1, 1);
    if ((item.itemState & ODS_FOCUS) || m_bDroppedDown) {
        RECT focus = rc;
        focus.right -= 1;
        DrawFocusRect(dc, &focus);
    }
    const int cxEdge = GetSystemMetrics(SM_CXEDGE), cyEdge = GetSystemMetrics(SM_CYEDGE);
    InflateRect(&rc, -cxEdge, -cyEdge);

    const int x = rc.right - cxEdge / 2, y = (rc.top + rc.bottom) / 2;
    const POINT arrow[3] = {{x - 4, y - 1}, {x, y - 1}, {x - 2, y + 1}};
    const COLORREF arrowColor = disabled ? GetSysColor(COLOR_GRAYTEXT) : 0;
    HPEN pen = CreatePen(PS_SOLID, 1, arrowColor);
    HBRUSH brush = CreateSolidBrush(arrowColor);
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    const int oldFill = SetPolyFillMode(dc, WINDING);
    Polygon(dc, arrow, 3);
    SetPolyFillMode(dc, oldFill);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);

    rc.right = x - 4 - cxEdge / 2;
    DrawEdge(dc, &rc, EDGE_ETCHED, BF_RIGHT);
    rc.right -= 2 * cxEdge + 1;
    if (!disabled) {
        Fill(dc, rc, m_Color == CLR_DEFAULT ? m_DefaultColor : m_Color);
        FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
}

void CColorButton::Notify(UINT code, COLORREF color)
{
    NMCOLORBUTTON nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = code;
    nm.fColorValid = TRUE;
    nm.clr = color;
    ::SendMessageW(GetParent(), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void CColorButton::OnClicked()
{
    m_bDroppedDown = TRUE;
    Invalidate();
    Notify(COLORBTN_DROPDOWN, m_Color);
    const COLORREF before = m_Color;
    const BOOL chosen = RunPicker();
    m_bDroppedDown = FALSE;
    if (chosen) {
        if (m_Color != before)
            Notify(COLORBTN_CHANGED, m_Color);
        Notify(COLORBTN_CLOSEUP, m_Color);
        Notify(COLORBTN_CHOSEN, m_Color);
    } else {
        Notify(COLORBTN_CLOSEUP, m_Color);
        Notify(COLORBTN_CANCELLED, m_Color);
    }
    Invalidate();
}

void CColorButton::TakePickerColors()
{
    const bool xp = AtLeastXp();
    BOOL flat = FALSE;
    if (xp)
        SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0);
    m_bFlat = flat;
    m_crMenu = GetSysColor(COLOR_MENU);
    m_crBorder = GetSysColor(COLOR_HIGHLIGHT);
    m_crHighlight = GetSysColor(xp ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT);
    m_crHighlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_crMenuText = GetSysColor(COLOR_MENUTEXT);
    m_crTint = Tint(m_crMenu, m_crBorder);
}

BOOL CColorButton::RunPicker()
{
    // Nothing is chosen until this opening chooses it.
    m_bChosen = FALSE;
    if (!OpenPicker())
        return FALSE;
    RunPickerLoop();
    ClosePicker();
    if (m_bChosen) {
        if (m_nSel != kCustomEntry)
            m_Color = m_PickColor;
        else if (!ChooseCustomColor())
            m_bChosen = FALSE;
    }
    if (m_hPickerFont) {
        DeleteObject(m_hPickerFont);
        m_hPickerFont = nullptr;
    }
    if (m_hPalette) {
        DeleteObject(m_hPalette);
        m_hPalette = nullptr;
    }
    UnregisterClassW(kPickerClass, ATL::_AtlBaseModule.GetResourceInstance());
    return m_bChosen;
}

bool CColorButton::OpenPicker()
{
    TakePickerColors();
    const int cxEdge = GetSystemMetrics(SM_CXEDGE), cyEdge = GetSystemMetrics(SM_CYEDGE);
    m_Margins = RECT{cxEdge, cyEdge, cxEdge, cyEdge};
    m_nColors = kPickerColorCount;
    m_nSel = kNoEntry;
    m_nInitialSel = kNoEntry;
    m_PickColor = m_Color;

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    m_hPickerFont = CreateFontIndirectW(&metrics.lfMessageFont);
    std::vector<BYTE> paletteData(sizeof(LOGPALETTE) + kPickerColorCount * sizeof(PALETTEENTRY));
    LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(paletteData.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = kPickerColorCount;
    for (int i = 0; i < kPickerColorCount; ++i) {
        const COLORREF c = g_PickerColors[i].color;
        palette->palPalEntry[i] = PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0};
    }
    m_hPalette = CreatePalette(palette);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
    BOOL shadow = FALSE;
    if (AtLeastXp() && SystemParametersInfoW(SPI_GETDROPSHADOW, 0, &shadow, 0) && shadow)
        wc.style |= CS_DROPSHADOW;
    wc.lpfnWndProc = ATL::CContainedWindow::StartWindowProc;
    wc.hInstance = ATL::_AtlBaseModule.GetResourceInstance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1));
    wc.lpszClassName = kPickerClass;
    RegisterClassExW(&wc);

    RECT button{};
    GetWindowRect(&button);
    RECT popup{button.left, button.bottom, button.left + 100, button.bottom + 100};
    if (!m_Picker.Create(GetParent(), popup, nullptr, WS_POPUP)) {
        UnregisterClassW(kPickerClass, wc.hInstance);
        return false;
    }
    LayoutPicker();
    CreatePickerToolTips();
    m_nInitialSel = FindColorIndex(m_Color);
    m_Picker.ShowWindow(SW_SHOWNA);
    MSG msg;
    while (PeekMessageW(&msg, m_Picker.m_hWnd, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageW(&msg);
    m_Picker.SetCapture();
    return true;
}

void CColorButton::RunPickerLoop()
{
    while (::GetCapture() == m_Picker.m_hWnd) {
        MSG msg;
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (m_hToolTip)
            ::SendMessageW(m_hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
        switch (msg.message) {
        case WM_KEYDOWN:
            switch (msg.wParam) {
            case VK_RETURN:
            case VK_SPACE:
                if (m_nSel == kNoEntry)
                    m_PickColor = m_Color;
                ReleaseCapture();
                m_bChosen = m_nSel != kNoEntry;
                break;
            case VK_ESCAPE:
                m_PickColor = m_Color;
                ReleaseCapture();
                m_bChosen = FALSE;
                break;
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN:
                ChangeSelection(NextEntry(m_nSel, static_cast<UINT>(msg.wParam), m_nColors, m_nColumns,
                                          HasDefaultText(), HasCustomText()));
                break;
            default: break;
            }
            break;
        case WM_KEYUP: break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: {
            const POINT at{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            const int entry = HitTest(at);
            if (entry != m_nSel)
                ChangeSelection(entry);
            if (msg.message == WM_LBUTTONUP) {
                ReleaseCapture();
                m_bChosen = entry != kNoEntry;
            }
            break;
        }
        case WM_RBUTTONDOWN:
            ReleaseCapture();
            m_bChosen = FALSE;
            break;
        default: DispatchMessageW(&msg); break;
        }
    }
}

void CColorButton::ClosePicker()
{
    if (::GetCapture() == m_Picker.m_hWnd)
        ReleaseCapture();
    if (m_hToolTip) {
        ::DestroyWindow(m_hToolTip);
        m_hToolTip = nullptr;
    }
    if (m_Picker.m_hWnd) {
        HWND popup = m_Picker.m_hWnd;
        m_Picker.UnsubclassWindow(TRUE);
        ::DestroyWindow(popup);
    }
}

BOOL CColorButton::ChooseCustomColor()
{
    // "Automatic" stands for the default colour: the dialog starts from that.
    const COLORREF initial = m_Color == CLR_DEFAULT ? m_DefaultColor : m_Color;
    CColorDialog dialog(initial, CC_FULLOPEN | CC_ANYCOLOR, m_hWnd);
    dialog.m_cc.lpCustColors = g_CustomColors;
    if (dialog.DoModal(m_hWnd ? m_hWnd : ::GetActiveWindow()) != IDOK)
        return FALSE;
    m_Color = dialog.GetColor();
    return TRUE;
}

bool CColorButton::HasEntry(int entry) const
{
    if (entry == kDefaultEntry)
        return HasDefaultText();
    if (entry == kCustomEntry)
        return HasCustomText();
    return entry >= 0 && entry < m_nColors;
}

int CColorButton::NextEntry(int from, UINT key, int colors, int columns, bool hasDefault, bool hasCustom)
{
    const bool back = key == VK_LEFT || key == VK_UP;
    int d = 0;
    switch (key) {
    case VK_LEFT: d = -1; break;
    case VK_RIGHT: d = 1; break;
    case VK_UP: d = -columns; break;
    case VK_DOWN: d = columns; break;
    default: return from;
    }
    if (d == 0)
        return from;  // Up and Down without columns
    int to;
    if (from == kNoEntry)
        to = back ? kCustomEntry : kDefaultEntry;
    else if (from == kDefaultEntry)
        to = back ? kCustomEntry : 0;
    else if (from == kCustomEntry)
        to = back ? colors - 1 : kDefaultEntry;
    else
        to = from + d < 0 ? kDefaultEntry : from + d >= colors ? kCustomEntry : from + d;
    for (int guard = 0; guard < 4; ++guard) {
        if (to == kDefaultEntry && !hasDefault)
            to = back ? kCustomEntry : 0;
        else if (to == kCustomEntry && !hasCustom)
            to = back ? colors - 1 : kDefaultEntry;
        else
            break;
    }
    return to;
}

void CColorButton::ChangeSelection(int entry)
{
    if (entry >= m_nColors)
        entry = kCustomEntry;
    HDC dc = m_Picker.m_hWnd ? ::GetDC(m_Picker.m_hWnd) : nullptr;
    const int old = m_nSel;
    m_nSel = entry;
    if (dc) {
        if (HasEntry(old))
            DrawCell(dc, old);
        if (HasEntry(entry))
            DrawCell(dc, entry);
        ::ReleaseDC(m_Picker.m_hWnd, dc);
    }
    if (entry >= 0)
        m_PickColor = g_PickerColors[entry].color;
    else if (entry == kDefaultEntry)
        m_PickColor = CLR_DEFAULT;
}

int CColorButton::FindColorIndex(COLORREF color) const
{
    if (color == CLR_DEFAULT && HasDefaultText())
        return kDefaultEntry;
    for (int i = 0; i < m_nColors; ++i)
        if (g_PickerColors[i].color == color)
            return i;
    return HasCustomText() ? kCustomEntry : kNoEntry;
}

void CColorButton::LayoutPicker()
{
    SIZE text{0, 0};
    if (HDC dc = ::GetDC(m_Picker.m_hWnd)) {
        HGDIOBJ old = SelectObject(dc, m_hPickerFont);
        for (const wchar_t* entry : {HasDefaultText() ? m_pDefaultText : nullptr,
                                     HasCustomText() ? m_pCustomText : nullptr}) {
            if (!entry)
                continue;
            SIZE size{0, 0};
            GetTextExtentPoint32W(dc, entry, static_cast<int>(std::wcslen(entry)), &size);
            text.cx = std::max(text.cx, size.cx + 2 * (kTextMargin + kCellBorder));
            text.cy = std::max(text.cy, size.cy + 2 * (kTextMargin + kCellBorder));
        }
        SelectObject(dc, old);
        ::ReleaseDC(m_Picker.m_hWnd, dc);
    }
    m_CellSize = SIZE{kSwatch + 2 * kCellBorder, kSwatch + 2 * kCellBorder};
    m_nColumns = kColumns;
    m_nRows = (m_nColors + kColumns - 1) / kColumns;
    const LONG gridWidth = m_nColumns * m_CellSize.cx;
    const LONG width = std::max(gridWidth, text.cx);
    m_DefaultTextRect = RECT{0, 0, width, HasDefaultText() ? text.cy : 0};
    const LONG left = (width - gridWidth) / 2;
    m_GridRect = RECT{left, m_DefaultTextRect.bottom, left + gridWidth,
                      m_DefaultTextRect.bottom + m_nRows * m_CellSize.cy};
    m_CustomTextRect = RECT{0, m_GridRect.bottom, width, m_GridRect.bottom + (HasCustomText() ? text.cy : 0)};

    RECT popup{};
    m_Picker.GetWindowRect(&popup);
    popup = RECT{popup.left, popup.top, popup.left + width + m_Margins.left + m_Margins.right,
                 popup.top + m_CustomTextRect.bottom + m_Margins.top + m_Margins.bottom};
    for (RECT* r : {&m_DefaultTextRect, &m_GridRect, &m_CustomTextRect})
        OffsetRect(r, m_Margins.left, m_Margins.top);

    const RECT work = WorkAreaOf(m_hWnd);
    if (popup.right > work.right)
        OffsetRect(&popup, work.right - popup.right, 0);
    if (popup.left < work.left)
        OffsetRect(&popup, work.left - popup.left, 0);
    if (popup.bottom > work.bottom) {
        RECT button{};
        GetWindowRect(&button);
        OffsetRect(&popup, 0, -((popup.bottom - popup.top) + (button.bottom - button.top)));
    }
    m_Picker.MoveWindow(&popup);
}

void CColorButton::CreatePickerToolTips()
{
    m_hToolTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                   m_Picker.m_hWnd, nullptr, ATL::_AtlBaseModule.GetResourceInstance(), nullptr);
    if (!m_hToolTip)
        return;  // the picker works without tooltips
    for (int i = 0; i < m_nColors; ++i) {
        TOOLINFOW tool{};
        tool.cbSize = SystemVersion().dwMajorVersion < 6 ? static_cast<UINT>(TTTOOLINFOW_V2_SIZE) : sizeof(TOOLINFOW);
        tool.uFlags = 0;
        tool.hwnd = m_Picker.m_hWnd;
        tool.uId = 1;
        tool.rect = GetCellRect(i);
        tool.lpszText = const_cast<LPWSTR>(g_PickerColors[i].name);
        ::SendMessageW(m_hToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

RECT CColorButton::GetCellRect(int entry) const
{
    if (entry == kCustomEntry)
        return m_CustomTextRect;
    if (entry == kDefaultEntry)
        return m_DefaultTextRect;
    const LONG x = m_GridRect.left + (entry % m_nColumns) * m_CellSize.cx;
    const LONG y = m_GridRect.top + (entry / m_nColumns) * m_CellSize.cy;
    return RECT{x, y, x + m_CellSize.cx, y + m_CellSize.cy};
}

int CColorButton::HitTest(POINT point) const
{
    if (PtInRect(&m_CustomTextRect, point))
        return kCustomEntry;
    if (PtInRect(&m_DefaultTextRect, point))
        return kDefaultEntry;
    if (!PtInRect(&m_GridRect, point))
        return kNoEntry;
    const int row = (point.y - m_GridRect.top) / m_CellSize.cy, column = (point.x - m_GridRect.left) / m_CellSize.cx;
    if (row < 0 || row >= m_nRows || column < 0 || column >= m_nColumns)
        return kNoEntry;
    const int index = row * m_nColumns + column;
    return index < m_nColors ? index : kNoEntry;
}

LRESULT CColorButton::OnPickerPaintMessage(UINT, WPARAM, LPARAM, BOOL&)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_Picker.m_hWnd, &ps);
    OnPickerPaint(dc);
    ::EndPaint(m_Picker.m_hWnd, &ps);
    return 0;
}

void CColorButton::OnPickerPaint(HDC dc)
{
    RECT client{};
    m_Picker.GetClientRect(&client);
    if (m_bFlat) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
        HGDIOBJ old = SelectObject(dc, pen);
        Rectangle(dc, client.left, client.top, client.right, client.bottom);
        SelectObject(dc, old);
        DeleteObject(pen);
    } else {
        DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
    }
    if (HasDefaultText())
        DrawCell(dc, kDefaultEntry);
    for (int i = 0; i < m_nColors; ++i)
        DrawCell(dc, i);
    if (HasCustomText())
        DrawCell(dc, kCustomEntry);
}

void CColorButton::DrawCell(HDC dc, int entry)
{
    RECT rc = GetCellRect(entry);
    const bool text = entry < 0;
    const int outer = text ? 2 : 0, inner = text ? 3 : 2;
    const bool selected = entry == m_nSel;
    const COLORREF fill = selected ? m_crHighlight : m_crTint;
    const COLORREF textColor = selected ? m_crHighlightText : m_crMenuText;
    const bool framed = selected || entry == m_nInitialSel;

    HPALETTE oldPalette = nullptr;
    const bool palette = !text && m_hPalette && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE);
    if (palette) {
        oldPalette = SelectPalette(dc, m_hPalette, FALSE);
        RealizePalette(dc);
    }
    if (framed) {
        if (outer != 0) {
            Fill(dc, rc, m_crMenu);
            InflateRect(&rc, -outer, -outer);
        }
        Fill(dc, rc, m_crBorder);
        InflateRect(&rc, -1, -1);
        Fill(dc, rc, fill);
        InflateRect(&rc, -(inner - 1), -(inner - 1));
    } else {
        Fill(dc, rc, m_crMenu);
        InflateRect(&rc, -(outer + inner), -(outer + inner));
    }
    if (text) {
        HGDIOBJ oldFont = SelectObject(dc, m_hPickerFont);
        const COLORREF oldText = SetTextColor(dc, textColor);
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const wchar_t* label = entry == kDefaultEntry ? m_pDefaultText : m_pCustomText;
        DrawTextW(dc, label, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SetBkMode(dc, oldMode);
        SetTextColor(dc, oldText);
        SelectObject(dc, oldFont);
    } else {
        Fill(dc, rc, GetSysColor(COLOR_BTNSHADOW));
        InflateRect(&rc, -1, -1);
        Fill(dc, rc, g_PickerColors[entry].color);
    }
    if (palette)
        SelectPalette(dc, oldPalette, FALSE);
}

LRESULT CColorButton::OnPickerQueryNewPalette(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&)
{
    Invalidate();
    return ::CallWindowProcW(m_pfnSuperWindowProc, m_hWnd, uMsg, wParam, lParam);
}

LRESULT CColorButton::OnPickerPaletteChanged(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const LRESULT result = ::CallWindowProcW(m_pfnSuperWindowProc, m_hWnd, uMsg, wParam, lParam);
    if (reinterpret_cast<HWND>(wParam) != m_hWnd)
        Invalidate();
    return result;
}
