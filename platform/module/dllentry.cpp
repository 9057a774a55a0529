// Linked into every module: the entry the loader calls around dlopen and
// dlclose (the module's DllMain), and the API-version export the host checks.
#include "win/wintypes.h"

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

// The module's ELF entry address (linked with -e): the loader calls it after
// dlopen with the attach and before dlclose with the detach.
extern "C" BOOL _DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    return DllMain(instance, reason, reserved);
}

// Release 23 of the host's API, in the high word.
extern "C" __attribute__((visibility("default"), used)) void* acrxGetApiVersion()
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(23) << 16);
}
