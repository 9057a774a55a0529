/*
 * Keeps a table from thread handle to priority level, without touching real scheduling. Setting
 * checks its input and stores the level, and reading looks it up under the same mutex. A separate
 * atomic switch makes setting fail but leaves reading and the stored levels alone.
 */
#include "win/threadpriority.h"

#include <atomic>
#include <map>
#include <mutex>

#include "win/kernel.h"

namespace {

std::mutex g_Mutex;
std::map<HANDLE, int> g_Levels;
std::atomic<bool> g_Fail{false};

// The levels from -2 to 2 are contiguous and -15 and 15 stand apart, so 3 or -3 is refused.
bool IsKnownLevel(int priority)
{
    return (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST) ||
           priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL;
}

}  // namespace

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Tested before the level, so while the switch is on even an unknown level reports
    // ERROR_ACCESS_DENIED.
    if (g_Fail) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!IsKnownLevel(priority)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Levels[thread] = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE thread)
{
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    std::lock_guard<std::mutex> lock(g_Mutex);
    const auto it = g_Levels.find(thread);
    return it == g_Levels.end() ? THREAD_PRIORITY_NORMAL : it->second;
}

namespace cadhost {

void FailThreadPriority(bool fail) { g_Fail = fail; }

void ClearThreadPriorities()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Levels.clear();
}

}  // namespace cadhost
