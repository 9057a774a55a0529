// A check box or radio button whose text shows the dialog's background
// instead of a grey rectangle; the box or circle is the system's.
#pragma once
#include <atlbase.h>
#include <atlwin.h>
#include <atlctrls.h>
#include "job/statusbox/ParentBackground.h"

class CThemedCheckboxCtrl
    : public ATL::CWindowImpl<CThemedCheckboxCtrl, WTL::CButtonT<ATL::CWindow>,
                              ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>>,
      public WTL::CCustomDraw<CThemedCheckboxCtrl>,
      public CParentBackgroundImpl<CThemedCheckboxCtrl> {
public:
    static constexpr COLORREF kDisabledTextColor = 0x282828;

    CThemedCheckboxCtrl() = default;
    ~CThemedCheckboxCtrl() override;
    CThemedCheckboxCtrl(const CThemedCheckboxCtrl&) = delete;
    CThemedCheckboxCtrl& operator=(const CThemedCheckboxCtrl&) = delete;

    BEGIN_MSG_MAP(CThemedCheckboxCtrl)
        CHAIN_MSG_MAP(CParentBackgroundImpl<CThemedCheckboxCtrl>)
        MESSAGE_HANDLER(OCM_CTLCOLORSTATIC, OnCtlColorStaticMessage)
    END_MSG_MAP()

    using CParentBackgroundImpl::SubclassWindow;
    void Init();
    // The brush of the text background, kept by the control.
    HBRUSH OnCtlColorStatic(HDC dc);

private:
    LRESULT OnCtlColorStaticMessage(UINT, WPARAM wParam, LPARAM, BOOL&);
};
