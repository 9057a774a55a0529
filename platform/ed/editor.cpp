#include "ed/editor.h"

#include <cstdarg>
#include <cwchar>
#include <map>
#include <mutex>
#include <string>

#include "base/hostio.h"
#include "ed/hostcmd.h"
#include "ed/keywords.h"
#include "win/hostwin.h"
#include "win/wformat.h"

namespace {

struct PendingInit {
    int flags = 0;
    std::wstring keywords;
    bool set = false;
};
thread_local PendingInit t_init;

// Copies the record and resets it, so the options serve one call even when that call ends in a
// cancel.
PendingInit TakeInit()
{
    PendingInit init = t_init;
    t_init = PendingInit{};
    return init;
}

// Shows the prompt and takes the next scripted line; false for Escape or no input.
bool ReadLine(const wchar_t* prompt, std::wstring& line)
{
    cadhost::TranscriptPrompt(prompt ? prompt : L"");
    // An escape line is taken off the queue too, so the next prompt starts with the line after it.
    if (!cadhost::PopInput(line) || cadhost::IsEscapeLine(line)) {
        cadhost::TranscriptWrite(L"*Cancel*\n");
        return false;
    }
    cadhost::TranscriptWrite(line + L"\n");
    return true;
}

// The length counts wide characters with the terminating zero. "Line" needs 5; with a length of 3
// the result holds "Li" and the code is RTINPUTTRUNCATED.
int CopyOut(const std::wstring& text, wchar_t* result, size_t length)
{
    if (!result || length == 0)
        return RTERROR;
    if (text.size() + 1 > length) {
        std::wmemcpy(result, text.c_str(), length - 1);
        result[length - 1] = 0;
        return RTINPUTTRUNCATED;
    }
    std::wmemcpy(result, text.c_str(), text.size() + 1);
    return RTNORM;
}

std::mutex g_helpMutex;
std::map<std::wstring, cadhost::FunctionHelp> g_help;

}  // namespace

int acutPrintf(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = cadhost::FormatWideV(format, args);
    va_end(args);
    cadhost::TranscriptWrite(text);
    return static_cast<int>(text.size());
}

int acedInitGet(int flags, const wchar_t* keywordList)
{
    t_init.flags = flags;
    t_init.keywords = keywordList ? keywordList : L"";
    t_init.set = true;
    return RTNORM;
}

int acedGetKword(const wchar_t* prompt, wchar_t* result, size_t bufferLength)
{
    // Taken once before the loop, so each retry keeps the same keywords and flags. A retry
    // consumes another line, and an exhausted queue ends the loop with RTCAN.
    const PendingInit init = TakeInit();
    const cadhost::KeywordList keywords = cadhost::KeywordList::Parse(init.keywords);
    for (;;) {
        std::wstring line;
        if (!ReadLine(prompt, line))
            return RTCAN;
        std::wstring trimmed = line;
        while (!trimmed.empty() && trimmed.back() == L' ')
            trimmed.pop_back();
        while (!trimmed.empty() && trimmed.front() == L' ')
            trimmed.erase(trimmed.begin());
        if (trimmed.empty()) {
            if (init.flags & RSG_NONULL) {
                cadhost::TranscriptWrite(L"Requires an answer.\n");
                continue;
            }
            if (result && bufferLength)
                result[0] = 0;
            return RTNONE;
        }
        // Keywords go before RSG_OTHER, so an abbreviation comes back as the full global name and
        // only unmatched text comes back as typed.
        std::wstring global = keywords.Match(trimmed);
        if (!global.empty())
            return CopyOut(global, result, bufferLength);
        if (init.flags & RSG_OTHER)
            return CopyOut(trimmed, result, bufferLength);
        cadhost::TranscriptWrite(L"Invalid option keyword.\n");
    }
}

int acedGetString(int cronly, const wchar_t* prompt, wchar_t* result, size_t bufferLength)
{
    // The result is dropped on purpose: options left by acedInitGet must not reach a later
    // acedGetKword.
    TakeInit();
    std::wstring line;
    if (!ReadLine(prompt, line))
        return RTCAN;
    // "abc def" becomes "abc", and a leading blank leaves an empty string. Empty text still
    // returns RTNORM here, not RTNONE as in acedGetKword.
    if (!cronly) {
        // The space bar ends the input as Enter does.
        size_t blank = line.find(L' ');
        if (blank != std::wstring::npos)
            line.resize(blank);
    }
    return CopyOut(line, result, bufferLength);
}

int acedSetFunHelp(const wchar_t* function, const wchar_t* helpFile, const wchar_t* topic, int command)
{
    if (!function)
        return RTERROR;
    std::lock_guard<std::mutex> lock(g_helpMutex);
    // Registering a name again, in whatever case, replaces the earlier entry.
    g_help[cadhost::ToUpperText(function)] =
        cadhost::FunctionHelp{helpFile ? helpFile : L"", topic ? topic : L"", command};
    return RTNORM;
}

HWND adsw_acadMainWnd()
{
    return cadhost::HostMainWindow();
}

namespace cadhost {

bool GetFunctionHelp(const std::wstring& function, FunctionHelp& help)
{
    std::lock_guard<std::mutex> lock(g_helpMutex);
    auto it = g_help.find(ToUpperText(function));
    if (it == g_help.end())
        return false;
    // Copied while the lock is held, so the caller keeps valid data after ClearFunctionHelp.
    help = it->second;
    return true;
}

void ClearFunctionHelp()
{
    std::lock_guard<std::mutex> lock(g_helpMutex);
    g_help.clear();
}

}  // namespace cadhost
