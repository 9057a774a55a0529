#include "win/colordialog.h"

#include <cstdio>
#include <cwctype>
#include <sstream>

#include "base/hostio.h"
#include "win/hostwin.h"
#include "win/user.h"
#include "win/windowstate.h"

namespace {

const std::wstring kColorCommand = L"@color ";

std::wstring Hex(COLORREF color)
{
    // Six hex digits and the terminator need seven of the eight places.
    wchar_t text[8];
    std::swprintf(text, 8, L"%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

// "RRGGBB" or "#RRGGBB" as a COLORREF; false for anything else.
bool ParseHex(std::wstring word, COLORREF& color)
{
    if (!word.empty() && word[0] == L'#')
        word.erase(0, 1);
    if (word.size() != 6)
        return false;
    for (wchar_t c : word)
        if (!std::iswxdigit(c))
            return false;
    const unsigned long rgb = std::wcstoul(word.c_str(), nullptr, 16);
    // A COLORREF keeps red in the low byte, so "FF8000" is read as 0xFF8000 and stored as
    // 0x0080FF.
    color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return true;
}

// A key the dialog answers itself: Escape cancels it, Enter takes the colour
// it shows. 0 for any other line.
WPARAM DialogKey(const std::wstring& line)
{
    std::wistringstream words(line);
    std::wstring verb, name, extra;
    words >> verb >> name;
    if (verb != L"@key" || (words >> extra))
        return 0;
    const WPARAM key = winimpl::ScriptKey(name);
    return key == VK_ESCAPE || key == VK_RETURN ? key : 0;
}

// The script's answer: true with a colour, false for cancel. A line that is
// no "@color" line and no key of the dialog stays queued for whatever asks next.
bool NextScriptedColor(COLORREF& color)
{
    std::wstring line;
    if (!cadhost::PeekInput(line))
        return false;
    if (const WPARAM key = DialogKey(line)) {
        cadhost::PopInput(line);
        return key == VK_RETURN;
    }
    if (line.compare(0, kColorCommand.size(), kColorCommand) != 0)
        return false;
    cadhost::PopInput(line);
    std::wistringstream words(line.substr(kColorCommand.size()));
    std::wstring word, extra;
    words >> word;
    if (words >> extra)
        return false;  // more than one word is no colour
    return !cadhost::EqualNoCase(word, L"CANCEL") && ParseHex(word, color);
}

}  // namespace

BOOL ChooseColorW(LPCHOOSECOLORW cc)
{
    winimpl::SetCommonDialogError(0);
    if (!cc || cc->lStructSize != sizeof(CHOOSECOLORW)) {
        winimpl::SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!cc->lpCustColors) {
        winimpl::SetCommonDialogError(CDERR_INITIALIZATION);
        return FALSE;
    }
    cadhost::ShownBox box;
    box.kind = L"ColorDialog";
    box.owner = cc->hwndOwner;
    box.title = L"Color";
    box.text = (cc->Flags & CC_RGBINIT) ? Hex(cc->rgbResult) : std::wstring();
    box.style = static_cast<long>(cc->Flags);
    // Enter takes the colour the dialog opened with: the initial one, else black.
    COLORREF chosen = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : 0;
    const bool confirmed = NextScriptedColor(chosen);
    if (confirmed)
        box.text += L" -> " + Hex(chosen);
    cadhost::ShowBox(box, confirmed ? IDOK : IDCANCEL, false);
    if (!confirmed)
        return FALSE;
    cc->rgbResult = chosen;
    return TRUE;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, HWND hWndParent) : m_cc{}
{
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.hwndOwner = hWndParent;
    m_cc.lpCustColors = GetCustomColors();
    m_cc.Flags = dwFlags | CC_ENABLEHOOK;
    // Zero is both black and the default argument, so it leaves CC_RGBINIT off and the recorded
    // text starts empty.
    if (clrInit != 0) {
        m_cc.rgbResult = clrInit;
        m_cc.Flags |= CC_RGBINIT;
    }
}

INT_PTR CColorDialog::DoModal(HWND hWndParent)
{
    // The owner found here stays in m_cc, so a later DoModal on the same object keeps it.
    if (!m_cc.hwndOwner)
        m_cc.hwndOwner = hWndParent ? hWndParent : GetActiveWindow();
    return ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}

COLORREF* CColorDialog::GetCustomColors()
{
    static COLORREF colors[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                  0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    return colors;
}
