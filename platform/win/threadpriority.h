// Thread priorities as the host's scheduler takes them. The stand-in records
// the priority given to each thread handle instead of changing how the
// thread is scheduled: tests must not depend on the machine's scheduler.
#pragma once
#include "win/wintypes.h"

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

// FALSE with ERROR_INVALID_HANDLE for a null handle, ERROR_INVALID_PARAMETER
// for a level the scheduler does not know.
BOOL SetThreadPriority(HANDLE thread, int priority);
// The level last set on the handle; THREAD_PRIORITY_NORMAL when none was.
int GetThreadPriority(HANDLE thread);

namespace cadhost {
// Makes every SetThreadPriority fail (ERROR_ACCESS_DENIED) until cleared.
void FailThreadPriority(bool fail);
// Forgets the recorded levels.
void ClearThreadPriorities();
}  // namespace cadhost
