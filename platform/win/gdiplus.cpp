/*
 * Hands out GDI+ start-up tokens, numbered upwards from 0x1000, and keeps the live ones in a set
 * under one mutex, so that LiveGdiplusTokens can count the start-ups whose token has not been shut
 * down.
 */
#include "win/gdiplus.h"

#include <mutex>
#include <set>

namespace {
std::mutex g_tokenMutex;
std::set<ULONG_PTR> g_tokens;
ULONG_PTR g_nextToken = 0x1000;
}  // namespace

namespace Gdiplus {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (!token || !input || input->GdiplusVersion != 1)
        return InvalidParameter;
    // Without a background thread the caller must supply the hooks' output.
    if (input->SuppressBackgroundThread && !output)
        return InvalidParameter;
    std::lock_guard<std::mutex> lock(g_tokenMutex);
    *token = g_nextToken++;
    g_tokens.insert(*token);
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token)
{
    std::lock_guard<std::mutex> lock(g_tokenMutex);
    // An unknown or already erased token is ignored, since erasing an absent key does nothing.
    g_tokens.erase(token);
}

}  // namespace Gdiplus

namespace cadhost {
int LiveGdiplusTokens()
{
    std::lock_guard<std::mutex> lock(g_tokenMutex);
    return static_cast<int>(g_tokens.size());
}
}  // namespace cadhost
