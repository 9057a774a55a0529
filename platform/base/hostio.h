// The host's command line as seen from its own side: the scripted input queue
// that stands in for the keyboard, and the transcript that stands in for the
// command-line window. Used by the host program and the tests, never by a plug-in.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/text.h"

namespace cadhost {

// Input. Every prompt takes the next queued line; an exhausted queue answers
// as Escape would, so nothing ever waits on a terminal that is not there.
void PushInput(const std::wstring& line);
void PushInputLines(const std::vector<std::wstring>& lines);
bool PopInput(std::wstring& line);   // false when the queue is empty
bool PeekInput(std::wstring& line);  // false when the queue is empty
size_t PendingInput();
void ClearInput();
// True for the line a script uses to press Escape.
bool IsEscapeLine(const std::wstring& line);

// Transcript. Everything printed on the command line, and one line per box or
// window shown, in order. Thread-safe.
void TranscriptWrite(const std::wstring& text);
// A prompt starts on a line of its own, as on the host's command line.
void TranscriptPrompt(const std::wstring& prompt);
std::wstring TranscriptText();
void ClearTranscript();
// Called with every piece of text as it is written (the host echoes it to stdout).
void SetTranscriptEcho(std::function<void(const std::wstring&)> echo);

}  // namespace cadhost
