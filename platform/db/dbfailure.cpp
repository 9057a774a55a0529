/*
 * Keeps one process-wide atomic flag per Failure value, initially false, so switches can be set
 * and read from different threads without a lock.
 */
#include "db/dbfailure.h"

#include <atomic>

namespace cadhost {
namespace db {
namespace {

std::atomic<bool> g_fail[static_cast<int>(Failure::Count)];

}  // namespace

void SetFailure(Failure which, bool fail) { g_fail[static_cast<int>(which)] = fail; }

bool ShouldFail(Failure which) { return g_fail[static_cast<int>(which)].load(); }

void ClearFailures()
{
    for (auto& f : g_fail)
        f = false;
}

}  // namespace db
}  // namespace cadhost
