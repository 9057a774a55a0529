// The ATL classes: message maps with their handlers, chaining and reflection,
// dialogs run by DoModal, subclassing controls, windows made by CWindowImpl.
#include <atomic>
#include <thread>

#include "win/atlctrls.h"
#include "win/atlwin.h"
#include "window_fixture.h"

namespace {

// A handle value made from a plain integer, so that the tests can recognise the label's answer by
// comparing it.
const HBRUSH kLabelBrush = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x6660));

// A static control that answers its own colour question. The parent sends WM_CTLCOLORSTATIC back
// as OCM_CTLCOLORSTATIC; other reflected messages go to the default procedure through
// DEFAULT_REFLECTION_HANDLER.
class CTestLabel : public ATL::CWindowImpl<CTestLabel, WTL::CStaticT<ATL::CWindow>, ATL::CWinTraits<1442840576, 0>> {
public:
    BEGIN_MSG_MAP(CTestLabel)
        MESSAGE_HANDLER(OCM_CTLCOLORSTATIC, OnCtlColor)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

    LRESULT OnCtlColor(UINT, WPARAM, LPARAM, BOOL&)
    {
        ++m_colourAsks;
        return reinterpret_cast<LRESULT>(kLabelBrush);
    }
    int m_colourAsks = 0;
};

// A map of its own that a dialog chains to: it sees WM_CLOSE and lets it go on.
template <class T>
class CCloseCounter {
public:
    BEGIN_MSG_MAP(CCloseCounter)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
    END_MSG_MAP()
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        ++m_closes;
        // Unhandled, so the chaining dialog goes on with its own map and then the default
        // processing, which is what turns a close into a cancel.
        bHandled = FALSE;
        return 0;
    }
    int m_closes = 0;
};

// The dialog most tests here run. It counts what its handlers see and leaves the test-specific
// steps to two callbacks, m_onInit and m_onStatus, so one message map serves modal, modeless and
// threaded use.
class CTestDialog : public ATL::CDialogImpl<CTestDialog>, public CCloseCounter<CTestDialog> {
public:
    enum { IDD = 100 };

    // Entries are tried from top to bottom. The dialog's own handlers come first, then the chained
    // map, and just what both leave is reflected to the controls; moving REFLECT_NOTIFICATIONS up
    // would let the controls see notifications before the dialog.
    BEGIN_MSG_MAP(CTestDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_USER + 1, OnStatus)
        COMMAND_HANDLER(1200, EN_CHANGE, OnEditChange)
        COMMAND_ID_HANDLER(1022, OnApply)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        NOTIFY_HANDLER(1300, 77, OnNotify)
        CHAIN_MSG_MAP(CCloseCounter<CTestDialog>)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        // The value passed to DoModal or Create arrives here as lParam.
        m_init = lParam;
        // Subclassed before the dialog is shown, so the label's first colour question already
        // finds CTestLabel's handler.
        m_label.SubclassWindow(GetDlgItem(1091));
        SetWindowText(L"Run-time caption");
        // Runs last, so a callback finds the label attached and the caption set.
        if (m_onInit)
            m_onInit(*this);
        return TRUE;
    }
    LRESULT OnStatus(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        // Sums the values instead of counting the messages, so a lost or repeated update shows: 1,
        // 2 and 3 give 6.
        m_statuses += static_cast<int>(lParam);
        if (m_onStatus)
            m_onStatus(*this);
        return 0;
    }
    LRESULT OnEditChange(WORD, WORD, HWND, BOOL&)
    {
        ++m_changes;
        return 0;
    }
    LRESULT OnApply(WORD, WORD, HWND, BOOL& bHandled)
    {
        ++m_applies;
        // m_applies is raised first, so the first click compares 1 > 1 and is passed on, and the
        // second compares 2 > 1 and is taken.
        bHandled = m_applies > 1;  // the first one is left to the default processing
        return 0;
    }
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        // Reached by Escape and by a close alike; m_code becomes the result of DoModal.
        EndDialog(m_code);
        return 0;
    }
    LRESULT OnNotify(int id, LPNMHDR header, BOOL&)
    {
        m_notified = id == 1300 && header->code == 77;
        return 5;
    }
    // Called after the window's last message, so a set flag shows that the window went through its
    // whole end.
    void OnFinalMessage(HWND) override { m_final = true; }

    CTestLabel m_label;
    std::function<void(CTestDialog&)> m_onInit, m_onStatus;
    LPARAM m_init = 0;
    // 333 differs from IDCANCEL, which is 2, so getting it from DoModal shows that OnCancel passed
    // m_code on.
    int m_code = 333, m_changes = 0, m_applies = 0, m_statuses = 0;
    bool m_notified = false, m_final = false;
};

// A button that draws itself in the pre-erase stage and skips the default painting.
class CTestSkinButton
    : public ATL::CWindowImpl<CTestSkinButton, WTL::CButtonT<ATL::CWindow>, ATL::CWinTraits<1442840576, 0>>,
      public WTL::CCustomDraw<CTestSkinButton> {
public:
    // The button's custom-draw notification comes back from the dialog by reflection, and section
    // 1 of CCustomDraw is the part that handles reflected ones. Other reflected messages fall to
    // the default handler.
    BEGIN_MSG_MAP(CTestSkinButton)
        CHAIN_MSG_MAP_ALT(WTL::CCustomDraw<CTestSkinButton>, 1)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

    DWORD OnPrePaint(int, LPNMCUSTOMDRAW)
    {
        m_stages.push_back(CDDS_PREPAINT);
        return CDRF_SKIPDEFAULT;
    }
    DWORD OnPreErase(int, LPNMCUSTOMDRAW cd)
    {
        m_stages.push_back(CDDS_PREERASE);
        m_state = cd->uItemState;
        // Kept just to check that a device context was given; it is not for drawing after the
        // notification has returned.
        m_dc = cd->hdc;
        return CDRF_SKIPDEFAULT;
    }
    std::vector<DWORD> m_stages;
    UINT m_state = 0;
    HDC m_dc = nullptr;
};

class AtlTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(TestDialogs());
        // SetResourceInstance returns the instance it replaces. Dialog templates are looked up in
        // the new one until TearDown puts the old one back, so other tests are not affected.
        m_oldResources = ATL::_AtlBaseModule.SetResourceInstance(TestDialogs());
    }
    void TearDown() override
    {
        ATL::_AtlBaseModule.SetResourceInstance(m_oldResources);
        WindowTest::TearDown();
    }
    HINSTANCE m_oldResources = nullptr;
};

TEST_F(AtlTest, DialogMapDispatchesHandlersInOrderAndEndsWithItsCode)
{
    CTestDialog dialog;
    LRESULT notifyResult = 0;
    dialog.m_onInit = [&](CTestDialog& d) {
        // The header may live on the stack because SendMessage returns after the notification has
        // been handled.
        NMHDR header{d.GetDlgItem(1300), 1300, 77};
        notifyResult = d.SendMessage(WM_NOTIFY, 1300, reinterpret_cast<LPARAM>(&header));
    };
    // The lines are queued before DoModal, whose loop takes them in. The text line gives two
    // change notifications, the two clicks take both ways through OnApply, and Escape ends the
    // dialog with 333.
    cadhost::PushInputLines({L"@text 1200 42", L"@click 1022", L"@click 1022", L"@key ESC"});
    EXPECT_EQ(dialog.DoModal(nullptr, 9), 333);
    EXPECT_EQ(dialog.m_init, 9);
    EXPECT_EQ(dialog.m_changes, 2);
    EXPECT_EQ(dialog.m_applies, 2);
    EXPECT_TRUE(dialog.m_notified);
    EXPECT_EQ(notifyResult, 5);  // through DWLP_MSGRESULT
    EXPECT_TRUE(dialog.m_final);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_label.m_hWnd, nullptr);  // its window went with the dialog
    // The label asked through the dialog's reflection, and its brush was the answer.
    EXPECT_GE(dialog.m_label.m_colourAsks, 1);
    // In the transcript, #100 is the dialog's IDD and <333> its result.
    EXPECT_NE(cadhost::TranscriptText().find(L"[Dialog] Run-time caption: #100 | Static <333>"), std::wstring::npos);
}

TEST_F(AtlTest, ReflectedColourIsTheBrushTheControlKeeps)
{
    CTestDialog dialog;
    HBRUSH kept = nullptr;
    // Once shown (the posted message comes after that), the label paints when asked to.
    dialog.m_onInit = [](CTestDialog& d) { d.PostMessage(WM_USER + 1); };
    dialog.m_onStatus = [&](CTestDialog& d) {
        HWND label = d.GetDlgItem(1091);
        // Invalidating and then updating paints the label at once, so the brush read next comes
        // from a finished paint.
        InvalidateRect(label, nullptr, TRUE);
        UpdateWindow(label);
        kept = cadhost::ControlBrushForTest(label);
        d.EndDialog(1);
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(kept, kLabelBrush);
}

TEST_F(AtlTest, SkinnedButtonDrawsThroughReflectedCustomDraw)
{
    CTestDialog dialog;
    CTestSkinButton skin;
    // Starts as a non-null value, so the null expected at the end must have been written by the
    // test's callback.
    HBRUSH asked = reinterpret_cast<HBRUSH>(1);
    std::vector<DWORD> afterRedraw;
    UINT stateWhileDisabled = 0;
    dialog.m_onInit = [&](CTestDialog& d) {
        ASSERT_TRUE(skin.SubclassWindow(d.GetDlgItem(1022)));
        // Disabled before the dialog is shown, so that the later redraw reports the disabled state
        // to OnPreErase.
        EnableWindow(skin, FALSE);
        d.PostMessage(WM_USER + 1);
    };
    dialog.m_onStatus = [&](CTestDialog& d) {
        UpdateWindow(skin);  // shown: it paints now, if it did not already
        asked = cadhost::ControlBrushForTest(skin);
        // Stages from the first paint are thrown away; what is recorded next belongs to the one
        // forced redraw, which RDW_UPDATENOW finishes before the call returns.
        skin.m_stages.clear();
        RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        afterRedraw = skin.m_stages;
        stateWhileDisabled = skin.m_state;
        // Enabled again for the scripted click, since a disabled button takes none.
        EnableWindow(skin, TRUE);
    };
    cadhost::PushInputLines({L"@click 1022", L"@key ESC"});
    EXPECT_EQ(dialog.DoModal(), 333);
    // Pre-erase must come before pre-paint, once each, although both handlers skip the default
    // drawing.
    const std::vector<DWORD> stages = {CDDS_PREERASE, CDDS_PREPAINT};
    EXPECT_EQ(afterRedraw, stages);
    EXPECT_TRUE(stateWhileDisabled & CDIS_DISABLED);
    EXPECT_TRUE(skin.m_dc);
    EXPECT_EQ(asked, nullptr);  // the default painting, which asks for colours, was skipped
    EXPECT_EQ(dialog.m_applies, 1);  // clicks still reach the button underneath
}

TEST_F(AtlTest, CloseGoesThroughTheChainedMapAndTurnsIntoCancel)
{
    CTestDialog dialog;
    dialog.m_code = 2;
    // Posted, not sent, so the close arrives in the modal loop after initialisation. CCloseCounter
    // counts it and passes it on, the default processing makes it IDCANCEL, and OnCancel ends the
    // dialog with m_code, here 2.
    dialog.m_onInit = [](CTestDialog& d) { d.PostMessage(WM_CLOSE); };
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(dialog.m_closes, 1);
}

TEST_F(AtlTest, WorkerUpdatesReachTheModalDialogAndItsLabel)
{
    CTestDialog dialog;
    dialog.m_code = 2;
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> marked{false};
    std::wstring labelText;
    const DWORD main = GetCurrentThreadId();
    MSG none;
    PeekMessageW(&none, nullptr, 0, 0, PM_NOREMOVE);  // this thread has a queue before the worker posts to it
    std::thread worker([&] {
        PostThreadMessageW(main, WM_NULL, 0, 0);  // the dialog's loop hears from this thread from the start
        marked = true;
        // Waits for the handle, which m_onInit publishes on the main thread once the dialog
        // exists.
        while (!window.load())
            std::this_thread::yield();
        HWND label = GetDlgItem(window, 1091);
        // Setting text across threads sends a message and blocks until the owning thread handles
        // it, so this returns only if the modal loop serves other threads.
        SetWindowTextW(label, L"Elapsed time: 00:00.00");  // served by the modal loop
        wchar_t buffer[64];
        GetWindowTextW(label, buffer, 64);
        labelText = buffer;
        for (int i = 1; i <= 3; ++i)
            PostMessageW(window, WM_USER + 1, 0, i);
        // Posted after the three updates to the same queue, so they are handled first and the sum
        // is complete before the dialog ends.
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    while (!marked.load())
        std::this_thread::yield();
    // Set while the worker is running, which is possible because the worker reads the atomic
    // handle and not the dialog object.
    dialog.m_onInit = [&](CTestDialog& d) { window = d.m_hWnd; };
    EXPECT_EQ(dialog.DoModal(), 2);
    // labelText is a plain string written by the worker, so the join has to come before it is
    // read.
    worker.join();
    EXPECT_EQ(dialog.m_statuses, 6);
    EXPECT_EQ(dialog.m_closes, 1);
    EXPECT_EQ(labelText, L"Elapsed time: 00:00.00");
}

TEST_F(AtlTest, ModelessDialogIsMadeByCreateAndLetGoOnDestroy)
{
    CTestDialog dialog;
    // Create returns after WM_INITDIALOG has run, so the init value and the subclassed label can
    // be checked at once.
    HWND window = dialog.Create(nullptr, 4);
    ASSERT_TRUE(window);
    EXPECT_EQ(dialog.m_hWnd, window);
    EXPECT_EQ(dialog.m_init, 4);
    EXPECT_EQ(dialog.m_label.m_hWnd, GetDlgItem(window, 1091));
    // Sent directly to the window, so it needs no message loop.
    dialog.SendMessage(WM_USER + 1, 0, 2);
    EXPECT_EQ(dialog.m_statuses, 2);
    // A modeless dialog ends by DestroyWindow, not EndDialog; the object lets go of the handle
    // during that call.
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_TRUE(dialog.m_final);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(AtlTest, ScriptedEscapeCancelsWhileAWorkerKeepsReporting)
{
    CTestDialog dialog;
    std::atomic<bool> stop{false};
    std::atomic<int> posts{0};
    constexpr int kCap = 5000;  // about five seconds: the worker never outlives a stuck test
    std::thread worker;
    dialog.m_onInit = [&](CTestDialog& d) {
        HWND window = d.m_hWnd;
        // The handle is captured by value because it is local to this callback, which returns
        // while the thread runs. The captured counters live in the test, which joins the thread
        // before they go.
        worker = std::thread([&, window] {
            while (!stop && posts < kCap) {
                PostMessageW(window, WM_USER + 1, 0, 0);
                ++posts;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    };
    cadhost::PushInput(L"@key ESC");
    EXPECT_EQ(dialog.DoModal(), 333);
    // The worker may still post to the closed window until it sees this; such posts fail and their
    // result is not used.
    stop = true;
    worker.join();
    EXPECT_LT(posts.load(), kCap);  // cancelled while the work still ran
}

TEST_F(AtlTest, SubclassingAndUnsubclassingAControl)
{
    HWND parent = Make();
    HWND label = CreateWindowExW(0, WC_STATICW, L"x", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    // Kept to show below that unsubclassing restores exactly this procedure.
    const LONG_PTR original = GetWindowLongPtrW(label, GWLP_WNDPROC);
    CTestLabel wrapped;
    ASSERT_TRUE(wrapped.SubclassWindow(label));
    EXPECT_FALSE(wrapped.SubclassWindow(label));  // one window at a time
    EXPECT_EQ(SendMessageW(label, OCM_CTLCOLORSTATIC, 0, 0), reinterpret_cast<LRESULT>(kLabelBrush));
    // Unhandled messages reach the control's own procedure.
    wrapped.SetWindowText(L"still a static");
    wchar_t buffer[32];
    GetWindowTextW(label, buffer, 32);
    EXPECT_STREQ(buffer, L"still a static");
    EXPECT_EQ(wrapped.UnsubclassWindow(), label);
    EXPECT_EQ(GetWindowLongPtrW(label, GWLP_WNDPROC), original);
    // Without the wrapper nobody answers the reflected message, so the same call that gave the
    // brush now gives 0.
    EXPECT_EQ(SendMessageW(label, OCM_CTLCOLORSTATIC, 0, 0), 0);
    // Subclassed again by someone else on top: unsubclassing is refused unless forced.
    ASSERT_TRUE(wrapped.SubclassWindow(label));
    // Another procedure now sits on top. Restoring the original would cut it out unasked, so the
    // plain call returns null and keeps the window; passing TRUE restores the original all the
    // same.
    SetWindowLongPtrW(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcW));
    EXPECT_EQ(wrapped.UnsubclassWindow(), nullptr);
    EXPECT_EQ(wrapped.UnsubclassWindow(TRUE), label);
    EXPECT_EQ(GetWindowLongPtrW(label, GWLP_WNDPROC), original);
}

class CTestFrame : public ATL::CWindowImpl<CTestFrame, ATL::CWindow, ATL::CFrameWinTraits> {
public:
    DECLARE_WND_CLASS(L"VlmrTestFrame")
    BEGIN_MSG_MAP(CTestFrame)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_USER + 3, OnPassOn)
    END_MSG_MAP()
    LRESULT OnCreate(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        // Copied into a string, since the creation structure is valid just while the message is
        // handled.
        m_created = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpszName;
        return 0;
    }
    LRESULT OnPassOn(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        bHandled = FALSE;  // the default processing answers: 0
        return 99;
    }
    // The handle comes as a parameter, because m_hWnd no longer holds it when the test looks.
    void OnFinalMessage(HWND window) override { m_finalWindow = window; }
    std::wstring m_created;
    HWND m_finalWindow = nullptr;
};

TEST_F(AtlTest, WindowImplCreatesItsClassAndBindsOnTheFirstMessage)
{
    CTestFrame frame;
    RECT r{10, 10, 210, 110};
    HWND window = frame.Create(nullptr, r, L"Frame");
    ASSERT_TRUE(window);
    EXPECT_EQ(frame.m_hWnd, window);
    EXPECT_EQ(frame.m_created, L"Frame");
    EXPECT_TRUE(frame.GetStyle() & WS_CAPTION);  // the traits' style
    wchar_t name[32];
    GetClassNameW(window, name, 32);
    EXPECT_STREQ(name, L"VlmrTestFrame");
    // The default processing's 0 must win over the 99 that OnPassOn returns with bHandled cleared.
    EXPECT_EQ(frame.SendMessage(WM_USER + 3), 0);
    RECT client;
    frame.GetClientRect(&client);
    // The rectangle runs from 10 to 210, and the client area is expected to have that full width
    // of 200.
    EXPECT_EQ(client.right, 200);
    CTestFrame second;
    // The second window uses the class the first one registered; a failed second registration
    // would make this Create fail.
    ASSERT_TRUE(second.Create(nullptr, r, L"Second"));  // the class is registered once
    second.DestroyWindow();
    ASSERT_TRUE(frame.DestroyWindow());
    EXPECT_EQ(frame.m_finalWindow, window);
    EXPECT_EQ(frame.m_hWnd, nullptr);
}

}  // namespace
