// The program-wide counter of element ids: ids grow in construction order,
// across command runs, and are never reused; the first one is 1.
#pragma once
#include <atomic>
#include <boost/thread/mutex.hpp>
#include <cstdint>

extern boost::mutex gElementMutex;
extern std::atomic<uint32_t> gElementIdCounter;

// The next id, drawn under gElementMutex; ids compare as signed 32-bit numbers.
int32_t DrawElementId();
