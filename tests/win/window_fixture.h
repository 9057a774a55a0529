// Windows for the window layer's tests: a class whose procedure records the
// messages it gets, and the test dialogs compiled from tests/win/dialogs.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "../fixtures/host_state.h"
#include "win/win32.h"
#include "win/window.h"

// The parameters are kept raw. A pointer in lParam may be stale once the message has been handled,
// so compare it but do not follow it.
struct CMessageRecord {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowTest : public HostStateTest {
protected:
    static constexpr const wchar_t* kClass = L"VlmrRecorder";

    void SetUp() override
    {
        HostStateTest::SetUp();
        // The log is static and outlives each test object, so it still holds the messages of the
        // test before.
        Log().clear();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = RecordingProc;
        // Room for two pointer-sized values, at offsets 0 and 8.
        wc.cbWndExtra = 16;
        wc.lpszClassName = kClass;
        RegisterClassExW(&wc);  // once per process; later calls fail as the class exists
    }
    void TearDown() override
    {
        // A test may have destroyed some of these itself, and owned windows go with their owner,
        // so each handle is checked first.
        for (HWND w : m_windows)
            if (IsWindow(w))
                DestroyWindow(w);
        MSG msg;
        // Takes out what is still queued without dispatching it, so that the next test does not
        // receive it.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        cadhost::SetActiveWindowForTest(nullptr);
        HostStateTest::TearDown();
    }

    // With a parent the window is a child, and the menu argument carries its id; without one it is
    // a popup. The size is 100 by 50 in both cases.
    HWND Make(HWND parent = nullptr, UINT id = 0, DWORD style = 0, const wchar_t* title = L"")
    {
        HWND w = CreateWindowExW(0, kClass, title, style | (parent ? WS_CHILD : WS_POPUP), 0, 0, 100, 50, parent,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        // Children are left out because destroying the parent destroys them too.
        if (!parent)
            m_windows.push_back(w);
        return w;
    }

    // The messages one window got, in order.
    static std::vector<UINT> MessagesOf(HWND window)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        std::vector<UINT> out;
        for (const auto& r : Log())
            if (r.window == window)
                out.push_back(r.message);
        return out;
    }
    // MessagesOf takes the lock, so this method must not hold it as well: the mutex is not
    // recursive.
    static size_t Count(HWND window, UINT message)
    {
        size_t n = 0;
        for (UINT m : MessagesOf(window))
            n += m == message;
        return n;
    }
    // Returns a copy, so a caller can walk it while new messages are being recorded.
    static std::vector<CMessageRecord> Records()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return Log();
    }
    // Runs until the queue is empty, which includes the paint messages of invalid windows.
    static void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    static LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        {
            // The lock ends before the message is handled. DefWindowProcW can send further
            // messages that come back here, and a lock still held would block them. Recording
            // first also keeps nested messages behind the one that caused them.
            std::lock_guard<std::mutex> lock(Mutex());
            Log().push_back(CMessageRecord{window, message, wParam, lParam});
        }
        if (message == WM_USER + 7)
            return static_cast<LRESULT>(wParam * 2);  // an answer a sender can check
        return DefWindowProcW(window, message, wParam, lParam);
    }

    std::vector<HWND> m_windows;

private:
    static std::mutex& Mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<CMessageRecord>& Log()
    {
        static std::vector<CMessageRecord> log;
        return log;
    }
};

// The test dialogs, compiled once per run into a resource image that serves as a module.
inline HMODULE TestDialogs()
{
    // The lambda runs on the first call only. A failed compilation is remembered too, so later
    // calls also get null.
    static HMODULE module = [] {
        namespace fs = std::filesystem;
        // The process id keeps test processes running at the same time from writing to one file.
        const fs::path out = fs::temp_directory_path() / ("vlmr_dialogs_" + std::to_string(::getpid()) + ".res");
        const std::string command = std::string(VLMR_RESCOMP) + " " + VLMR_SOURCE_DIR_DEFAULT +
                                    "/tests/win/dialogs/dialogs.rcl " + out.string();
        if (std::system(command.c_str()) != 0)
            return HMODULE(nullptr);
        HMODULE m = cadhost::ModuleForPath(out.wstring());
        FindResourceW(m, MAKEINTRESOURCEW(100), RT_DIALOG);  // read now, so the file can go
        fs::remove(out);
        return m;
    }();
    return module;
}
