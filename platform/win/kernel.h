// Kernel calls of the operating-system stand-in: modules, environment, debug
// output, system information, sleeping and the thread's last error.
#pragma once
#include "win/wintypes.h"

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};
typedef SYSTEM_INFO* LPSYSTEM_INFO;

// The module's full path; when the buffer is too small the path is cut to
// size-1 characters plus the terminating zero, size is returned and the last
// error is ERROR_INSUFFICIENT_BUFFER. NULL names the host's executable.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
// NULL gives the host's executable; otherwise a loaded module by file name or
// path. The system's own "USER32.DLL" is always loaded.
HMODULE GetModuleHandleW(LPCWSTR name);
typedef INT_PTR (*FARPROC)();
// An exported function of a module by its name; null with ERROR_PROC_NOT_FOUND
// when the module does not export it. Of the system modules only USER32's
// monitor functions are looked up at run time.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// Returns the characters needed including the terminating zero (0 on failure);
// the buffer is only written when that fits. Unknown variables stay as written.
DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR buffer, DWORD size);
void OutputDebugStringA(LPCSTR text);
void OutputDebugStringW(LPCWSTR text);
void GetSystemInfo(LPSYSTEM_INFO info);
void Sleep(DWORD milliseconds);
DWORD GetLastError();
void SetLastError(DWORD code);
DWORD GetCurrentThreadId();
DWORD GetFileAttributesW(LPCWSTR path);
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_ATTRIBUTE_DIRECTORY 0x10
#define FILE_ATTRIBUTE_NORMAL 0x80

// The system reports itself as Windows NT 6.1, service pack 1.
#define VER_PLATFORM_WIN32_NT 2
struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
// The same record with the service pack and product after it.
struct OSVERSIONINFOEXW : OSVERSIONINFOW {
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
typedef OSVERSIONINFOW* LPOSVERSIONINFOW;
#define VER_NT_WORKSTATION 0x0000001
// Takes either structure, told apart by its size; any other size fails.
BOOL GetVersionExW(LPOSVERSIONINFOW info);
