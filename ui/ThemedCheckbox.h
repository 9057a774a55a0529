// A check box or radio button whose text shows the dialog's background
// instead of a grey rectangle; the box or circle is the system's.
#pragma once
#include "win/atlctrls.h"
#include "win/atlwin.h"

class CThemedCheckboxCtrl
    : public ATL::CWindowImpl<CThemedCheckboxCtrl, WTL::CButtonT<ATL::CWindow>,
                              ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>>,
      public WTL::CCustomDraw<CThemedCheckboxCtrl> {
public:
    static constexpr COLORREF kDisabledTextColor = 0x282828;

    CThemedCheckboxCtrl() = default;
    ~CThemedCheckboxCtrl() override;
    CThemedCheckboxCtrl(const CThemedCheckboxCtrl&) = delete;
    CThemedCheckboxCtrl& operator=(const CThemedCheckboxCtrl&) = delete;

    BEGIN_MSG_MAP(CThemedCheckboxCtrl)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_MOVE, OnMoveOrSize)
        MESSAGE_HANDLER(WM_SIZE, OnMoveOrSize)
        MESSAGE_HANDLER(OCM_CTLCOLORSTATIC, OnCtlColorStaticMessage)
    END_MSG_MAP()

    // Subclasses the control and initialises it; FALSE leaves it untouched.
    BOOL SubclassWindow(HWND window);
    void Init();
    void SetTopParent(HWND parent);
    // The brush of the text background, kept by the control.
    HBRUSH OnCtlColorStatic(HDC dc);

    HWND m_hTopParent = nullptr;
    HBRUSH m_hParentBrush = nullptr;

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled);
    LRESULT OnMoveOrSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCtlColorStaticMessage(UINT, WPARAM wParam, LPARAM, BOOL&);
};
