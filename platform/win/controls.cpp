// The standard controls: static text, buttons and single-line edit fields.
#include <cwctype>
#include <vector>

#include "win/hostwin.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace {

using winimpl::WithWindow;

// A handle that WithWindow cannot find leaves the style at zero, so callers go on as for a window
// with no style bits set.
DWORD StyleOf(HWND window)
{
    DWORD style = 0;
    WithWindow(window, [&](winimpl::Window& w) { style = w.style; });
    return style;
}

// Sent, not posted: the parent's handler has run by the time this returns, and it may query or
// change the control. Callers therefore store their new state first. The id goes in the low word
// and the code in the high one: EN_CHANGE from control 5 arrives as 0x03000005.
void Notify(HWND control, WORD code)
{
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

// Painting asks the parent for the colours; the brush it gives is kept.
void AskColours(HWND control, HDC dc, UINT colourMessage)
{
    // The question is asked before WithWindow is entered. Callbacks given to WithWindow only read
    // or write fields, and a message sent from inside one would run the parent's code in the
    // middle of that access.
    const LRESULT answer = SendMessageW(GetParent(control), colourMessage, reinterpret_cast<WPARAM>(dc),
                                        reinterpret_cast<LPARAM>(control));
    // The answer replaces the one from the last paint, even when it is null. The message is kept
    // beside it so that ControlBrushForTest can tell which question the brush answers.
    WithWindow(control, [&](winimpl::Window& w) {
        w.ctlBrush = reinterpret_cast<HBRUSH>(answer);
        w.ctlMessage = colourMessage;
    });
}

// If BeginPaint fails, the parent is not asked and the brush of the previous paint stays.
void PaintAsking(HWND control, UINT colourMessage)
{
    PAINTSTRUCT ps;
    if (!BeginPaint(control, &ps))
        return;
    AskColours(control, ps.hdc, colourMessage);
    EndPaint(control, &ps);
}

// The parent's answer at one stage of custom draw.
LRESULT AskCustomDraw(HWND button, NMCUSTOMDRAW& cd, DWORD stage)
{
    // One structure serves all stages of a paint and only the stage changes, so whatever the
    // parent writes into the other fields is still there at the next stage.
    cd.dwDrawStage = stage;
    return SendMessageW(GetParent(button), WM_NOTIFY, cd.hdr.idFrom, reinterpret_cast<LPARAM>(&cd));
}

// The parent is asked in a fixed order: pre-erase, post-erase if requested, pre-paint, then the
// colours, then post-paint if requested. The answer to one stage decides whether a later one is
// sent, so the calls can't be reordered or merged.
void PaintCustomDrawn(HWND button, DWORD type)
{
    PAINTSTRUCT ps;
    if (!BeginPaint(button, &ps))
        return;
    NMCUSTOMDRAW cd{};
    // AskCustomDraw takes the WM_NOTIFY wParam from idFrom, so the header has to be complete
    // before the first stage.
    cd.hdr = NMHDR{button, static_cast<UINT_PTR>(GetDlgCtrlID(button)), NM_CUSTOMDRAW};
    cd.hdc = ps.hdc;
    GetClientRect(button, &cd.rc);
    // The state is a snapshot taken before the parent is asked: if its handler changes the check
    // or the enabled flag, the remaining stages still carry the old values. A pressed, enabled,
    // checked box gives CDIS_SELECTED | CDIS_CHECKED.
    WithWindow(button, [&](winimpl::Window& w) {
        cd.uItemState = (w.pushed ? CDIS_SELECTED : 0) | (w.enabled ? 0 : CDIS_DISABLED) |
                        (w.check == BST_CHECKED ? CDIS_CHECKED : 0) |
                        (w.check == BST_INDETERMINATE ? CDIS_INDETERMINATE : 0) |
                        (type == BS_DEFPUSHBUTTON ? CDIS_DEFAULT : 0);
    });
    if (GetFocus() == button)
        cd.uItemState |= CDIS_FOCUS;
    // Only CDRF_NOTIFYPOSTERASE counts in this answer. The pre-paint stage follows whatever else
    // the parent returned here.
    const LRESULT erase = AskCustomDraw(button, cd, CDDS_PREERASE);
    if (erase & CDRF_NOTIFYPOSTERASE)
        AskCustomDraw(button, cd, CDDS_POSTERASE);
    const LRESULT paint = AskCustomDraw(button, cd, CDDS_PREPAINT);
    // With CDRF_SKIPDEFAULT no colour message goes out, and the control keeps the brush of an
    // earlier paint.
    if (!(paint & CDRF_SKIPDEFAULT)) {
        // Check boxes and radio buttons ask as static controls do.
        AskColours(button, ps.hdc,
                   type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    }
    // Post-paint does not depend on the default painting having run; CDRF_SKIPPOSTPAINT wins when
    // both post-paint flags are set.
    if ((paint & CDRF_NOTIFYPOSTPAINT) && !(paint & CDRF_SKIPPOSTPAINT))
        AskCustomDraw(button, cd, CDDS_POSTPAINT);
    EndPaint(button, &ps);
}

// The parent does the whole painting in WM_DRAWITEM, which has to be sent between BeginPaint and
// EndPaint because hDC is valid only there. No colour message is sent, so the stored brush stays
// untouched.
void PaintOwnerDrawn(HWND control, UINT type)
{
    PAINTSTRUCT ps;
    if (!BeginPaint(control, &ps))
        return;
    DRAWITEMSTRUCT dis{};
    dis.CtlType = type;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
    dis.itemAction = ODA_DRAWENTIRE;
    WithWindow(control, [&](winimpl::Window& w) {
        dis.itemState = (w.pushed ? ODS_SELECTED : 0) | (w.enabled ? 0 : ODS_DISABLED);
    });
    if (GetFocus() == control)
        dis.itemState |= ODS_FOCUS;
    dis.hwndItem = control;
    dis.hDC = ps.hdc;
    GetClientRect(control, &dis.rcItem);
    SendMessageW(GetParent(control), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    EndPaint(control, &ps);
}

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The type is a number in the low style bits, not a set of flags, so it is masked out and
    // compared as a whole. It is read afresh for each message, so a changed style counts from the
    // next one on.
    const DWORD type = StyleOf(window) & SS_TYPEMASK;
    switch (message) {
    case WM_PAINT:
        // Each branch has to clear the update region, the painting helpers through BeginPaint and
        // the frames through ValidateRect. A region left invalid would bring WM_PAINT again and
        // again.
        if (type == SS_OWNERDRAW)
            PaintOwnerDrawn(window, ODT_STATIC);
        else if ((type >= SS_BLACKRECT && type <= SS_WHITEFRAME) || type == SS_ETCHEDFRAME)
            ValidateRect(window, nullptr);  // frames and rectangles take no colours from the parent
        else
            PaintAsking(window, WM_CTLCOLORSTATIC);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONUP:
        if (StyleOf(window) & SS_NOTIFY)
            Notify(window, STN_CLICKED);
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the text first; the repaint is requested afterwards and the
        // procedure's own result is handed back.
        LRESULT r = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return r;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// These are the types that hold a check. For the others BM_GETCHECK answers BST_UNCHECKED and
// BM_SETCHECK does nothing.
bool IsCheckType(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
           type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// An automatic radio button checks itself and unchecks every other radio
// button of its group: the siblings from the last one with WS_GROUP at or
// before it up to the next one with WS_GROUP.
void CheckInGroup(HWND button)
{
    // The siblings are listed first because the search runs backwards to the start of the group
    // and then forwards to its end.
    std::vector<HWND> siblings;
    for (HWND c = GetWindow(GetParent(button), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        siblings.push_back(c);
    size_t at = 0;
    while (at < siblings.size() && siblings[at] != button)
        ++at;
    // A button not found among its parent's children has no group to clear, so it only checks
    // itself.
    if (at == siblings.size()) {
        SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
        return;
    }
    size_t first = at;
    // Stops at a WS_GROUP sibling or at the first child. With A (group), B, C, D (group), E and a
    // click on C, first goes from 2 to 0, and the loop below visits A, B and C and breaks at D.
    while (first > 0 && !(StyleOf(siblings[first]) & WS_GROUP))
        --first;
    for (size_t i = first; i < siblings.size(); ++i) {
        if (i > first && (StyleOf(siblings[i]) & WS_GROUP))
            break;
        HWND c = siblings[i];
        // Radio buttons are recognised by their answer to WM_GETDLGCODE, so labels or check boxes
        // standing within the group keep their state.
        if (c != button && (SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            SendMessageW(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
}

// The new check is stored before BN_CLICKED goes out, so a handler that reads BM_GETCHECK sees the
// result of the click. The types without "AUTO" are not changed here: the parent sets their check
// itself.
void Clicked(HWND button, DWORD type)
{
    WithWindow(button, [&](winimpl::Window& w) {
        // An automatic check box goes from indeterminate to checked, like from unchecked. The
        // three-state one cycles 0, 1, 2 and back to 0.
        if (type == BS_AUTOCHECKBOX)
            w.check = w.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        else if (type == BS_AUTO3STATE)
            w.check = (w.check + 1) % 3;
    });
    if (type == BS_AUTORADIOBUTTON)
        CheckInGroup(button);
    if (IsCheckType(type))
        InvalidateRect(button, nullptr, TRUE);
    Notify(button, BN_CLICKED);
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const DWORD type = StyleOf(window) & BS_TYPEMASK;
    switch (message) {
    case WM_GETDLGCODE:
        // IsDialogMessageW uses these answers for Enter: a focused push button, owner-drawn ones
        // included, is pressed itself, while on a check box or radio button Enter goes to the
        // dialog's default button.
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ? DLGC_BUTTON | DLGC_RADIOBUTTON : DLGC_BUTTON;
    case BM_GETCHECK: {
        int check = BST_UNCHECKED;
        WithWindow(window, [&](winimpl::Window& w) { check = w.check; });
        return IsCheckType(type) ? check : BST_UNCHECKED;
    }
    case BM_SETCHECK:
        if (IsCheckType(type)) {
            // The remainder keeps values from 0 up within the three check states: 2 stays
            // indeterminate, 3 becomes unchecked.
            WithWindow(window, [&](winimpl::Window& w) { w.check = static_cast<int>(wParam) % 3; });
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case BM_GETSTATE: {
        LRESULT state = 0;
        // Check, pushed and focus use separate bits: a checked button that is held down and has
        // the focus gives 1 + 4 + 8 = 13.
        WithWindow(window, [&](winimpl::Window& w) { state = w.check | (w.pushed ? BST_PUSHED : 0); });
        return state | (GetFocus() == window ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
        // This is the same flag a mouse press sets, so a button-up that follows counts as a click.
        // Setting it sends no notification by itself.
        WithWindow(window, [&](winimpl::Window& w) { w.pushed = wParam != 0; });
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case BM_SETSTYLE:
        // Only the low half, the button's own style bits, is replaced; the WS_ bits in the high
        // half stay. 0x50010000 with BS_DEFPUSHBUTTON (1) becomes 0x50010001.
        WithWindow(window, [&](winimpl::Window& w) { w.style = (w.style & 0xFFFF0000u) | (wParam & 0xFFFFu); });
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case BM_CLICK:
        // A programmed click takes the same path as the mouse, with focus, capture and
        // notification. The enabled test stands here because the two mouse cases make none.
        if (IsWindowEnabled(window)) {
            SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            SendMessageW(window, WM_LBUTTONUP, 0, 0);
        }
        return 0;
    case WM_LBUTTONDOWN:
        WithWindow(window, [&](winimpl::Window& w) { w.pushed = true; });
        if (type != BS_GROUPBOX)
            SetFocus(window);
        SetCapture(window);
        return 0;
    case WM_LBUTTONUP: {
        bool pushed = false;
        // The flag is read and cleared in one step before Clicked runs. A handler may open a modal
        // dialog and stay away for long, and a second button-up meanwhile must not click again.
        WithWindow(window, [&](winimpl::Window& w) {
            pushed = w.pushed;
            w.pushed = false;
        });
        // Released before the parent hears of the click, so that a window opened by its handler
        // gets the mouse. A capture that has passed to another window is left alone.
        if (GetCapture() == window)
            ReleaseCapture();
        if (pushed && type != BS_GROUPBOX)
            Clicked(window, type);
        return 0;
    }
    case WM_PAINT:
        if (type == BS_OWNERDRAW)
            PaintOwnerDrawn(window, ODT_BUTTON);
        else if (type == BS_GROUPBOX)
            PaintAsking(window, WM_CTLCOLORSTATIC);
        else
            PaintCustomDrawn(window, type);
        return 0;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Called once the new text is stored. A handler that sets the text in reply comes back here
// through WM_SETTEXT, nested inside the first notification, so it needs its own stop condition.
void Changed(HWND edit)
{
    InvalidateRect(edit, nullptr, TRUE);
    Notify(edit, EN_UPDATE);
    Notify(edit, EN_CHANGE);
}

// Typing one character: what the field refuses leaves it as it was.
void Type(HWND edit, wchar_t c)
{
    // The result is carried out of the callback so that the parent is notified only after it has
    // returned. kNone is a silent refusal: no repaint and no message.
    enum { kNone, kChanged, kFull } outcome = kNone;
    WithWindow(edit, [&](winimpl::Window& w) {
        if (w.style & ES_READONLY)
            return;
        // A full selection is replaced by what is typed, so work starts from an empty string. With
        // "abc" selected, x gives "x" and Backspace gives an empty field.
        std::wstring text = w.selectAll ? std::wstring() : w.text;
        if (c == VK_BACK) {
            if (!w.selectAll) {
                if (text.empty())
                    return;
                text.pop_back();
            }
        } else {
            // Enter, Tab and Escape characters fall below 0x20 and are refused here; Backspace was
            // taken out above.
            if (c < 0x20 || ((w.style & ES_NUMBER) && !std::iswdigit(c)))
                return;
            if (w.style & ES_UPPERCASE)
                c = static_cast<wchar_t>(std::towupper(c));
            else if (w.style & ES_LOWERCASE)
                c = static_cast<wchar_t>(std::towlower(c));
            // The limit is compared after a selection has been dropped. With limit 3, typing after
            // "abc" is refused with EN_MAXTEXT, but typing over a selected "abc" fits.
            if (text.size() + 1 > w.limit) {
                outcome = kFull;
                return;
            }
            text += c;
        }
        w.text = text;
        w.selectAll = false;
        outcome = kChanged;
    });
    if (outcome == kChanged)
        Changed(edit);
    else if (outcome == kFull)
        Notify(edit, EN_MAXTEXT);
}

// The field knows two selection states: all of the text, or none with the caret at the end.
// Typing, EM_REPLACESEL and EM_GETSEL rely on this, so text is only appended or replaced as a
// whole.
LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_CHAR:
        Type(window, static_cast<wchar_t>(wParam));
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcW(window, message, wParam, lParam);
        // The old selection is dropped before the parent is notified. Limit, read-only and case
        // styles apply to typing, not to text set this way.
        WithWindow(window, [&](winimpl::Window& w) { w.selectAll = false; });
        Changed(window);
        return r;
    }
    case EM_SETSEL:
        WithWindow(window, [&](winimpl::Window& w) {
            const auto start = static_cast<LONG_PTR>(wParam), end = lParam;
            // For the four characters "abcd", 0 to -1 and 0 to 4 select everything; 0 to 2 or a
            // start of -1 leaves nothing selected and the caret at the end.
            w.selectAll = start == 0 && (end == -1 || end >= static_cast<LONG_PTR>(w.text.size()));
        });
        return 0;
    case EM_GETSEL: {
        DWORD start = 0, end = 0;
        WithWindow(window, [&](winimpl::Window& w) {
            end = static_cast<DWORD>(w.text.size());
            start = w.selectAll ? 0 : end;
        });
        // Either pointer may be null. The return value has only 16 bits for each position, so
        // longer texts need the pointers.
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = end;
        return MAKELRESULT(start, end);
    }
    case EM_REPLACESEL:
        WithWindow(window, [&](winimpl::Window& w) {
            // A null string counts as empty, which deletes a full selection and otherwise changes
            // nothing.
            const std::wstring put = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
            w.text = w.selectAll ? put : w.text + put;
            w.selectAll = false;
        });
        Changed(window);
        return 0;
    case EM_SCROLLCARET:
        return TRUE;  // one line that is never scrolled out of view: the caret is always shown
    case EM_LIMITTEXT:
        // Zero asks for the largest limit. Text already longer is not cut; typing is refused until
        // it has been shortened.
        WithWindow(window, [&](winimpl::Window& w) { w.limit = wParam ? wParam : 0x7FFFFFFE; });
        return 0;
    case EM_GETLIMITTEXT: {
        size_t limit = 0;
        WithWindow(window, [&](winimpl::Window& w) { limit = w.limit; });
        return static_cast<LRESULT>(limit);
    }
    case EM_SETREADONLY:
        WithWindow(window, [&](winimpl::Window& w) {
            // The style bit is the only record of the read-only state: Type tests it for each
            // character and WM_PAINT for the choice of colour message, hence the repaint.
            w.style = wParam ? (w.style | ES_READONLY) : (w.style & ~static_cast<DWORD>(ES_READONLY));
        });
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case WM_PAINT:
        PaintAsking(window, (StyleOf(window) & ES_READONLY) || !IsWindowEnabled(window) ? WM_CTLCOLORSTATIC
                                                                                         : WM_CTLCOLOREDIT);
        return 0;
    case WM_SETFOCUS:
        Notify(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        Notify(window, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// CS_GLOBALCLASS lets windows of any module use the class by name, so no instance is given.
void Register(LPCWSTR name, WNDPROC proc)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

}  // namespace

namespace winimpl {

// Has to run before the first control is created, since CreateWindowExW finds the classes by these
// names.
void RegisterControlClasses()
{
    Register(WC_STATICW, StaticProc);
    Register(WC_BUTTONW, ButtonProc);
    Register(WC_EDITW, EditProc);
}

}  // namespace winimpl

namespace cadhost {

// An unknown control gives null and leaves *message as the caller set it.
HBRUSH ControlBrushForTest(HWND control, UINT* message)
{
    HBRUSH brush = nullptr;
    WithWindow(control, [&](winimpl::Window& w) {
        brush = w.ctlBrush;
        if (message)
            *message = w.ctlMessage;
    });
    return brush;
}

}  // namespace cadhost

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    return button ? static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0)) : 0;
}

// TRUE says that the button exists, not that it took the check: a push button ignores BM_SETCHECK.
BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND button = GetDlgItem(dialog, id);
    if (!button)
        return FALSE;
    SendMessageW(button, BM_SETCHECK, check, 0);
    return TRUE;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // The buffer is ended even when the item is missing, so the caller reads an empty string
        // and not old contents.
        if (buffer && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(item, buffer, size));
}

// A missing item gives 0, which can't be told from a control that answered 0.
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageW(item, message, wParam, lParam) : 0;
}
