#include "engine/hull/HullRegistry.h"

#include <windows.h>
#include "engine/hull/ConvexHull.h"

boost::mutex gHullMutex;
int32_t gHullIdCounter = 0;
HullRegistry g_HullRegistry;

bool HullIdLess::operator()(const HullRegistryPos& a, const HullRegistryPos& b) const
{
    return a->second->GetId() < b->second->GetId();
}

void ReleaseConvexHull(const CKlvConvexHull& hull)
{
    const DWORD thread = GetCurrentThreadId();
    boost::mutex::scoped_lock lock(gHullMutex);
    const auto entry = g_HullRegistry.find(thread);
    if (entry == g_HullRegistry.end())
        return;
    // The id and the address must both match: a hull that is not this
    // thread's is left alone.
    const auto found = entry->second.find(hull.GetId());
    if (found != entry->second.end() && found->second == &hull)
        entry->second.erase(found);
}

void ClearThreadHulls()
{
    const DWORD thread = GetCurrentThreadId();
    ThreadHullMap hulls;
    {
        boost::mutex::scoped_lock lock(gHullMutex);
        const auto entry = g_HullRegistry.find(thread);
        if (entry == g_HullRegistry.end())
            return;
        hulls.swap(entry->second);
        g_HullRegistry.erase(entry);
    }
    // The hulls are deleted outside the lock; no other thread reaches them.
}

void ResetHullRegistry()
{
    // Called before any worker runs; the lock costs nothing and keeps a late
    // worker from meeting a half-cleared map.
    boost::mutex::scoped_lock lock(gHullMutex);
    g_HullRegistry.clear();
}
