#include "job/statusbox/DataDialog.h"

#include <cmath>

#include <boost/format.hpp>
#include <boost/timer/timer.hpp>

#include <windows.h>
#include "frame/AppContext.h"
#include "frame/DebugTrace.h"
#include "frame/Globals.h"
#include "frame/ResultCodes.h"
#include "frame/UnicodeText.h"
#include "job/DivData.h"

namespace {

const UINT WM_NEXTFRAME = WM_USER;
const UINT WM_SETSTATUSTEXT = WM_USER + 1;
const UINT WM_ELAPSEDTIME = WM_USER + 2;
const COLORREF kRunningTimeColor = 0xFFFF7F;
const COLORREF kFinishedTimeColor = 0x7FFFFF;

void Pause(long microseconds) { boost::this_thread::sleep(boost::posix_time::microseconds(microseconds)); }

}  // namespace

CDataDialog::CDataDialog()
{
    m_Frames = new std::list<GResource*>();
    // A frame whose image does not load stays, without a bitmap.
    for (UINT id = IDB_ANIMATION_FRAME_1; id <= IDB_ANIMATION_FRAME_10; ++id)
        m_Frames->push_back(new GResource(id, L"PNG_DATA"));
    m_CurrentFrame = m_Frames->begin();
    m_pCurrentImage = (*m_CurrentFrame)->m_pBitmap;
}

CDataDialog::~CDataDialog()
{
    // The message handlers always join it; a box that never opened has none.
    if (m_WorkThread.joinable())
        m_WorkThread.detach();
    for (GResource* frame : *m_Frames)
        delete frame;
    delete m_Frames;
    delete m_pPictureBack;
    delete m_pPanelBitmap;
    if (m_hBoldFont)
        DeleteObject(m_hBoldFont);
}

void DrawPanelFrame(Gdiplus::Graphics& graphics, const RECT& rect, const Gdiplus::Color& light,
                    const Gdiplus::Color& dark)
{
    const Gdiplus::SmoothingMode saved = graphics.GetSmoothingMode();
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    Gdiplus::Pen black(Gdiplus::Color(0xFF000000), 1.0f), lit(light, 1.0f), shaded(dark, 1.0f);
    graphics.DrawRectangle(&black, 0, 0, w - 1, h - 1);
    graphics.DrawLine(&lit, 1, 1, 1, h - 2);
    graphics.DrawLine(&lit, 1, 1, w - 2, 1);
    graphics.DrawLine(&shaded, w - 2, 2, w - 2, h - 2);
    graphics.DrawLine(&shaded, 2, h - 2, w - 2, h - 2);
    graphics.SetSmoothingMode(saved);
}

void CDataDialog::PreparePanel()
{
    RECT client = {0, 0, 0, 0};
    GetClientRect(&client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    m_pPanelBitmap = new Gdiplus::Bitmap(w, h, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(m_pPanelBitmap);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        const Gdiplus::RectF whole(0.0f, 0.0f, static_cast<Gdiplus::REAL>(w), static_cast<Gdiplus::REAL>(h));
        Gdiplus::LinearGradientBrush gradient(whole, Gdiplus::Color(0xFF094A74), Gdiplus::Color(0xFF056F5A),
                                              Gdiplus::LinearGradientModeHorizontal);
        const Gdiplus::Color colors[3] = {Gdiplus::Color(0xFF094A74), Gdiplus::Color(0xFF20798C),
                                          Gdiplus::Color(0xFF056F5A)};
        const Gdiplus::REAL positions[3] = {0.0f, 0.5f, 1.0f};
        gradient.SetInterpolationColors(colors, positions, 3);
        gradient.SetWrapMode(Gdiplus::WrapModeTile);
        graphics.FillRectangle(&gradient, whole);

        graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        const Gdiplus::RectF band(0.0f, 0.0f, static_cast<Gdiplus::REAL>(w), 25.0f);
        Gdiplus::LinearGradientBrush glow(band, Gdiplus::Color(0xDC91CAC3), Gdiplus::Color(0x00FFFFFF),
                                          Gdiplus::LinearGradientModeVertical);
        graphics.FillRectangle(&glow, band);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);

        DrawPanelFrame(graphics, client, Gdiplus::Color(0xFF87C0B9), Gdiplus::Color(0xFF6DA5A8));
    }
    m_pPictureBack = m_pPanelBitmap->Clone(
        Gdiplus::Rect(m_PictureRect.left, m_PictureRect.top, m_PictureRect.right - m_PictureRect.left,
                      m_PictureRect.bottom - m_PictureRect.top),
        PixelFormat32bppARGB);
}

LRESULT CDataDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    m_bClosing = false;
    SetWindowText(GetAppMessageText(IDS_PRODUCT_NAME_CAPITALS).c_str());

    LOGFONTW font = {};
    if (HFONT dialogFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
        GetObjectW(dialogFont, sizeof font, &font);
    font.lfWeight += 700;
    m_hBoldFont = CreateFontIndirectW(&font);

    m_hPicture = GetDlgItem(IDC_STATUS_PICTURE);
    ::GetWindowRect(m_hPicture, &m_PictureRect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&m_PictureRect), 2);

    m_TitleLabel.SubclassWindow(GetDlgItem(IDC_STATUS_TITLE));
    m_TitleLabel.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hBoldFont), TRUE);
    m_TitleLabel.SetTextColor(0xFFFFFF);
    m_TitleLabel.SetWindowText(GetAppMessageText(IDS_STATUS_TITLE).c_str());
    m_StatusLabel.SubclassWindow(GetDlgItem(IDC_STATUS_TEXT));
    m_StatusLabel.SetTextColor(0xFFFFFF);
    m_StatusLabel.SetWindowText(GetAppMessageText(IDS_STATUS_PREPARING).c_str());
    m_ElapsedLabel.SubclassWindow(GetDlgItem(IDC_STATUS_ELAPSED));
    m_ElapsedLabel.SetTextColor(0xFFFFFF);

    m_PictureRectF = Gdiplus::RectF(static_cast<Gdiplus::REAL>(m_PictureRect.left),
                                    static_cast<Gdiplus::REAL>(m_PictureRect.top),
                                    static_cast<Gdiplus::REAL>(m_PictureRect.right - m_PictureRect.left),
                                    static_cast<Gdiplus::REAL>(m_PictureRect.bottom - m_PictureRect.top));
    PreparePanel();
    // Running from before the work thread exists: an Escape that arrives as
    // the box opens cancels the work instead of being lost.
    m_bRunning = true;
    try {
        m_WorkThread = boost::thread(&CDataDialog::WorkThread, this);
    } catch (const boost::thread_resource_error&) {
        // Without its work thread the box has nothing to wait for.
        m_bRunning = false;
        PostMessage(WM_CLOSE);
    }
    return TRUE;
}

LRESULT CDataDialog::OnEraseBackground(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    HDC dc = reinterpret_cast<HDC>(wParam);
    RECT client = {0, 0, 0, 0};
    GetClientRect(&client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    // Composed off screen and copied at once: the box does not flicker.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    FillRect(memory, &client, g_hBackBrush);
    if (m_pPanelBitmap) {
        Gdiplus::Graphics graphics(memory);
        graphics.DrawImage(m_pPanelBitmap, 0, 0, w, h);
    }
    BitBlt(dc, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return 1;
}

LRESULT CDataDialog::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    DebugTrace(L"\n--D OnDestroy---");
    delete m_pPanelBitmap;
    m_pPanelBitmap = nullptr;
    bHandled = FALSE;
    return 0;
}

void CDataDialog::AbortAndWait()
{
    if (m_bRunning)
        g_AbortFlag = true;
    if (m_WorkThread.joinable())
        m_WorkThread.join();
}

LRESULT CDataDialog::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    DebugTrace(L"--D OnClose---");
    AbortAndWait();
    m_bClosing = true;
    // The dialog's default processing turns it into IDCANCEL.
    bHandled = FALSE;
    return 0;
}

LRESULT CDataDialog::OnCancel(WORD, WORD, HWND, BOOL&)
{
    DebugTrace(L"\n--D OnCancel---");
    if (!m_bClosing)
        AbortAndWait();
    EndDialog(g_AbortFlag ? DIALOG_RESULT_CANCELLED : IDCANCEL);
    return 0;
}

LRESULT CDataDialog::OnNextFrame(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    DrawAnimationFrame();
    bHandled = FALSE;
    return 0;
}

LRESULT CDataDialog::OnSetStatusText(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    m_StatusLabel.SetWindowText(GetAppMessageText(static_cast<int>(lParam)).c_str());
    return 0;
}

LRESULT CDataDialog::OnElapsedTime(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    std::wstring text;
    {
        std::lock_guard<std::mutex> lock(m_ElapsedMutex);
        text = m_ElapsedText;
    }
    m_ElapsedLabel.SetTextColor(static_cast<COLORREF>(wParam));
    wchar_t shown[260] = {0};
    m_ElapsedLabel.GetWindowText(shown, 260);
    if (!EqualsNoCase(std::wstring(shown), text))
        m_ElapsedLabel.SetWindowText(text.c_str());
    return 0;
}

int CDataDialog::DrawAnimationFrame()
{
    Gdiplus::Bitmap* image = m_pCurrentImage;
    const int w = m_PictureRect.right - m_PictureRect.left, h = m_PictureRect.bottom - m_PictureRect.top;
    if (w <= 0 || h <= 0)
        return RESULT_OK;
    Gdiplus::Bitmap composed(w, h, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(&composed);
        if (m_pPictureBack)
            graphics.DrawImage(m_pPictureBack, 0.0f, 0.0f, m_PictureRectF.Width, m_PictureRectF.Height);
        // Scaled to the area's width, aspect kept, anchored at the top left.
        if (image && image->GetWidth() > 0) {
            const Gdiplus::REAL width = m_PictureRectF.Width;
            const Gdiplus::REAL height = width * static_cast<Gdiplus::REAL>(image->GetHeight()) /
                                         static_cast<Gdiplus::REAL>(image->GetWidth());
            graphics.DrawImage(image, 0.0f, 0.0f, width, height);
        }
    }
    HDC dc = GetDC();
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = nullptr;
    composed.GetHBITMAP(Gdiplus::Color(0), &bitmap);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, m_PictureRect.left, m_PictureRect.top, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(dc);
    return RESULT_OK;
}

std::wstring CDataDialog::FormatElapsed(const std::wstring& label, double seconds)
{
    const double whole = std::floor(seconds);
    const long s = static_cast<long>(whole);
    const int hundredths = static_cast<int>(std::floor((seconds - whole) * 100.0));
    const int minutes = static_cast<int>((s / 60) % 60), secs = static_cast<int>(s % 60);
    return (boost::wformat(L"%s %02i:%02i.%02i") % label % minutes % secs % hundredths).str();
}

void CDataDialog::ElapsedTimeThread(CDataDialog* dialog)
{
    const std::wstring label = GetAppMessageText(IDS_ELAPSED_TIME);
    auto show = [dialog](const std::wstring& text, COLORREF color) {
        {
            std::lock_guard<std::mutex> lock(dialog->m_ElapsedMutex);
            dialog->m_ElapsedText = text;
        }
        ::PostMessageW(dialog->m_hWnd, WM_ELAPSEDTIME, color, 0);
    };
    show(FormatElapsed(label, 0.0), kRunningTimeColor);
    boost::timer::cpu_timer timer;
    std::wstring last;
    while (true) {
        if (g_AbortFlag) {
            // The label keeps its last text and colour.
            timer.stop();
            return;
        }
        if (!dialog->m_bRunning)
            break;
        const double t = static_cast<double>(timer.elapsed().wall) / 1e9;
        const std::wstring text = FormatElapsed(label, t);
        if (!EqualsNoCase(text, last)) {
            show(text, kRunningTimeColor);
            last = text;
        }
        Pause(25000);
    }
    timer.stop();
    std::wstring finalText;
    {
        std::lock_guard<std::mutex> lock(dialog->m_ElapsedMutex);
        finalText = dialog->m_ElapsedText;
    }
    show(finalText, kFinishedTimeColor);
}

void CDataDialog::AnimationThread(CDataDialog* dialog)
{
    std::list<GResource*>& frames = *dialog->m_Frames;
    while (!g_AbortFlag) {
        if (dialog->m_CurrentFrame == frames.end())
            dialog->m_CurrentFrame = frames.begin();
        dialog->m_pCurrentImage = (*dialog->m_CurrentFrame)->m_pBitmap;
        ::PostMessageW(dialog->m_hWnd, WM_NEXTFRAME, 0, 0);
        ++dialog->m_CurrentFrame;
        if (!dialog->m_bRunning) {
            Pause(50000);
            return;
        }
        Pause(25000);
    }
}

void CDataDialog::WorkThread(CDataDialog* dialog)
{
    CDivData* job = g_pDivData;
    // The dialog set the running flag before this thread started; only this
    // thread clears it, so the animation and the elapsed time always stop.
    boost::thread animation, elapsed;
    try {
        elapsed = boost::thread(&CDataDialog::ElapsedTimeThread, dialog);
        animation = boost::thread(&CDataDialog::AnimationThread, dialog);
        ::PostMessageW(dialog->m_hWnd, WM_SETSTATUSTEXT, 0, IDS_STATUS_PREPARING);
        RunStages(dialog, job);
    } catch (...) {
        // A thread that cannot be started ends the work; the box must still close.
        if (job && !job->m_StageFailure)
            job->m_StageFailure = std::current_exception();
    }
    // Finished before the pause: an Escape in it no longer reports a cancel
    // of work that has been written.
    dialog->m_bRunning = false;
    Pause(200000);
    if (animation.joinable())
        animation.join();
    if (elapsed.joinable())
        elapsed.join();
    ::PostMessageW(dialog->m_hWnd, WM_CLOSE, 0, 0);
}

void CDataDialog::RunStages(CDataDialog* dialog, CDivData* job)
{
    StartPrepareDataThread();
    job->m_PrepareThread.join();
    if (g_WorkStage == 1 && !job->m_StageFailure) {
        ::PostMessageW(dialog->m_hWnd, WM_SETSTATUSTEXT, 0, IDS_STATUS_PROCESSING);
        StartComputeThread();
        job->m_ComputeThread.join();
        if (g_WorkStage == 2 && !job->m_StageFailure) {
            ::PostMessageW(dialog->m_hWnd, WM_SETSTATUSTEXT, 0, IDS_STATUS_GENERATING);
            StartOutputThread();
            job->m_OutputThread.join();
            ::PostMessageW(dialog->m_hWnd, WM_SETSTATUSTEXT, 0, IDS_STATUS_COMPLETED);
        }
    }
}
