// Task dialogs: shown as one transcript line; a script line "@link N" clicks
// the N-th hyperlink (from 1), "@box BUTTON" closes with that button.
#pragma once
#include "win/wintypes.h"

#define TDF_ENABLE_HYPERLINKS 0x0001
#define TDF_USE_HICON_MAIN 0x0002
#define TDF_ALLOW_DIALOG_CANCELLATION 0x0008

// Bits to combine in dwCommonButtons. They are not the values reported back: TDCBF_YES_BUTTON is
// answered with IDYES.
#define TDCBF_OK_BUTTON 0x0001
#define TDCBF_YES_BUTTON 0x0002
#define TDCBF_NO_BUTTON 0x0004
#define TDCBF_CANCEL_BUTTON 0x0008
#define TDCBF_RETRY_BUTTON 0x0010
#define TDCBF_CLOSE_BUTTON 0x0020

#define TDN_CREATED 0
#define TDN_NAVIGATED 1
#define TDN_BUTTON_CLICKED 2
#define TDN_HYPERLINK_CLICKED 3
#define TDN_TIMER 4
#define TDN_DESTROYED 5
#define TDN_DIALOG_CONSTRUCTED 7

// Small numbers carried in a pointer type; they must not be dereferenced as strings.
#define TD_WARNING_ICON MAKEINTRESOURCEW(-1)
#define TD_ERROR_ICON MAKEINTRESOURCEW(-2)
#define TD_INFORMATION_ICON MAKEINTRESOURCEW(-3)
#define TD_SHIELD_ICON MAKEINTRESOURCEW(-4)

// The last argument is lpCallbackData, passed through unchanged so that the callback can find its
// own state.
typedef HRESULT (*PFTASKDIALOGCALLBACK)(HWND, UINT, WPARAM, LPARAM, LONG_PTR);

#pragma pack(push, 1)
// Packing to one byte makes an element 12 bytes with 8-byte pointers, not 16, and this sets the
// stride of the button arrays.
struct TASKDIALOG_BUTTON {
    int nButtonID;
    LPCWSTR pszButtonText;
};

// The caller sets cbSize to the structure's size, or the call returns E_INVALIDARG. Member order
// and packing are part of the binary layout, so neither can change alone.
struct TASKDIALOGCONFIG {
    UINT cbSize;
    HWND hwndParent;
    HINSTANCE hInstance;
    DWORD dwFlags;
    DWORD dwCommonButtons;
    LPCWSTR pszWindowTitle;
    union {
        HICON hMainIcon;
        LPCWSTR pszMainIcon;
    };
    LPCWSTR pszMainInstruction;
    LPCWSTR pszContent;
    UINT cButtons;
    const TASKDIALOG_BUTTON* pButtons;
    // Zero means no choice was made, and a default is then worked out from the buttons.
    int nDefaultButton;
    UINT cRadioButtons;
    const TASKDIALOG_BUTTON* pRadioButtons;
    int nDefaultRadioButton;
    LPCWSTR pszVerificationText;
    LPCWSTR pszExpandedInformation;
    LPCWSTR pszExpandedControlText;
    LPCWSTR pszCollapsedControlText;
    union {
        HICON hFooterIcon;
        LPCWSTR pszFooterIcon;
    };
    LPCWSTR pszFooter;
    PFTASKDIALOGCALLBACK pfCallback;
    LONG_PTR lpCallbackData;
    UINT cxWidth;
};
#pragma pack(pop)

// Each of the three output pointers may be null; on E_INVALIDARG none of them is written.
HRESULT TaskDialogIndirect(const TASKDIALOGCONFIG* config, int* button, int* radioButton, BOOL* verificationChecked);
