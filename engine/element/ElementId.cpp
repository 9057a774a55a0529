/*
 * Increments one shared counter under a lock, so concurrent callers draw distinct ids.
 */
#include "engine/element/ElementId.h"

boost::mutex gElementMutex;
std::atomic<uint32_t> gElementIdCounter{0};

int32_t DrawElementId()
{
    boost::mutex::scoped_lock lock(gElementMutex);
    return static_cast<int32_t>(++gElementIdCounter);
}
