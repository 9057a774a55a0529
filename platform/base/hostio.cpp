#include "base/hostio.h"

#include <algorithm>
#include <cwctype>
#include <deque>
#include <mutex>

namespace cadhost {
namespace {

std::mutex g_inputMutex;
std::deque<std::wstring> g_input;

std::mutex g_transcriptMutex;
std::wstring g_transcript;
std::function<void(const std::wstring&)> g_echo;

}  // namespace

void PushInput(const std::wstring& line)
{
    std::lock_guard<std::mutex> lock(g_inputMutex);
    g_input.push_back(line);
}

void PushInputLines(const std::vector<std::wstring>& lines)
{
    std::lock_guard<std::mutex> lock(g_inputMutex);
    g_input.insert(g_input.end(), lines.begin(), lines.end());
}

bool PopInput(std::wstring& line)
{
    std::lock_guard<std::mutex> lock(g_inputMutex);
    if (g_input.empty())
        return false;
    line = g_input.front();
    g_input.pop_front();
    return true;
}

bool PeekInput(std::wstring& line)
{
    std::lock_guard<std::mutex> lock(g_inputMutex);
    if (g_input.empty())
        return false;
    line = g_input.front();
    return true;
}

size_t PendingInput()
{
    std::lock_guard<std::mutex> lock(g_inputMutex);
    return g_input.size();
}

void ClearInput()
{
    std::lock_guard<std::mutex> lock(g_inputMutex);
    g_input.clear();
}

bool IsEscapeLine(const std::wstring& line)
{
    std::wstring t;
    for (wchar_t c : line)
        if (!std::iswspace(c))
            t += static_cast<wchar_t>(std::towupper(c));
    // "@key ESC", the form a dialog takes, is the same key at a prompt.
    return t == L"ESC" || t == L"ESCAPE" || t == L"^C" || t == L"@KEYESC" || t == L"@KEYESCAPE";
}

void TranscriptWrite(const std::wstring& text)
{
    std::function<void(const std::wstring&)> echo;
    {
        std::lock_guard<std::mutex> lock(g_transcriptMutex);
        g_transcript += text;
        echo = g_echo;
    }
    if (echo)
        echo(text);
}

void TranscriptPrompt(const std::wstring& prompt)
{
    bool freshLine;
    {
        std::lock_guard<std::mutex> lock(g_transcriptMutex);
        freshLine = !g_transcript.empty() && g_transcript.back() != L'\n';
    }
    if (freshLine && !prompt.empty() && prompt[0] != L'\n')
        TranscriptWrite(L"\n" + prompt);
    else
        TranscriptWrite(prompt);
}

std::wstring TranscriptText()
{
    std::lock_guard<std::mutex> lock(g_transcriptMutex);
    return g_transcript;
}

void ClearTranscript()
{
    std::lock_guard<std::mutex> lock(g_transcriptMutex);
    g_transcript.clear();
}

void SetTranscriptEcho(std::function<void(const std::wstring&)> echo)
{
    std::lock_guard<std::mutex> lock(g_transcriptMutex);
    g_echo = std::move(echo);
}

}  // namespace cadhost
