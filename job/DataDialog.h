// The modal status box of a boundary run. Its work thread runs the job's
// three stages one after the other, each on a thread of its own, and the box
// follows them with its status line until the work thread closes it.
//
// Until the window layer exists the box has no window: its message loop
// serves the messages the threads post to it, and the transcript shows one
// line with the status lines it showed and its end code. A script line
// "@key ESC" right after the box opens presses Escape.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <boost/thread/thread.hpp>

#include "win/wintypes.h"

class CDivData;

class CDataDialog {
public:
    CDataDialog() = default;
    ~CDataDialog();
    CDataDialog(const CDataDialog&) = delete;
    CDataDialog& operator=(const CDataDialog&) = delete;

    // 333 when the user aborted the work, 2 otherwise.
    INT_PTR DoModal(HWND owner);

    // The texts the status line showed, in order.
    const std::vector<std::wstring>& StatusLines() const { return m_StatusLines; }

    static void WorkThread(CDataDialog* dialog);

private:
    static void RunStages(CDataDialog* dialog, CDivData* job);

    struct PostedMessage {
        UINT message;
        LPARAM lParam;
    };
    void PostMessage(UINT message, LPARAM lParam);
    PostedMessage WaitMessage();
    void OnInitDialog();
    void OnSetStatusText(LPARAM id);
    void OnClose();
    // Ends the box; returns the end code.
    INT_PTR OnCancel();
    void AbortAndWait();

    boost::thread m_WorkThread;
    std::atomic<bool> m_bRunning{false};
    bool m_bClosing = false;
    std::vector<std::wstring> m_StatusLines;

    std::mutex m_QueueMutex;
    std::condition_variable m_QueueReady;
    std::deque<PostedMessage> m_Queue;
};
