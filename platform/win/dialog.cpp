// Dialog boxes: the dialog class and its default processing, creation from a
// template, the modal loop, EndDialog and the dialog keyboard.
#include <cmath>
#include <cstring>
#include <map>

#include "base/hostio.h"
#include "base/text.h"
#include "win/gdiobjects.h"
#include "win/hostwin.h"
#include "win/kernel.h"
#include "win/liveline.h"
#include "win/resources.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace {

using winimpl::WithWindow;

// How long a modal loop waits for more after another thread last posted to it.
constexpr auto kForeignWait = std::chrono::milliseconds(100);
// Counted from the start of RunModal. While nothing arrives, the loop spends this time in about
// five waits of kForeignWait before it starts answering the dialog itself.
constexpr auto kOpeningGrace = std::chrono::milliseconds(500);

// Reads one of the dialog's DWLP_ slots from the window's extra bytes. An unknown window or one
// with too few bytes gives 0, which DefDlgProcW takes as "no dialog procedure".
LONG_PTR ReadSlot(HWND dialog, int offset)
{
    LONG_PTR v = 0;
    WithWindow(dialog, [&](winimpl::Window& w) {
        // The end of the value is checked, not just its start. It is copied bytewise, so the
        // offset need not be aligned.
        if (static_cast<size_t>(offset) + sizeof v <= w.extra.size())
            std::memcpy(&v, w.extra.data() + offset, sizeof v);
    });
    return v;
}

// A slot that does not fit is skipped without an error; a later ReadSlot then gives 0.
void WriteSlot(HWND dialog, int offset, LONG_PTR v)
{
    WithWindow(dialog, [&](winimpl::Window& w) {
        if (static_cast<size_t>(offset) + sizeof v <= w.extra.size())
            std::memcpy(w.extra.data() + offset, &v, sizeof v);
    });
}

// Rounds to the nearest whole number, halves away from zero, and multiplies in double so that the
// product can't overflow an int. 50 units at a base of 6 per 4 give 75 pixels. The denominator
// must not be zero.
int Scale(int value, int numerator, int denominator)
{
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// A template's font, made once per face and size for the process as the
// system does, with the dialog base units it gives: the average width of the
// Latin letters and the cell height, measured in that font.
struct CDialogFont {
    // Null marks an entry that has not been made yet; DialogFont tests it to see whether the work
    // is done.
    HFONT font = nullptr;
    // Pixels for 4 horizontal dialog units; baseY is the pixels for 8 vertical ones.
    int baseX = 0;
    int baseY = 0;
};

CDialogFont DialogFont(const std::wstring& face, WORD points)
{
    static std::mutex mutex;
    static std::map<std::pair<std::wstring, WORD>, CDialogFont> fonts;
    // Held through creation and measuring, so that two threads opening dialogs at once can't make
    // the same font twice.
    std::lock_guard<std::mutex> lock(mutex);
    CDialogFont& f = fonts[{face, points}];
    if (f.font)
        return f;
    LOGFONTW record{};
    // Negative asks for the character height without internal leading: 8 points give 10.67,
    // rounded to -11.
    record.lfHeight = -Scale(points, 96, 72);  // the point size at 96 dpi
    record.lfWeight = FW_NORMAL;
    record.lfCharSet = DEFAULT_CHARSET;
    // The record was zeroed and the last character is never written, so a name that is too long is
    // cut but still terminated.
    std::wcsncpy(record.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    f.font = winimpl::MakeStockFont(record);
    // Fallback units, kept if measuring fails: 8 points give 6 by 13, 12 points give 9 by 20.
    f.baseX = Scale(6, points, 8);
    f.baseY = Scale(13, points, 8);
    if (HDC dc = CreateCompatibleDC(nullptr)) {
        HGDIOBJ old = SelectObject(dc, f.font);
        static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE size{};
        TEXTMETRICW metrics{};
        if (GetTextExtentPoint32W(dc, kLetters, 52, &size) && GetTextMetricsW(dc, &metrics) && size.cx > 0 &&
            metrics.tmHeight > 0) {
            // The width of 52 letters is halved in two steps so that the average is rounded: a
            // total of 338 gives 13, then 14 / 2 = 7, where plain division by 52 would give 6.
            f.baseX = (size.cx / 26 + 1) / 2;
            f.baseY = metrics.tmHeight;
        }
        // The font outlives this device context, so it is deselected before the context is
        // deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    return f;
}

// Messages whose answer is the dialog procedure's own result, not DWLP_MSGRESULT.
bool AnswersDirectly(UINT message)
{
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_INITDIALOG ||
           message == 0x0039 /* WM_COMPAREITEM */ || message == 0x002E /* WM_VKEYTOITEM */ ||
           message == 0x002F /* WM_CHARTOITEM */ || message == 0x0037 /* WM_QUERYDRAGICON */;
}

// A dialog without a control of this id still gets the command, with a null handle, so Escape
// works where no Cancel button exists. Only a button that is there and disabled blocks it.
void PressButton(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button))
        return;  // a disabled button does not answer the keyboard either
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// What the dialog's visible labels said when it ended, in control-id order: a
// status box's last lines. A label rewritten over and over (a running clock)
// is left out, so that the line says the same on every run.
std::wstring FinalLabels(HWND dialog)
{
    constexpr int kRunningLabel = 8;
    std::map<UINT_PTR, std::wstring> labels;
    // The list is walked under the window mutex, and the fields are read directly from it.
    std::lock_guard<std::mutex> lock(winimpl::WindowMutex());
    for (winimpl::Window* w : winimpl::AllWindows()) {
        // The test uses each label's own visible flag, not the dialog's: EndDialog has already
        // hidden the dialog by now. A label changed 8 times is still listed, one changed 9 times
        // is not.
        if (w->parent != dialog || !w->visible || w->text.empty() || w->textChanges > kRunningLabel ||
            !cadhost::EqualNoCase(w->className, L"Static"))
            continue;
        // The map sorts by id. Labels that share an id leave one entry, the last one met.
        labels[w->id] = w->text;
    }
    std::wstring text;
    for (const auto& label : labels)
        text += L" | " + label.second;
    return text;
}

void Record(HWND owner, const std::wstring& caption, unsigned templateId, DWORD style, INT_PTR code,
            const std::wstring& labels)
{
    cadhost::ShownBox box;
    box.kind = L"Dialog";
    box.owner = owner;
    box.title = caption;
    // Gives, for example, "#101 | Ready" for template 101 with one label. Dialogs made from memory
    // or from a named resource show #0.
    box.text = L"#" + std::to_wstring(templateId) + labels;
    box.style = static_cast<long>(style);
    cadhost::ShowBox(box, static_cast<int>(code), false);
}

// Copies the stored text without sending WM_GETTEXT, so no window procedure runs, which matters
// while the window is being destroyed.
std::wstring TextOf(HWND window)
{
    std::wstring text;
    WithWindow(window, [&](winimpl::Window& w) { text = w.text; });
    return text;
}

// A window that is gone or has no dialog state counts as ended, which lets a loop stop. The code
// is then left as it was, so callers set it beforehand.
bool DialogEnded(HWND dialog, INT_PTR& code)
{
    bool ended = true;
    WithWindow(dialog, [&](winimpl::Window& w) {
        ended = !w.dialog || w.dialog->ended;
        if (w.dialog)
            code = w.dialog->code;
    });
    return ended;
}

HWND FirstTabStop(HWND dialog)
{
    // The mask includes WS_DISABLED but the expected value does not: a control must be a visible
    // tab stop and must not be disabled. Only direct children are looked at.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if ((GetWindowLongW(c, GWL_STYLE) & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE))
            return c;
    return nullptr;
}

void MoveFocus(HWND dialog, HWND from, bool back)
{
    std::vector<HWND> stops;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if ((GetWindowLongW(c, GWL_STYLE) & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE))
            stops.push_back(c);
    if (stops.empty())
        return;
    size_t at = 0;
    while (at < stops.size() && stops[at] != from)
        ++at;
    // With three stops, forward from the last gives 3 % 3 = 0, and back from the first gives (0 +
    // 3 - 1) % 3 = 2; adding the size first keeps the unsigned index from going below zero. A
    // window that is no stop starts at the first one.
    size_t next = at == stops.size() ? 0 : (back ? at + stops.size() - 1 : at + 1) % stops.size();
    SetFocus(stops[next]);
}

// Builds modal and modeless dialogs alike. The order matters: hidden window, dialog state,
// procedure, font, controls, WM_INITDIALOG, focus, and only then showing, so the procedure finds
// all controls in place and nothing appears half built. Null means that creation failed or that
// the procedure destroyed the dialog.
HWND Create(HINSTANCE instance, const winimpl::DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM init,
            bool modal, unsigned templateId)
{
    const bool hasFont = (t.style & DS_SETFONT) != 0;
    const int points = hasFont && t.pointSize ? t.pointSize : 8;
    const CDialogFont dialogFont = hasFont ? DialogFont(t.fontFace, static_cast<WORD>(points)) : CDialogFont{};
    // Without a template font the units are those of GetDialogBaseUnits, 8 by 16: 100 by 50 dialog
    // units become 200 by 100 pixels.
    const int baseX = hasFont ? dialogFont.baseX : 8, baseY = hasFont ? dialogFont.baseY : 16;
    const bool child = (t.style & WS_CHILD) != 0;
    // An owner has to be a top-level window, so a control or child passed as parent is replaced by
    // its root. A child dialog keeps the parent it was given.
    HWND owner = parent && !child ? GetAncestor(parent, GA_ROOT) : parent;
    int x = Scale(t.x, baseX, 4), y = Scale(t.y, baseY, 8);
    const int cx = Scale(t.cx, baseX, 4), cy = Scale(t.cy, baseY, 8);
    RECT place{0, 0, 0, 0};
    if (t.style & DS_CENTER) {
        // Centring ignores the template's position. Over an owner from 100 to 900, a dialog 200
        // wide starts at 100 + (800 - 200) / 2 = 400.
        GetWindowRect(owner && !child ? owner : GetDesktopWindow(), &place);
        x = place.left + (place.right - place.left - cx) / 2;
        y = place.top + (place.bottom - place.top - cy) / 2;
    } else if (owner && !child && !(t.style & DS_ABSALIGN) && GetWindowRect(owner, &place)) {
        // The template's position is relative to the owner; DS_ABSALIGN makes it a screen position
        // and skips this.
        x += place.left;
        y += place.top;
    }
    LPCWSTR className = t.className.empty() ? WC_DIALOG : t.className.c_str();
    HWND dialog = CreateWindowExW(t.exStyle, className, t.caption.c_str(), t.style & ~static_cast<DWORD>(WS_VISIBLE),
                                  x, y, cx, cy, owner, nullptr, instance, nullptr);
    if (!dialog)
        return nullptr;
    // Enter presses the first default push button of the template, or IDOK if it has none.
    // DM_SETDEFID can change this later.
    WORD defId = IDOK;
    for (const auto& item : t.items)
        if (item.className == L"Button" && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            defId = static_cast<WORD>(item.id);
            break;
        }
    // The attached state is what makes the window a dialog for EndDialog, DialogEnded and
    // MapDialogRect. They don't accept it before this point.
    bool isDialog = WithWindow(dialog, [&](winimpl::Window& w) {
        w.dialog = std::make_unique<winimpl::DialogState>();
        w.dialog->modal = modal;
        w.dialog->baseX = baseX;
        w.dialog->baseY = baseY;
        w.dialog->templateId = templateId;
        w.dialog->defId = defId;
    });
    if (!isDialog)
        return nullptr;
    // Messages sent while the window was being created found no procedure and got the default
    // processing. From here on the procedure sees them first, so WM_SETFONT reaches it before
    // WM_INITDIALOG.
    WriteSlot(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    HFONT font = dialogFont.font;
    if (font)
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const auto& item : t.items) {
        auto id = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id));
        // Controls are created in template order, which is also the order in which Tab visits
        // them. WS_CHILD is added whatever the template says.
        HWND control = CreateWindowExW(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                       Scale(item.x, baseX, 4), Scale(item.y, baseY, 8), Scale(item.cx, baseX, 4),
                                       Scale(item.cy, baseY, 8), dialog, id, instance, nullptr);
        // One control that can't be created fails the whole dialog, unless the template has
        // DS_NOFAILCREATE; then the dialog opens without it.
        if (!control && !(t.style & DS_NOFAILCREATE)) {
            DestroyWindow(dialog);
            return nullptr;
        }
        if (control && font)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    HWND first = FirstTabStop(dialog);
    // The procedure learns which control would get the focus. It returns nonzero to accept that,
    // or 0 after setting the focus itself.
    const LRESULT focusDefault = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init);
    // The procedure may have destroyed the dialog while initialising, and the handle must not be
    // used after that.
    if (!IsWindow(dialog))
        return nullptr;
    if (focusDefault && first && IsWindow(first))
        SetFocus(first);
    // A modal dialog is shown even if its template lacks WS_VISIBLE; a modeless one stays hidden
    // until its creator shows it.
    if (modal || (t.style & WS_VISIBLE)) {
        ShowWindow(dialog, SW_SHOW);
        if (!child)
            SetActiveWindow(dialog);
    }
    return dialog;
}

// The modal loop; returns when the dialog has ended or is gone.
void RunModal(HWND dialog)
{
    auto queue = winimpl::CurrentQueue();
    // Threads the dialog starts as it opens get a moment to report first.
    const auto opened = std::chrono::steady_clock::now();
    // Allows one round of timers between script lines. Without it a repeating timer would supply
    // messages forever and the next script line would never be read.
    bool ticked = false;
    int unanswered = 0;
    INT_PTR code = 0;
    while (IsWindow(dialog) && !DialogEnded(dialog, code)) {
        MSG msg;
        // Queued messages come before everything else, so each timer, script line or made-up
        // answer below takes full effect before the next is tried. No window filter is given: the
        // thread's other windows keep working while the dialog is open.
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
                break;
            }
            if (!IsDialogMessageW(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            continue;
        }
        if (!ticked) {
            ticked = true;
            if (winimpl::TickTimersOnce())
                continue;
        }
        // A line that was used starts a new round: the timers may tick again and the count of
        // unanswered turns goes back to zero.
        if (winimpl::RunDialogScriptLine(dialog)) {
            ticked = false;
            unanswered = 0;
            continue;
        }
        // While other threads still report to the dialog, its work goes on: the
        // user would wait for it. Its timers go by the clock meanwhile.
        if (winimpl::RecentForeignActivity(*queue) || std::chrono::steady_clock::now() - opened < kOpeningGrace) {
            // The wait is bounded, so the loop looks again even if nothing arrives. EndDialog
            // called on another thread wakes it early.
            winimpl::WaitForMessageFor(kForeignWait);
            continue;
        }
        ticked = false;
        // Nobody is left to answer: Escape, then the close box, then the end.
        HWND focus = GetFocus();
        // Each turn without an answer goes one step further. A dialog may ignore Escape and the
        // close box, but the third step ends it directly, so the loop can't run forever.
        switch (unanswered++) {
        case 0:
            // The key goes to the focused control if it lies inside the dialog, since that control
            // may claim it through WM_GETDLGCODE.
            PostMessageW(focus && IsChild(dialog, focus) ? focus : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
            break;
        case 1: PostMessageW(dialog, WM_CLOSE, 0, 0); break;
        default: EndDialog(dialog, IDCANCEL); break;
        }
    }
}

// Returns the code given to EndDialog, 0 for a parent that is no window, and -1 if the template
// can't be read or the dialog can't be created.
INT_PTR Modal(HINSTANCE instance, const void* data, size_t size, HWND parent, DLGPROC proc, LPARAM init, unsigned id)
{
    if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    winimpl::DialogTemplate t;
    if (!winimpl::ParseDialogTemplate(data, size, t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    HWND owner = parent && !(t.style & WS_CHILD) ? GetAncestor(parent, GA_ROOT) : nullptr;
    // Remembered so that an owner that was already disabled, say by an outer modal dialog, is not
    // enabled when this one closes.
    const bool ownerEnabled = owner && IsWindowEnabled(owner);
    if (ownerEnabled)
        EnableWindow(owner, FALSE);
    HWND dialog = Create(instance, t, parent, proc, init, true, id);
    if (!dialog) {
        // The failure path has to undo the disabling too, or the owner would stay dead to input.
        if (ownerEnabled)
            EnableWindow(owner, TRUE);
        return -1;
    }
    RunModal(dialog);
    winimpl::LiveLabelsEnded();
    INT_PTR code = 0;
    // Code, caption and labels are read while the window still exists, since DestroyWindow takes
    // the dialog state with it. If the dialog is already gone, the code stays 0 and the template's
    // caption stands in.
    DialogEnded(dialog, code);
    const std::wstring caption = IsWindow(dialog) ? TextOf(dialog) : t.caption;
    const std::wstring labels = IsWindow(dialog) ? FinalLabels(dialog) : std::wstring();
    // The owner takes input again before the dialog goes, so that it becomes active.
    if (ownerEnabled)
        EnableWindow(owner, TRUE);
    DestroyWindow(dialog);
    // Modal dialogs are recorded here and modeless ones in WM_NCDESTROY; the modal flag in the
    // state keeps a dialog from being recorded twice.
    Record(owner, caption, id, t.style, code, labels);
    return code;
}

// The template of a module's DIALOG resource; false with the last error set.
bool FindTemplate(HINSTANCE instance, LPCWSTR name, const void*& data, size_t& size, unsigned& id)
{
    HRSRC res = FindResourceW(instance, name, RT_DIALOG);
    if (!res)
        return false;
    // The memory belongs to the module and is not freed by the caller.
    data = LockResource(LoadResource(instance, res));
    size = SizeofResource(instance, res);
    id = IS_INTRESOURCE(name) ? static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)) : 0;
    return data != nullptr;
}

LRESULT CALLBACK DialogClassProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProcW(dialog, message, wParam, lParam);
}

}  // namespace

namespace winimpl {

void RegisterDialogClass()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = DialogClassProc;
    // Room for the DWLP_ slots. A template that names its own window class needs at least as much,
    // or the procedure's address has nowhere to go and is never called.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = L"#32770";
    RegisterClassExW(&wc);
}

}  // namespace winimpl

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto proc = reinterpret_cast<DLGPROC>(ReadSlot(dialog, DWLP_DLGPROC));
    // Cleared for each message, so an old result is not returned for a new one. Messages sent from
    // within the procedure clear it as well, so a procedure should set its result just before it
    // returns.
    WriteSlot(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR handled = proc ? proc(dialog, message, wParam, lParam) : FALSE;
    // FALSE from WM_INITDIALOG is an answer too: the procedure has set the focus itself.
    if (message == WM_INITDIALOG)
        return proc ? handled : TRUE;
    // A brush returned for WM_CTLCOLOREDIT goes back as it is, while the answer to WM_NOTIFY, such
    // as the custom draw flags of a button, must be put in DWLP_MSGRESULT; the TRUE returned with
    // it only says "handled".
    if (handled)
        return AnswersDirectly(message) ? handled : ReadSlot(dialog, DWLP_MSGRESULT);
    switch (message) {
    // Closing does not destroy the dialog. It becomes a Cancel command, and it is up to the
    // procedure to end the dialog. A disabled Cancel button makes the close box do nothing.
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_ERASEBKGND:
        // Sent to the dialog itself so that its procedure can answer. The returned brush is not
        // used here.
        SendMessageW(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog));
        return 1;
    case DM_GETDEFID: {
        WORD id = 0;
        WithWindow(dialog, [&](winimpl::Window& w) { id = w.dialog ? w.dialog->defId : 0; });
        // The flag in the high word tells a real id from "no default", for which the whole answer
        // is 0.
        return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
        WithWindow(dialog, [&](winimpl::Window& w) {
            if (w.dialog)
                w.dialog->defId = static_cast<WORD>(wParam);
        });
        return TRUE;
    case WM_NCDESTROY: {
        bool modeless = false;
        unsigned id = 0;
        INT_PTR code = 0;
        DWORD style = 0;
        // The values are copied out first, and recording follows after the callback, because
        // TextOf and FinalLabels look up windows themselves.
        WithWindow(dialog, [&](winimpl::Window& w) {
            modeless = w.dialog && !w.dialog->modal;
            id = w.dialog ? w.dialog->templateId : 0;
            code = w.dialog ? w.dialog->code : 0;
            style = w.style;
        });
        if (modeless)
            Record(GetWindow(dialog, GW_OWNER), TextOf(dialog), id, style, code, FinalLabels(dialog));
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
    default:
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM init)
{
    // A template in memory has no size of its own: it is read as far as it says.
    return Modal(instance, dialogTemplate, static_cast<size_t>(-1) / 2, parent, proc, init, 0);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM init)
{
    const void* data = nullptr;
    size_t size = 0;
    unsigned id = 0;
    if (!FindTemplate(instance, templateName, data, size, id))
        return -1;
    return Modal(instance, data, size, parent, proc, init, id);
}

// Returns at once without disabling the owner. The caller's own message loop serves the dialog and
// has to pass messages through IsDialogMessageW for its keyboard to work.
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM init)
{
    winimpl::DialogTemplate t;
    if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!winimpl::ParseDialogTemplate(dialogTemplate, static_cast<size_t>(-1) / 2, t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Create(instance, t, parent, proc, init, false, 0);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM init)
{
    const void* data = nullptr;
    size_t size = 0;
    unsigned id = 0;
    if (!FindTemplate(instance, templateName, data, size, id))
        return nullptr;
    if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    winimpl::DialogTemplate t;
    if (!winimpl::ParseDialogTemplate(data, size, t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Create(instance, t, parent, proc, init, false, id);
}

// Only marks the dialog as ended and hides it. RunModal notices the mark and Modal destroys the
// window, so the procedure can go on using the handle until it returns; a modeless dialog is not
// destroyed by this.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    bool isDialog = false;
    DWORD thread = 0;
    // Mark and code are stored in one callback, so the loop can't see the end without its code. A
    // second call replaces the code.
    bool known = WithWindow(dialog, [&](winimpl::Window& w) {
        if (!w.dialog)
            return;
        isDialog = true;
        w.dialog->ended = true;
        w.dialog->code = result;
        thread = w.thread;
    });
    if (!known || !isDialog) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // From another thread the dialog is hidden without a message: its thread may be
    // waiting for the caller and could not answer one.
    if (thread == GetCurrentThreadId())
        ShowWindow(dialog, SW_HIDE);
    else
        WithWindow(dialog, [](winimpl::Window& w) { w.visible = false; });
    // No message is posted, so a loop that sits in a wait has to be woken to see the mark.
    winimpl::WakeThread(thread);
    return TRUE;
}

// TRUE means the message is finished, including those dispatched at the end, so the caller must
// not dispatch it again. FALSE is for messages of windows outside the dialog.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg)
{
    if (!dialog || !msg || !msg->hwnd || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message == WM_KEYDOWN) {
        // The control that receives the key is asked first. If it wants all keys, even Escape and
        // Enter go to it as ordinary input.
        const LRESULT code = SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        if (!(code & DLGC_WANTALLKEYS)) {
            switch (msg->wParam) {
            case VK_ESCAPE:
                PressButton(dialog, IDCANCEL);
                return TRUE;
            case VK_RETURN: {
                // Enter presses the focused push button if there is one, otherwise the dialog's
                // default, otherwise IDOK.
                int id = IDOK;
                if (msg->hwnd != dialog && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                    id = GetDlgCtrlID(msg->hwnd);
                } else {
                    const LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
                    if (HIWORD(def) == DC_HASDEFID)
                        id = LOWORD(def);
                }
                PressButton(dialog, id);
                return TRUE;
            }
            case VK_TAB:
                if (!(code & DLGC_WANTTAB)) {
                    MoveFocus(dialog, GetFocus(), false);
                    return TRUE;
                }
                break;
            default:
                break;
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    int baseX = 0, baseY = 0;
    WithWindow(dialog, [&](winimpl::Window& w) {
        if (w.dialog) {
            baseX = w.dialog->baseX;
            baseY = w.dialog->baseY;
        }
    });
    // A base of zero means the window is no dialog. With a base of 6 by 13, the corner (4, 8) maps
    // to (6, 13).
    if (!baseX || !rect) {
        SetLastError(baseX ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{Scale(rect->left, baseX, 4), Scale(rect->top, baseY, 8), Scale(rect->right, baseX, 4),
                 Scale(rect->bottom, baseY, 8)};
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    // Low word horizontal, high word vertical. Dialogs with a font of their own have other units,
    // which MapDialogRect takes into account.
    return MAKELONG(8, 16);
}
