#include "win/gdi.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "win/hostwin.h"
#include "win/kernel.h"

namespace {

struct GdiObject {
    int kind;  // 1 = solid brush
    COLORREF color;
};

std::mutex g_gdiMutex;
std::map<HGDIOBJ, GdiObject> g_live;
int g_failedDeletes = 0;
// Handles are numbered and never handed out twice: a handle deleted once stays
// dead, and a stale handle never names (and deletes) a later object.
uintptr_t g_lastHandle = 0x10000;

}  // namespace

HBRUSH CreateSolidBrush(COLORREF color)
{
    std::lock_guard<std::mutex> lock(g_gdiMutex);
    g_lastHandle += 4;
    HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(g_lastHandle);
    g_live[handle] = GdiObject{1, color & 0x00FFFFFF};
    return reinterpret_cast<HBRUSH>(handle);
}

BOOL DeleteObject(HGDIOBJ object)
{
    std::lock_guard<std::mutex> lock(g_gdiMutex);
    auto it = g_live.find(object);
    if (!object || it == g_live.end()) {
        ++g_failedDeletes;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    g_live.erase(it);
    return TRUE;
}

namespace cadhost {

bool BrushColor(HBRUSH brush, COLORREF& color)
{
    std::lock_guard<std::mutex> lock(g_gdiMutex);
    auto it = g_live.find(reinterpret_cast<HGDIOBJ>(brush));
    if (it == g_live.end() || it->second.kind != 1)
        return false;
    color = it->second.color;
    return true;
}

int LiveGdiObjects()
{
    std::lock_guard<std::mutex> lock(g_gdiMutex);
    return static_cast<int>(g_live.size());
}

int FailedGdiDeletes()
{
    std::lock_guard<std::mutex> lock(g_gdiMutex);
    return g_failedDeletes;
}

}  // namespace cadhost
