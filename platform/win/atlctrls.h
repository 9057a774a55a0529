// The WTL wrappers of the standard controls that the plug-in's controls build on.
#pragma once
#include "win/atlwin.h"

namespace WTL {

// With CWindow as TBase the wrapper adds no data and no destructor, so building one around an
// existing HWND costs nothing and dropping it leaves the window alive.
template <class TBase>
class CStaticT : public TBase {
public:
    CStaticT(HWND window = nullptr) : TBase(window) {}
    static LPCWSTR GetWndClassName() { return WC_STATICW; }
};
typedef CStaticT<ATL::CWindow> CStatic;

template <class TBase>
class CButtonT : public TBase {
public:
    CButtonT(HWND window = nullptr) : TBase(window) {}
    static LPCWSTR GetWndClassName() { return WC_BUTTONW; }
    int GetCheck() const { return static_cast<int>(this->SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { this->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(this->SendMessage(BM_GETSTATE)); }
    void SetState(BOOL pushed) { this->SendMessage(BM_SETSTATE, static_cast<WPARAM>(pushed)); }
    // The low 16 bits of a window style belong to the control class, the high ones to the window
    // manager. A visible child check box with style 0x50000003 gives 0x0003, which is
    // BS_AUTOCHECKBOX.
    UINT GetButtonStyle() const { return static_cast<UINT>(this->GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { this->SendMessage(BM_SETSTYLE, style, redraw); }
    // BM_CLICK is sent, not posted, so the parent's BN_CLICKED handling has run by the time this
    // returns.
    void Click() { this->SendMessage(BM_CLICK); }
};
typedef CButtonT<ATL::CWindow> CButton;

template <class TBase>
class CEditT : public TBase {
public:
    CEditT(HWND window = nullptr) : TBase(window) {}
    static LPCWSTR GetWndClassName() { return WC_EDITW; }
    // The limit applies to what the user types or pastes; text already in the control or set by
    // WM_SETTEXT is not cut.
    void LimitText(int max) { this->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max)); }
    void SetLimitText(UINT max) { this->SendMessage(EM_SETLIMITTEXT, max); }
    UINT GetLimitText() const { return static_cast<UINT>(this->SendMessage(EM_GETLIMITTEXT)); }
    // A start of 0 with an end of -1 selects the whole text; a start of -1 removes the selection.
    void SetSel(int start, int end) { this->SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    // The zero wParam means the replacement cannot be undone. With no selection the text goes in
    // at the caret.
    void ReplaceSel(LPCWSTR text) { this->SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(this->SendMessage(EM_SETREADONLY, readOnly)); }
};
typedef CEditT<ATL::CWindow> CEdit;

// Custom draw by stage; a control takes the reflected notifications through
// CHAIN_MSG_MAP_ALT(CCustomDraw<T>, 1). T overrides the stages it draws.
template <class T>
class CCustomDraw {
public:
    // Map 0 is for a parent that receives WM_NOTIFY itself, map 1 for the control that gets the
    // notification reflected.
    BEGIN_MSG_MAP(CCustomDraw<T>)
        NOTIFY_CODE_HANDLER(NM_CUSTOMDRAW, OnCustomDraw)
    ALT_MSG_MAP(1)
        REFLECTED_NOTIFY_CODE_HANDLER(NM_CUSTOMDRAW, OnCustomDraw)
    END_MSG_MAP()

    LRESULT OnCustomDraw(int idCtrl, LPNMHDR header, BOOL& bHandled)
    {
        // The stage methods are not virtual: calling through T* finds T's method of the same name
        // first and falls back to the ones below. T must therefore derive from CCustomDraw<T> and
        // keep the names and parameters.
        T* self = static_cast<T*>(this);
        auto* cd = reinterpret_cast<LPNMCUSTOMDRAW>(header);
        switch (cd->dwDrawStage) {
        case CDDS_PREPAINT: return self->OnPrePaint(idCtrl, cd);
        case CDDS_POSTPAINT: return self->OnPostPaint(idCtrl, cd);
        case CDDS_PREERASE: return self->OnPreErase(idCtrl, cd);
        case CDDS_POSTERASE: return self->OnPostErase(idCtrl, cd);
        case CDDS_ITEMPREPAINT: return self->OnItemPrePaint(idCtrl, cd);
        case CDDS_ITEMPOSTPAINT: return self->OnItemPostPaint(idCtrl, cd);
        case CDDS_ITEMPREERASE: return self->OnItemPreErase(idCtrl, cd);
        case CDDS_ITEMPOSTERASE: return self->OnItemPostErase(idCtrl, cd);
        // Subitem stages are the item stage with an extra flag, so they need their own case:
        // 0x10001 | 0x20000 is 0x30001, which CDDS_ITEMPREPAINT alone does not match.
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: return self->OnSubItemPrePaint(idCtrl, cd);
        default:
            bHandled = FALSE;
            return 0;
        }
    }

    // CDRF_DODEFAULT asks for no further stages. To reach the item methods T must return
    // CDRF_NOTIFYITEMDRAW here, and for subitems CDRF_NOTIFYSUBITEMDRAW from OnItemPrePaint.
    DWORD OnPrePaint(int, LPNMCUSTOMDRAW) { return CDRF_DODEFAULT; }
    DWORD OnPostPaint(int, LPNMCUSTOMDRAW) { return CDRF_DODEFAULT; }
    DWORD OnPreErase(int, LPNMCUSTOMDRAW) { return CDRF_DODEFAULT; }
    DWORD OnPostErase(int, LPNMCUSTOMDRAW) { return CDRF_DODEFAULT; }
    DWORD OnItemPrePaint(int, LPNMCUSTOMDRAW) { return CDRF_DODEFAULT; }
    DWORD OnItemPostPaint(int, LPNMCUSTOMDRAW) { return CDRF_DODEFAULT; }
    DWORD OnItemPreErase(int, LPNMCUSTOMDRAW) { return CDRF_DODEFAULT; }
    DWORD OnItemPostErase(int, LPNMCUSTOMDRAW) { return CDRF_DODEFAULT; }
    DWORD OnSubItemPrePaint(int, LPNMCUSTOMDRAW) { return CDRF_DODEFAULT; }
};

}  // namespace WTL
