/*
 * Runs the job on a worker thread while a modal status box waits for it. The worker takes the
 * stages one after another and posts status texts to a queue that the modal loop empties. Its last
 * message is WM_CLOSE, which joins the worker and ends the loop. Cancelling works through
 * g_AbortFlag, and g_WorkStage and the job's m_StageFailure decide whether the next stage starts.
 */
#include "job/DataDialog.h"

#include "ed/hostio.h"
#include "frame/AppContext.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "job/DivData.h"
#include "job/StageThreads.h"
#include "win/hostwin.h"
#include "win/kernel.h"
#include "win/threadpriority.h"
#include "win/user.h"

namespace {

// The lParam of this message is the id of the text to show.
const UINT WM_SETSTATUSTEXT = WM_USER + 1;

}  // namespace

CDataDialog::~CDataDialog()
{
    // The message handlers always join it; a box that never opened has none.
    if (m_WorkThread.joinable())
        m_WorkThread.detach();
}

void CDataDialog::PostMessage(UINT message, LPARAM lParam)
{
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_Queue.push_back(PostedMessage{message, lParam});
    }
    // Notified after the lock is released, so the woken thread does not at once block on the
    // mutex.
    m_QueueReady.notify_one();
}

CDataDialog::PostedMessage CDataDialog::WaitMessage()
{
    std::unique_lock<std::mutex> lock(m_QueueMutex);
    // The condition covers a message posted before the wait began as well as a spurious wake-up.
    m_QueueReady.wait(lock, [this] { return !m_Queue.empty(); });
    PostedMessage next = m_Queue.front();
    m_Queue.pop_front();
    return next;
}

INT_PTR CDataDialog::DoModal(HWND owner)
{
    OnInitDialog();
    std::wstring next;
    INT_PTR result = -1;
    // Escape is taken only when it is the next input line; any other line stays queued for whoever
    // reads next. The result is then already set, so the message loop is skipped.
    if (cadhost::PeekInput(next) && next == L"@key ESC") {
        cadhost::PopInput(next);
        result = OnCancel();
    }
    while (result < 0) {
        const PostedMessage message = WaitMessage();
        if (message.message == WM_SETSTATUSTEXT) {
            OnSetStatusText(message.lParam);
        } else if (message.message == WM_CLOSE) {
            OnClose();
            // The dialog's default processing of WM_CLOSE sends IDCANCEL.
            result = OnCancel();
        }
    }

    std::wstring shown;
    for (const std::wstring& line : m_StatusLines)
        shown += (shown.empty() ? L"" : L" | ") + line;
    cadhost::ShownBox box;
    box.kind = L"StatusBox";
    box.owner = owner;
    box.title = L"206";
    box.text = shown;
    cadhost::ShowBox(box, static_cast<int>(result), false);
    return result;
}

void CDataDialog::OnInitDialog()
{
    m_bClosing = false;
    m_StatusLines.assign(1, GetAppMessageText(115));
    // Set here rather than by an animation: the box has nothing to animate yet.
    m_bRunning = true;
    m_WorkThread = boost::thread(&CDataDialog::WorkThread, this);
}

void CDataDialog::OnSetStatusText(LPARAM id)
{
    const std::wstring text = GetAppMessageText(static_cast<int>(id));
    // Drops a repeat of the last line: the worker's first post is 115, which OnInitDialog has
    // already put there.
    if (m_StatusLines.empty() || m_StatusLines.back() != text)
        m_StatusLines.push_back(text);
}

void CDataDialog::AbortAndWait()
{
    // The flag is raised only while work is running, so closing after a normal end does not turn
    // the result into a cancelled one.
    if (m_bRunning)
        g_AbortFlag = true;
    if (m_WorkThread.joinable())
        m_WorkThread.join();
}

void CDataDialog::OnClose()
{
    OutputDebugStringW(L"--D OnClose---");
    AbortAndWait();
    m_bClosing = true;
}

INT_PTR CDataDialog::OnCancel()
{
    OutputDebugStringW(L"\n--D OnCancel---");
    // OnClose has already joined the worker when it ran first; on the Escape path this is the call
    // that stops it.
    if (!m_bClosing)
        AbortAndWait();
    return g_AbortFlag ? DIALOG_RESULT_CANCELLED : IDCANCEL;
}

void CDataDialog::WorkThread(CDataDialog* dialog)
{
    CDivData* job = g_pDivData;
    dialog->PostMessage(WM_SETSTATUSTEXT, 115);
    try {
        RunStages(dialog, job);
    } catch (...) {
        // A stage that cannot be started ends the work; the box must still close.
        if (!job->m_StageFailure)
            job->m_StageFailure = std::current_exception();
    }
    boost::this_thread::sleep(boost::posix_time::microseconds(200000));
    // Cleared before WM_CLOSE is posted; the other way round, OnClose could still see a running
    // job and mark finished work as aborted.
    dialog->m_bRunning = false;
    dialog->PostMessage(WM_CLOSE, 0);
}

void CDataDialog::RunStages(CDataDialog* dialog, CDivData* job)
{
    StartStageThread(job, PrepareDataThreadProc, job->m_PrepareThread, THREAD_PRIORITY_NORMAL, "\nTHREAD_ERROR 2");
    job->m_PrepareThread.join();
    // A stage has to leave its number in g_WorkStage, 1 after preparing and 2 after computing, or
    // the following one is not started.
    if (g_WorkStage == 1 && !job->m_StageFailure) {
        dialog->PostMessage(WM_SETSTATUSTEXT, 120);
        StartStageThread(job, ComputeThreadProc, job->m_ComputeThread, THREAD_PRIORITY_HIGHEST, "\nTHREAD_ERROR 1");
        job->m_ComputeThread.join();
        if (g_WorkStage == 2 && !job->m_StageFailure) {
            dialog->PostMessage(WM_SETSTATUSTEXT, 140);
            StartStageThread(job, OutputThreadProc, job->m_OutputThread, THREAD_PRIORITY_HIGHEST,
                             "\nTHREAD_ERROR 2");
            job->m_OutputThread.join();
            dialog->PostMessage(WM_SETSTATUSTEXT, 130);
        }
    }
}
