#include "win/taskdialog.h"

#include <string>
#include <vector>

#include "base/hostio.h"
#include "win/hostwin.h"
#include "win/user.h"

// Holds only for 8-byte pointers and 1-byte packing: 16 pointer-sized members and 8 of four bytes
// make 128 + 32 = 160.
static_assert(sizeof(TASKDIALOGCONFIG) == 160, "the configuration has the size callers pass");

namespace {

// The href values of the anchors in a text, in order.
std::vector<std::wstring> Links(const std::wstring& text)
{
    std::vector<std::wstring> links;
    size_t at = 0;
    while ((at = text.find(L"href=\"", at)) != std::wstring::npos) {
        // Steps over the six characters of the opening mark, so <a href="x"> yields x. A value
        // without its closing quote ends the search and is dropped.
        at += 6;
        size_t end = text.find(L'"', at);
        if (end == std::wstring::npos)
            break;
        links.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return links;
}

// An explicit default wins, then the first custom button, then the common buttons, and IDOK when
// there are none.
int DefaultButton(const TASKDIALOGCONFIG& c)
{
    if (c.nDefaultButton)
        return c.nDefaultButton;
    if (c.cButtons && c.pButtons)
        return c.pButtons[0].nButtonID;
    static const std::pair<DWORD, int> order[] = {
        {TDCBF_OK_BUTTON, IDOK}, {TDCBF_YES_BUTTON, IDYES}, {TDCBF_NO_BUTTON, IDNO},
        {TDCBF_RETRY_BUTTON, IDRETRY}, {TDCBF_CANCEL_BUTTON, IDCANCEL}, {TDCBF_CLOSE_BUTTON, IDCLOSE},
    };
    // The table's order decides, not the bit values: with retry (0x10) and cancel (0x08) both set,
    // the result is IDRETRY.
    for (auto& [flag, id] : order)
        if (c.dwCommonButtons & flag)
            return id;
    return IDOK;
}

}  // namespace

HRESULT TaskDialogIndirect(const TASKDIALOGCONFIG* config, int* button, int* radioButton, BOOL* verificationChecked)
{
    if (!config || config->cbSize != sizeof(TASKDIALOGCONFIG))
        return E_INVALIDARG;
    const TASKDIALOGCONFIG& c = *config;
    // Null and resource-number strings both become empty text; a resource number must not be read
    // as a pointer.
    auto text = [](LPCWSTR s) { return (s && !IS_INTRESOURCE(s)) ? std::wstring(s) : std::wstring(); };
    HWND self = cadhost::CreateWindowRecord(L"TaskDialog", text(c.pszWindowTitle).c_str(), c.hwndParent);
    auto notify = [&](UINT code, WPARAM w, LPARAM l) {
        if (c.pfCallback)
            c.pfCallback(self, code, w, l, c.lpCallbackData);
    };
    notify(TDN_DIALOG_CONSTRUCTED, 0, 0);
    notify(TDN_CREATED, 0, 0);
    std::wstring body = text(c.pszMainInstruction);
    if (!text(c.pszContent).empty())
        body += (body.empty() ? L"" : L" | ") + text(c.pszContent);
    // The script may click links before the box is closed.
    std::vector<std::wstring> links;
    if (c.dwFlags & TDF_ENABLE_HYPERLINKS)
        links = Links(text(c.pszContent) + text(c.pszFooter) + text(c.pszExpandedInformation));
    std::wstring next;
    // Peeks before popping, so the first line that is not a link click stays queued for the box.
    while (cadhost::PeekInput(next) && next.compare(0, 6, L"@link ") == 0) {
        cadhost::PopInput(next);
        size_t index = 0;
        try {
            // Text that is not a number throws and leaves index at 0, which the range test below
            // rejects, so the line is consumed without effect.
            index = std::stoul(next.substr(6));
        } catch (...) {
        }
        if (index >= 1 && index <= links.size()) {
            cadhost::TranscriptWrite(L"\n[TaskDialog] link: " + links[index - 1] + L"\n");
            // The pointer refers to a string in links, so the callback may use it only until this
            // function returns.
            notify(TDN_HYPERLINK_CLICKED, 0, reinterpret_cast<LPARAM>(links[index - 1].c_str()));
        }
    }
    cadhost::ShownBox box;
    box.kind = L"TaskDialog";
    box.owner = c.hwndParent;
    box.title = text(c.pszWindowTitle);
    box.text = body;
    box.style = static_cast<long>(c.dwFlags);
    int pressed = cadhost::ShowBox(box, DefaultButton(c));
    notify(TDN_BUTTON_CLICKED, static_cast<WPARAM>(pressed), 0);
    notify(TDN_DESTROYED, 0, 0);
    if (button)
        *button = pressed;
    // No radio button can be picked by script, so the configured default is reported.
    if (radioButton)
        *radioButton = c.nDefaultRadioButton;
    if (verificationChecked)
        *verificationChecked = FALSE;
    return S_OK;
}
