// The script's hand in a modal dialog: "@key ESC|ENTER|TAB|LEFT|RIGHT|UP|DOWN|SPACE|HOME|END", "@click ID",
// "@text ID VALUE" and "@check ID 0|1", each doing what the user would.
#include <cwctype>
#include <sstream>

#include "base/hostio.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace {

bool ParseId(const std::wstring& word, int& id)
{
    try {
        size_t used = 0;
        id = std::stoi(word, &used);
        return used == word.size();
    } catch (...) {
        return false;
    }
}

void Key(HWND dialog, const std::wstring& name)
{
    const WPARAM key = winimpl::ScriptKey(name);
    if (!key)
        return;
    HWND focus = GetFocus();
    HWND target = focus && IsChild(dialog, focus) ? focus : dialog;
    PostMessageW(target, WM_KEYDOWN, key, 0);
    PostMessageW(target, WM_KEYUP, key, 0);
}

void Type(HWND edit, const std::wstring& text)
{
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    if (text.empty())
        SendMessageW(edit, WM_CHAR, VK_BACK, 0);
    for (wchar_t c : text)
        SendMessageW(edit, WM_CHAR, c, 0);
}

}  // namespace

namespace winimpl {

WPARAM ScriptKey(const std::wstring& name)
{
    static const struct {
        const wchar_t* name;
        WPARAM key;
    } keys[] = {
        {L"ESC", VK_ESCAPE}, {L"ESCAPE", VK_ESCAPE}, {L"ENTER", VK_RETURN}, {L"RETURN", VK_RETURN},
        {L"TAB", VK_TAB},    {L"LEFT", VK_LEFT},     {L"RIGHT", VK_RIGHT},  {L"UP", VK_UP},
        {L"DOWN", VK_DOWN},  {L"SPACE", VK_SPACE},   {L"HOME", VK_HOME},    {L"END", VK_END},
    };
    for (const auto& k : keys)
        if (cadhost::EqualNoCase(name, k.name))
            return k.key;
    return 0;
}

bool RunDialogScriptLine(HWND dialog)
{
    std::wstring line;
    if (!cadhost::PeekInput(line))
        return false;
    std::wistringstream words(line);
    std::wstring verb, arg;
    words >> verb >> arg;
    const bool key = verb == L"@key", click = verb == L"@click", text = verb == L"@text", check = verb == L"@check";
    if (!key && !click && !text && !check)
        return false;  // not for a dialog: left for whoever asks next
    cadhost::PopInput(line);
    if (key) {
        Key(dialog, arg);
        return true;
    }
    int id = 0;
    HWND control = ParseId(arg, id) ? GetDlgItem(dialog, id) : nullptr;
    if (!control)
        return true;  // a control the dialog does not have: nothing happens, as a click beside it
    if (click) {
        SendMessageW(control, BM_CLICK, 0, 0);
    } else if (text) {
        // The value is the rest of the line after one space, spaces and all.
        const size_t at = line.find(arg, verb.size()) + arg.size();
        Type(control, at < line.size() ? line.substr(at + 1) : std::wstring());
    } else {
        std::wstring state;
        words >> state;
        const LRESULT want = state == L"1" ? BST_CHECKED : BST_UNCHECKED;
        if (SendMessageW(control, BM_GETCHECK, 0, 0) != want)
            SendMessageW(control, BM_CLICK, 0, 0);
    }
    return true;
}

}  // namespace winimpl
