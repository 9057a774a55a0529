// The modal status box of a boundary run. Its work thread runs the job's
// three stages one after the other, each on a thread of its own, while the
// box shows the stage reached, an animation and the elapsed time, and lets
// the user cancel.
#pragma once
#include <atomic>
#include <list>
#include <mutex>
#include <string>

#include <boost/thread/thread.hpp>

#include "job/statusbox/GdiPlusBitmap.h"
#include "job/statusbox/ThemedLabel.h"
#include "resources/ResourceIds.h"
#include "win/atlwin.h"
#include "win/gdiplus.h"

class CDivData;

class CDataDialog : public ATL::CDialogImpl<CDataDialog, ATL::CWindow> {
public:
    enum { IDD = IDD_STATUSBOX };

    CDataDialog();
    ~CDataDialog() override;

    BEGIN_MSG_MAP(CDataDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(WM_USER, OnNextFrame)
        MESSAGE_HANDLER(WM_USER + 1, OnSetStatusText)
        MESSAGE_HANDLER(WM_USER + 2, OnElapsedTime)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

    static void WorkThread(CDataDialog* dialog);
    static void ElapsedTimeThread(CDataDialog* dialog);
    static void AnimationThread(CDataDialog* dialog);
    // The label text of the elapsed time t in seconds, after the message text.
    static std::wstring FormatElapsed(const std::wstring& label, double seconds);

    int DrawAnimationFrame();

    std::list<GResource*>* m_Frames = nullptr;
    std::list<GResource*>::iterator m_CurrentFrame;
    // Set by the animation thread, drawn by the dialog thread.
    std::atomic<Gdiplus::Bitmap*> m_pCurrentImage{nullptr};
    boost::thread m_WorkThread;
    HFONT m_hBoldFont = nullptr;
    Gdiplus::Bitmap* m_pPanelBitmap = nullptr;
    Gdiplus::Bitmap* m_pPictureBack = nullptr;
    HWND m_hPicture = nullptr;
    RECT m_PictureRect = {0, 0, 0, 0};
    Gdiplus::RectF m_PictureRectF;
    std::atomic<bool> m_bRunning{false};
    CThemedLabelCtrl m_ElapsedLabel;
    CThemedLabelCtrl m_TitleLabel;
    CThemedLabelCtrl m_StatusLabel;
    bool m_bClosing = false;

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBackground(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled);
    LRESULT OnNextFrame(UINT, WPARAM, LPARAM, BOOL& bHandled);
    LRESULT OnSetStatusText(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnElapsedTime(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
    void AbortAndWait();
    void PreparePanel();
    static void RunStages(CDataDialog* dialog, CDivData* job);

    // The elapsed-time thread hands its text to the dialog thread instead of
    // setting the label itself: a thread the work thread joins must never
    // wait for the dialog thread, which may be waiting for the work thread.
    std::mutex m_ElapsedMutex;
    std::wstring m_ElapsedText;
};

// Draws a black outline with a bevel lit from the top left.
void DrawPanelFrame(Gdiplus::Graphics& graphics, const RECT& rect, const Gdiplus::Color& light,
                    const Gdiplus::Color& dark);
