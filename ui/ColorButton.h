// A push button that shows a colour swatch with a drop-down arrow; a click
// opens a borderless picker under it with an optional "Automatic" entry, a
// grid of named colours with tooltips and an optional entry that opens the
// system's colour dialog. The picker runs its own loop with the mouse captured.
#pragma once
#include <atlbase.h>
#include <atlwin.h>
#include <windows.h>

// Notifications to the parent (WM_NOTIFY, wParam = the button's id).
#define COLORBTN_CHANGED 0x8000
#define COLORBTN_DROPDOWN 0x8001
#define COLORBTN_CLOSEUP 0x8002
#define COLORBTN_CHOSEN 0x8003
#define COLORBTN_CANCELLED 0x8004

struct NMCOLORBUTTON {
    NMHDR hdr;
    BOOL fColorValid;
    COLORREF clr;
};

struct CPickerColor {
    COLORREF color;
    const wchar_t* name;
};
constexpr int kPickerColorCount = 40;
extern const CPickerColor g_PickerColors[kPickerColorCount];

class CColorButton
    : public ATL::CWindowImpl<CColorButton, ATL::CWindow,
                              ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>> {
public:
    // Picker entries besides the colours 0..39.
    enum { kDefaultEntry = -3, kCustomEntry = -2, kNoEntry = -1 };

    CColorButton(const wchar_t* defaultText = L"Automatic", const wchar_t* customText = L"More Colors...");
    ~CColorButton() override;
    CColorButton(const CColorButton&) = delete;
    CColorButton& operator=(const CColorButton&) = delete;

    BEGIN_MSG_MAP(CColorButton)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
        MESSAGE_HANDLER(OCM_DRAWITEM, OnDrawItemMessage)
        REFLECTED_COMMAND_CODE_HANDLER(BN_CLICKED, OnClickedMessage)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(WM_PAINT, OnPickerPaintMessage)
        MESSAGE_HANDLER(WM_QUERYNEWPALETTE, OnPickerQueryNewPalette)
        MESSAGE_HANDLER(WM_PALETTECHANGED, OnPickerPaletteChanged)
    END_MSG_MAP()

    // Subclasses the button and makes it owner-drawn; TRUE on success.
    BOOL SubclassWindow(HWND window);
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_Color; }
    // The colour CLR_DEFAULT stands for; drawn in its place.
    void SetDefaultColor(COLORREF color) { m_DefaultColor = color; }
    bool HasDefaultText() const { return m_pDefaultText && *m_pDefaultText; }
    bool HasCustomText() const { return m_pCustomText && *m_pCustomText; }

    void OnDrawItem(const DRAWITEMSTRUCT& item);
    void OnClicked();
    // TRUE when a colour was chosen.
    BOOL RunPicker();

    // The picker's parts, in the order RunPicker uses them.
    // Creates, lays out and fills the popup with its tooltips; false when it cannot be created.
    bool OpenPicker();
    // Takes messages while the popup holds the capture.
    void RunPickerLoop();
    void ClosePicker();
    void LayoutPicker();
    void CreatePickerToolTips();
    int FindColorIndex(COLORREF color) const;
    int HitTest(POINT point) const;
    RECT GetCellRect(int entry) const;
    void ChangeSelection(int entry);
    void OnPickerPaint(HDC dc);
    void DrawCell(HDC dc, int entry);

    // The entry an arrow key moves to from `from`: Left, Right, Up or Down.
    static int NextEntry(int from, UINT key, int colors, int columns, bool hasDefault, bool hasCustom);

    COLORREF m_Color = CLR_DEFAULT;
    COLORREF m_DefaultColor;
    wchar_t* m_pDefaultText = nullptr;
    wchar_t* m_pCustomText = nullptr;
    BOOL m_bDroppedDown = FALSE;
    BOOL m_bHot = FALSE;
    ATL::CContainedWindow m_Picker;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nColors = 0;
    HFONT m_hPickerFont = nullptr;
    HPALETTE m_hPalette = nullptr;
    COLORREF m_PickColor = CLR_DEFAULT;
    RECT m_Margins = {0, 0, 0, 0};
    RECT m_CustomTextRect = {0, 0, 0, 0};
    RECT m_DefaultTextRect = {0, 0, 0, 0};
    RECT m_GridRect = {0, 0, 0, 0};
    BOOL m_bFlat = FALSE;
    SIZE m_CellSize = {0, 0};
    int m_nSel = kNoEntry;
    int m_nInitialSel = kNoEntry;
    BOOL m_bChosen = FALSE;
    COLORREF m_crMenu = 0, m_crBorder = 0, m_crHighlight = 0, m_crTint = 0, m_crHighlightText = 0, m_crMenuText = 0;
    HWND m_hToolTip = nullptr;

private:
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL& bHandled);
    LRESULT OnMouseLeave(UINT, WPARAM, LPARAM, BOOL& bHandled);
    LRESULT OnDrawItemMessage(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnClickedMessage(WORD, WORD, HWND, BOOL&);
    LRESULT OnPickerPaintMessage(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPickerQueryNewPalette(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnPickerPaletteChanged(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&);
    void Notify(UINT code, COLORREF color);
    void TakePickerColors();
    // The colour dialog over the button; FALSE when cancelled.
    BOOL ChooseCustomColor();
    bool HasEntry(int entry) const;
};
