#include "win/user.h"

#include <mutex>
#include <string>
#include <vector>

#include "base/hostio.h"
#include "win/hostwin.h"

namespace {

std::mutex g_boxMutex;
std::vector<cadhost::ShownBox> g_boxes;

// Keeps a box on one transcript line: a line feed becomes the two characters \n and a carriage
// return is dropped.
std::wstring OneLine(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n')
            out += L"\\n";
        else if (c != L'\r')
            out += c;
    }
    return out;
}

// Names a script may use for a button.
int ButtonFromText(const std::wstring& text, int fallback)
{
    static const std::pair<const wchar_t*, int> names[] = {
        {L"OK", IDOK}, {L"CANCEL", IDCANCEL}, {L"ABORT", IDABORT}, {L"RETRY", IDRETRY},
        {L"IGNORE", IDIGNORE}, {L"YES", IDYES}, {L"NO", IDNO}, {L"CLOSE", IDCLOSE},
    };
    // Names are tried first, without regard to case, then a whole number. "6" gives 6, but "6x"
    // gives the fallback, as stoi uses only one of its two characters. Text that stoi throws on
    // also ends at the fallback.
    for (auto& [name, id] : names)
        if (cadhost::EqualNoCase(text, name))
            return id;
    try {
        size_t used = 0;
        int v = std::stoi(text, &used);
        if (used == text.size())
            return v;
    } catch (...) {
    }
    return fallback;
}

}  // namespace

namespace cadhost {

std::vector<ShownBox> ShownBoxes()
{
    std::lock_guard<std::mutex> lock(g_boxMutex);
    return g_boxes;
}

void ClearShownBoxes()
{
    std::lock_guard<std::mutex> lock(g_boxMutex);
    g_boxes.clear();
}

int ShowBox(ShownBox box, int defaultButton, bool answerable)
{
    int answer = defaultButton;
    std::wstring next;
    // The line is only peeked at first, so input that is not meant for a box stays queued for its
    // real reader.
    if (answerable && PeekInput(next) && next.compare(0, 5, L"@box ") == 0) {
        PopInput(next);
        std::wstring arg = next.substr(5);
        while (!arg.empty() && arg.back() == L' ')
            arg.pop_back();
        answer = ButtonFromText(arg, defaultButton);
    }
    // The result must be set before the record is moved into the list.
    box.result = answer;
    TranscriptWrite(L"\n[" + box.kind + L"] " + OneLine(box.title) + L": " + OneLine(box.text) +
                    L" <" + std::to_wstring(answer) + L">\n");
    std::lock_guard<std::mutex> lock(g_boxMutex);
    g_boxes.push_back(std::move(box));
    return answer;
}

}  // namespace cadhost

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    int def;
    // The low four bits choose the set of buttons, the higher ones the default. For example,
    // MB_YESNO | MB_DEFBUTTON2 is 0x104: the low bits give 4, the default bit is set, and the
    // answer is IDNO.
    switch (type & 0xF) {
    case MB_OKCANCEL: def = (type & MB_DEFBUTTON2) ? IDCANCEL : IDOK; break;
    case MB_ABORTRETRYIGNORE: def = (type & MB_DEFBUTTON3) ? IDIGNORE : (type & MB_DEFBUTTON2) ? IDRETRY : IDABORT; break;
    case MB_YESNOCANCEL: def = (type & MB_DEFBUTTON3) ? IDCANCEL : (type & MB_DEFBUTTON2) ? IDNO : IDYES; break;
    case MB_YESNO: def = (type & MB_DEFBUTTON2) ? IDNO : IDYES; break;
    case MB_RETRYCANCEL: def = (type & MB_DEFBUTTON2) ? IDCANCEL : IDRETRY; break;
    default: def = IDOK; break;
    }
    cadhost::ShownBox box;
    box.kind = L"MessageBox";
    box.owner = owner;
    box.title = caption ? caption : L"Error";
    box.text = text ? text : L"";
    box.style = static_cast<long>(type);
    return cadhost::ShowBox(box, def);
}
