// Every hull lives in the registry entry of the thread that built it; the
// entry owns it. Positions in an entry stay valid while the hull exists.
#pragma once
#include <boost/ptr_container/ptr_map.hpp>
#include <boost/thread/mutex.hpp>
#include <cstdint>
#include <map>

#include <windows.h>

class CKlvConvexHull;

// Hull id to hull; erasing a hull deletes it.
typedef boost::ptr_map<int32_t, CKlvConvexHull> ThreadHullMap;
typedef ThreadHullMap::iterator HullRegistryPos;
// Thread id (GetCurrentThreadId) to that thread's hulls.
typedef std::map<DWORD, ThreadHullMap> HullRegistry;

// Guards gHullIdCounter and the outer map of g_HullRegistry. A thread's own
// hulls are touched only by that thread.
extern boost::mutex gHullMutex;
// Incremented before each use and never reset: the first hull has id 1.
extern int32_t gHullIdCounter;
extern HullRegistry g_HullRegistry;

// Registry positions by the ids of their hulls, ascending.
struct HullIdLess {
    bool operator()(const HullRegistryPos& a, const HullRegistryPos& b) const;
};

// Deletes the hull when the calling thread's entry holds it; the reference
// dangles afterwards.
void ReleaseConvexHull(const CKlvConvexHull& hull);
// Deletes every hull of the calling thread and its entry.
void ClearThreadHulls();
// Deletes every thread's hulls; done before the workers of a run start.
void ResetHullRegistry();
