// Contained windows: their messages reach a section of the container's map,
// what the section leaves goes to the window's own procedure.
#include <memory>

#include "win/atlcontained.h"
#include "win/atlwin.h"
#include "window_fixture.h"

namespace {

const UINT kPing = WM_USER + 1;  // handled in section 1
const UINT kOther = WM_USER + 2; // handled in section 2 only
const UINT kPass = WM_USER + 3;  // seen in section 1, passed on

// A button-like container whose popup answers from section 1 of the map.
class CContainer : public ATL::CWindowImpl<CContainer> {
public:
    // Section 1 is where m_Popup looks up its messages at first; SwitchMessageMap(2) moves it to
    // the other section later.
    CContainer() : m_Popup(this, 1) {}

    // kPing stands in the container's own section and in section 1 with different answers, 1 and
    // wParam + 100, so the result tells which section was searched.
    BEGIN_MSG_MAP(CContainer)
        MESSAGE_HANDLER(kPing, OnOwnPing)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(kPing, OnPopupPing)
        MESSAGE_HANDLER(kPass, OnPass)
        MESSAGE_HANDLER(WM_NCDESTROY, OnPopupGone)
    ALT_MSG_MAP(2)
        MESSAGE_HANDLER(kOther, OnPopupPing)
    END_MSG_MAP()

    LRESULT OnOwnPing(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    // Reads the current message while the handler runs, as GetCurrentMessage gives null once the
    // message is done. A kPing with wParam 5 returns 105.
    LRESULT OnPopupPing(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        m_popupCurrent = m_Popup.GetCurrentMessage() ? m_Popup.GetCurrentMessage()->message : 0;
        return static_cast<LRESULT>(wParam + 100);
    }
    LRESULT OnPass(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        ++m_passes;
        // With bHandled cleared the map counts the message as not taken, so the return value is
        // dropped and the window's own procedure gets its turn.
        bHandled = FALSE;
        return 0;
    }
    LRESULT OnPopupGone(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        ++m_popupGone;
        // Left unhandled so that the normal end-of-window processing still follows the count.
        bHandled = FALSE;
        return 0;
    }

    ATL::CContainedWindow m_Popup;
    UINT m_popupCurrent = 0;
    int m_passes = 0;
    int m_popupGone = 0;
};

class AtlContainedTest : public WindowTest {
protected:
    static constexpr const wchar_t* kContainedClass = L"VlmrContainedPopup";

    void SetUp() override
    {
        WindowTest::SetUp();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // The class starts in StartWindowProc, which ties a window being created to the
        // CContainedWindow that is creating it.
        wc.lpfnWndProc = ATL::CContainedWindow::StartWindowProc;
        wc.lpszClassName = kContainedClass;
        ASSERT_NE(RegisterClassExW(&wc), 0);
    }
    void TearDown() override
    {
        // The base class goes first because a class cannot be unregistered while one of its
        // windows still exists.
        WindowTest::TearDown();
        EXPECT_TRUE(UnregisterClassW(kContainedClass, nullptr));  // no popup was left behind
    }
};

TEST_F(AtlContainedTest, SubclassedWindowAnswersFromItsSection)
{
    CContainer container;
    HWND window = Make();
    ASSERT_TRUE(container.m_Popup.SubclassWindow(window));
    // The refused second call must leave the first window attached, as the kPing sent next shows.
    EXPECT_FALSE(container.m_Popup.SubclassWindow(Make()));  // one window at a time
    EXPECT_EQ(SendMessageW(window, kPing, 5, 0), 105);
    EXPECT_EQ(container.m_popupCurrent, kPing);
    EXPECT_EQ(container.m_Popup.GetCurrentMessage(), nullptr);  // only while a message is handled
    // Passed on and unknown messages reach the window's own procedure.
    EXPECT_EQ(SendMessageW(window, WM_USER + 7, 4, 0), 8);
    // OnPass sees kPass and leaves it, so it is counted twice: once in the container and once by
    // the window. kPing was answered in section 1 and so never got to the window.
    SendMessageW(window, kPass, 0, 0);
    EXPECT_EQ(container.m_passes, 1);
    EXPECT_EQ(Count(window, kPass), 1u);
    EXPECT_EQ(Count(window, kPing), 0u);

    container.m_Popup.SwitchMessageMap(2);
    EXPECT_EQ(SendMessageW(window, kOther, 1, 0), 101);
    // Section 2 has no entry for kPing, so the same message that was answered before the switch
    // now falls through to the window.
    SendMessageW(window, kPing, 0, 0);
    EXPECT_EQ(Count(window, kPing), 1u);

    EXPECT_EQ(container.m_Popup.UnsubclassWindow(), window);
    EXPECT_EQ(container.m_Popup.m_hWnd, nullptr);
    // The earlier kOther was taken by section 2, so the count of one comes from this message alone
    // and proves that the map is out of the way.
    SendMessageW(window, kOther, 0, 0);
    EXPECT_EQ(Count(window, kOther), 1u);
}

TEST_F(AtlContainedTest, CreatedInAClassOfContainedWindows)
{
    CContainer container;
    container.m_Popup.m_lpszClassName = kContainedClass;
    RECT r{10, 20, 110, 120};
    HWND popup = container.m_Popup.Create(nullptr, r, nullptr, WS_POPUP);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(container.m_Popup.m_hWnd, popup);
    EXPECT_EQ(SendMessageW(popup, kPing, 1, 0), 101);
    RECT placed{};
    GetWindowRect(popup, &placed);
    // The rectangle gives edges, not a size: left 10 and bottom 120 make a window 100 by 100 at
    // (10, 20).
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.bottom, 120);
    EXPECT_EQ(container.m_Popup.Create(nullptr, r, nullptr, WS_POPUP), nullptr);  // already has one

    ASSERT_TRUE(container.m_Popup.DestroyWindow());
    // The section sees WM_NCDESTROY once, and the handle is cleared by the time DestroyWindow
    // returns.
    EXPECT_EQ(container.m_popupGone, 1);
    EXPECT_EQ(container.m_Popup.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(AtlContainedTest, CreatedAsASuperclassOfAnotherClass)
{
    CContainer container;
    // kClass has a window procedure of its own, so Create registers a derived class under the name
    // "ATL:" plus the base name and keeps that procedure for unhandled messages.
    container.m_Popup.m_lpszClassName = kClass;
    HWND popup = container.m_Popup.Create(nullptr, nullptr, L"super", WS_POPUP);
    ASSERT_NE(popup, nullptr);
    // Handed to the fixture's list of windows, since this test does not destroy the popup itself.
    m_windows.push_back(popup);
    wchar_t name[64] = {};
    GetClassNameW(popup, name, 64);
    EXPECT_EQ(std::wstring(name), std::wstring(L"ATL:") + kClass);
    EXPECT_EQ(SendMessageW(popup, kPing, 2, 0), 102);
    EXPECT_EQ(SendMessageW(popup, WM_USER + 7, 3, 0), 6);  // the base class's procedure answers the rest
    EXPECT_EQ(Count(popup, kPing), 0u);
    EXPECT_GE(Count(popup, WM_CREATE), 1u);

    // A second one reuses the registered superclass.
    CContainer second;
    second.m_Popup.m_lpszClassName = kClass;
    HWND again = second.m_Popup.Create(nullptr, nullptr, nullptr, WS_POPUP);
    ASSERT_NE(again, nullptr);
    m_windows.push_back(again);
    EXPECT_EQ(SendMessageW(again, kPing, 3, 0), 103);
}

TEST_F(AtlContainedTest, CreationWithoutAUsableClassFails)
{
    const wchar_t* names[] = {nullptr, L"VlmrNoSuchClass"};
    // A failed Create must leave m_hWnd null in both cases, so that the object does not claim a
    // window it has not got.
    for (const wchar_t* name : names) {
        SCOPED_TRACE(name ? "unknown class" : "no class");
        CContainer container;
        container.m_Popup.m_lpszClassName = name;
        EXPECT_EQ(container.m_Popup.Create(nullptr, nullptr, nullptr, WS_POPUP), nullptr);
        EXPECT_EQ(container.m_Popup.m_hWnd, nullptr);
    }
}

TEST_F(AtlContainedTest, WindowOutlivingItsObjectKeepsWorking)
{
    HWND window = Make();
    {
        // The object is freed while its window lives on, so its destructor has to take it out of
        // the window's message path; otherwise the next message would reach freed memory.
        auto container = std::make_unique<CContainer>();
        ASSERT_TRUE(container->m_Popup.SubclassWindow(window));
    }
    EXPECT_EQ(SendMessageW(window, WM_USER + 7, 5, 0), 10);
    SendMessageW(window, kPing, 0, 0);
    EXPECT_EQ(Count(window, kPing), 1u);

    HWND popup = nullptr;
    {
        CContainer container;
        container.m_Popup.m_lpszClassName = kContainedClass;
        popup = container.m_Popup.Create(nullptr, nullptr, nullptr, WS_POPUP);
        ASSERT_NE(popup, nullptr);
    }
    // This window had no other procedure before the object's, so a kPing after the object is gone
    // gets the default answer, 0.
    EXPECT_EQ(SendMessageW(popup, kPing, 0, 0), 0);
    // Destroyed here because TearDown expects the class to have no windows left when it
    // unregisters it.
    EXPECT_TRUE(DestroyWindow(popup));
}

}  // namespace
