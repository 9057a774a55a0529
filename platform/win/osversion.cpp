// The version the system reports of itself.
#include <cwchar>

#include "win/kernel.h"

BOOL GetVersionExW(LPOSVERSIONINFOW info)
{
    // The caller must fill in dwOSVersionInfoSize beforehand, since it alone tells how much memory
    // may be written.
    if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                  info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 7601;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    // wcsncpy pads the rest of these 127 characters with zeros.
    std::wcsncpy(info->szCSDVersion, L"Service Pack 1", 127);
    info->szCSDVersion[127] = L'\0';
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
        // The downcast holds only because the declared size matched; for the shorter structure
        // these writes would run past its end.
        auto* ex = static_cast<OSVERSIONINFOEXW*>(info);
        ex->wServicePackMajor = 1;
        ex->wServicePackMinor = 0;
        ex->wSuiteMask = 0x0100;  // single user
        ex->wProductType = VER_NT_WORKSTATION;
        ex->wReserved = 0;
    }
    return TRUE;
}
