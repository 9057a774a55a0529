// GDI+ start-up and shut-down. The image and painting classes join this
// header as the window layer grows.
#pragma once
#include "win/wintypes.h"

namespace Gdiplus {

enum Status { Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, NotImplemented = 6,
              Win32Error = 7, GdiplusNotInitialized = 18 };

typedef void (*DebugEventProc)(int level, char* message);

struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
    DebugEventProc DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus

namespace cadhost {
// Started and not yet shut down.
int LiveGdiplusTokens();
}  // namespace cadhost
