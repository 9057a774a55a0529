// The WTL wrappers of the standard controls that the plug-in's controls build on.
#pragma once
#include "win/atlwin.h"

namespace WTL {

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
    UINT GetButtonStyle() const { return static_cast<UINT>(this->GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { this->SendMessage(BM_SETSTYLE, style, redraw); }
    void Click() { this->SendMessage(BM_CLICK); }
};
typedef CButtonT<ATL::CWindow> CButton;

template <class TBase>
class CEditT : public TBase {
public:
    CEditT(HWND window = nullptr) : TBase(window) {}
    static LPCWSTR GetWndClassName() { return WC_EDITW; }
    void LimitText(int max) { this->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max)); }
    void SetLimitText(UINT max) { this->SendMessage(EM_SETLIMITTEXT, max); }
    UINT GetLimitText() const { return static_cast<UINT>(this->SendMessage(EM_GETLIMITTEXT)); }
    void SetSel(int start, int end) { this->SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    void ReplaceSel(LPCWSTR text) { this->SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(this->SendMessage(EM_SETREADONLY, readOnly)); }
};
typedef CEditT<ATL::CWindow> CEdit;

}  // namespace WTL
