// The engine's and the stages' side of a cancel: the flag the status box sets,
// the integer thrown to unwind the work, and the two shapes every stage uses
// to poll the flag and to clean up after it.
#pragma once
#include <atomic>

#define ABORT_CODE 755

// Set by the status box when the user cancels a run; the engine and the
// stages poll it after every step, from many threads and without a lock.
extern std::atomic<bool> g_AbortFlag;

// Throws ABORT_CODE once the flag is set.
inline void PollAbort()
{
    if (g_AbortFlag)
        throw ABORT_CODE;
}

// For a catch (int) handler only: on ABORT_CODE runs `release` and rethrows the
// caught code; any other code returns, so that the stage ends normally.
template <class Release>
void RethrowAbort(int code, Release&& release)
{
    if (code == ABORT_CODE) {
        release();
        throw;
    }
}

inline void RethrowAbort(int code)
{
    RethrowAbort(code, [] {});
}
