// The host's editor interface: command-line output, prompts and keywords,
// system variables, F1 help, the main window.
#pragma once
#include <cstddef>

#include "ed/adscodes.h"
#include "win/wintypes.h"

// Wide printf onto the command line (%s takes a wide string). Thread-safe.
int acutPrintf(const wchar_t* format, ...);

// Keywords and flags for the next acedGetXxx call of this thread.
int acedInitGet(int flags, const wchar_t* keywordList);
// RTNORM with the keyword's global name (or, with RSG_OTHER, the text typed);
// RTNONE for Enter; RTCAN for Escape.
int acedGetKword(const wchar_t* prompt, wchar_t* result, size_t bufferLength);
template <size_t N> int acedGetKword(const wchar_t* prompt, wchar_t (&result)[N])
{
    return acedGetKword(prompt, result, N);
}
// cronly 0: a blank ends the text, as the space bar would; otherwise only Enter.
int acedGetString(int cronly, const wchar_t* prompt, wchar_t* result, size_t bufferLength);
template <size_t N> int acedGetString(int cronly, const wchar_t* prompt, wchar_t (&result)[N])
{
    return acedGetString(cronly, prompt, result, N);
}

int acedGetVar(const wchar_t* name, struct resbuf* result);
int acedSetVar(const wchar_t* name, const struct resbuf* value);
wchar_t* acutNewString(const wchar_t* text);
void acutDelString(wchar_t*& text);
struct resbuf* acutNewRb(int type);
int acutRelRb(struct resbuf* rb);

int acedSetFunHelp(const wchar_t* function, const wchar_t* helpFile, const wchar_t* topic, int command);

HWND adsw_acadMainWnd();
