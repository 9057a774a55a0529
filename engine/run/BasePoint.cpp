/*
 * Keeps one point per thread in a map behind a single mutex: setting and reading touch just the
 * calling thread's entry, while clearing empties the map for all threads.
 */
#include "engine/run/BasePoint.h"

#include <boost/thread/mutex.hpp>

#include <windows.h>

namespace {

ThreadBasePointMap g_ThreadBasePoints;
boost::mutex g_ThreadBasePointMutex;

}  // namespace

void SetThreadBasePoint(const AcGePoint2d& point)
{
    const DWORD thread = GetCurrentThreadId();
    // Even a thread's own entry needs the lock, since operator[] may insert and relink the tree
    // during another thread's lookup.
    boost::mutex::scoped_lock lock(g_ThreadBasePointMutex);
    g_ThreadBasePoints[thread] = point;
}

AcGePoint2d GetThreadBasePoint()
{
    const DWORD thread = GetCurrentThreadId();
    boost::mutex::scoped_lock lock(g_ThreadBasePointMutex);
    const auto found = g_ThreadBasePoints.find(thread);
    return found == g_ThreadBasePoints.end() ? AcGePoint2d::kOrigin : found->second;
}

void ClearThreadBasePoints()
{
    boost::mutex::scoped_lock lock(g_ThreadBasePointMutex);
    g_ThreadBasePoints.clear();
}
