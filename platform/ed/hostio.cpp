/*
 * Keeps a first-in, first-out queue of input lines and a growing transcript, each behind its own
 * mutex, and converts between wide strings and UTF-8. Prompts pass through TranscriptPrompt, which
 * settles the line break and hands on to TranscriptWrite, where text is stored and then echoed.
 * The mutexes are not recursive, so a function here must release its lock before it calls another
 * that takes the same one.
 */
#include "ed/hostio.h"

#include <algorithm>
#include <cwctype>
#include <deque>
#include <mutex>

namespace cadhost {
namespace {

std::mutex g_inputMutex;
std::deque<std::wstring> g_input;

// Guards both the text and the echo callback.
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
    // One lock for the whole batch keeps its lines together when another thread pushes as well.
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
    // White space is dropped everywhere and case ignored, so " Esc " counts as Escape, while
    // "escx" does not.
    std::wstring t;
    for (wchar_t c : line)
        if (!std::iswspace(c))
            t += static_cast<wchar_t>(std::towupper(c));
    return t == L"ESC" || t == L"ESCAPE" || t == L"^C";
}

void TranscriptWrite(const std::wstring& text)
{
    // The callback is copied under the lock and called after its release, so it may itself use the
    // transcript functions without deadlock.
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
    // Adds a line break only if the transcript stops in mid-line and the prompt brings none:
    // "Done" followed by "Point: " is stored as "Done\nPoint: ". The inner block ends the lock
    // before TranscriptWrite takes it again.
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

// An empty function turns the echo off, as TranscriptWrite tests it before the call.
void SetTranscriptEcho(std::function<void(const std::wstring&)> echo)
{
    std::lock_guard<std::mutex> lock(g_transcriptMutex);
    g_echo = std::move(echo);
}

// Takes each wide character as a whole code point and does not join surrogate pairs. U+0416 takes
// the two-byte branch: 0xC0 | 0x10 and 0x80 | 0x16 give D0 96.
std::string ToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        uint32_t c = static_cast<uint32_t>(wc);
        // Values that UTF-8 cannot carry become U+FFFD, which then goes through the three-byte
        // branch.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Bad input never fails the call; it leaves U+FFFD in the result. After C3 41 the 41 is no
// continuation byte, so the result is U+FFFD followed by "A".
std::wstring FromUtf8(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        uint32_t c;
        size_t len;
        if (b < 0x80) { c = b; len = 1; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
        else { out += wchar_t(0xFFFD); ++i; continue; }
        // Keeps the loop below from reading past the end; one U+FFFD stands for all that remains.
        if (i + len > n) { out += wchar_t(0xFFFD); break; }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cb = static_cast<unsigned char>(text[i + k]);
            if ((cb & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (cb & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static const uint32_t minForLen[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused.
        if (!ok || c < minForLen[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += wchar_t(0xFFFD);
            // Steps a single byte, so that a valid character starting right after the bad lead
            // byte is still found. The 80 of C0 80 then yields a U+FFFD of its own.
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += len;
    }
    return out;
}

}  // namespace cadhost
