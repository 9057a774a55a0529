/*
 * Serves the kernel calls from POSIX and glibc: the program's link in /proc, dladdr, getenv, stat
 * and sysconf. A module handle is the address of a record in one list, which ModuleForPath fills
 * and the lookups by path, name and handle scan under g_moduleMutex. Debug text takes a route of
 * its own, first into a log and then to an optional echo. Calls that fail leave a code in the
 * thread's last error, which a success need not reset.
 */
#include "win/kernel.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <list>
#include <mutex>
#include <thread>

#include "base/text.h"
#include "win/hostwin.h"
#include "win/user.h"

namespace {

struct ModuleRecord {
    std::wstring path;
};

// Not recursive: ModuleForPath and ModulePath lock it themselves, so neither may be called with it
// held.
std::mutex g_moduleMutex;
std::list<ModuleRecord> g_modules;  // stable addresses: a record is the module's handle

std::wstring ExecutablePath()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::wstring();
    // readlink writes no terminating zero; the byte kept back in the call above makes room for it.
    buf[n] = 0;
    return cadhost::FromUtf8(buf);
}

std::wstring BaseName(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::mutex g_debugMutex;
std::wstring g_debugLog;
std::function<void(const std::wstring&)> g_debugEcho;

thread_local DWORD t_lastError = 0;

}  // namespace

namespace cadhost {

// Paths are compared exactly, and a known path gives back its old handle. ForgetModule clears the
// path, so loading the same file again makes a second record with a new handle.
HMODULE ModuleForPath(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    for (auto& m : g_modules)
        if (m.path == path)
            return reinterpret_cast<HMODULE>(&m);
    g_modules.push_back(ModuleRecord{path});
    return reinterpret_cast<HMODULE>(&g_modules.back());
}

HMODULE ModuleFromAddress(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return nullptr;
    char resolved[4096];
    // Resolving links lets one file reached by several names share one record; if that fails, the
    // name from dladdr is used as it is.
    const char* name = realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
    return ModuleForPath(FromUtf8(name));
}

std::wstring ModulePath(HMODULE module)
{
    if (!module)
        return ExecutablePath();
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    // The handle is only compared with record addresses, never dereferenced, so an unknown value
    // gives an empty path, as a forgotten module does.
    for (auto& m : g_modules)
        if (reinterpret_cast<HMODULE>(&m) == module)
            return m.path;
    return std::wstring();
}

void ForgetModule(HMODULE module)
{
    // Records stay (a handle may be compared later); only the path is cleared.
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    for (auto& m : g_modules)
        if (reinterpret_cast<HMODULE>(&m) == module)
            m.path.clear();
}

std::wstring DebugLogText()
{
    std::lock_guard<std::mutex> lock(g_debugMutex);
    return g_debugLog;
}

void ClearDebugLog()
{
    std::lock_guard<std::mutex> lock(g_debugMutex);
    g_debugLog.clear();
}

void SetDebugEcho(std::function<void(const std::wstring&)> echo)
{
    std::lock_guard<std::mutex> lock(g_debugMutex);
    g_debugEcho = std::move(echo);
}

}  // namespace cadhost

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size)
{
    std::wstring path = cadhost::ModulePath(module);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // With a path of 10 characters and size 10, 11 > 10: 9 characters are copied, the zero goes to
    // index 9 and 10 is returned.
    if (path.size() + 1 > size) {
        std::wmemcpy(buffer, path.c_str(), size - 1);
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::wmemcpy(buffer, path.c_str(), path.size() + 1);
    // A full copy returns a length below size, so a result equal to size always means a cut path.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

namespace {

const wchar_t kUser32Path[] = L"C:\\Windows\\System32\\USER32.DLL";

HMODULE User32()
{
    static HMODULE user32 = cadhost::ModuleForPath(kUser32Path);
    return user32;
}

}  // namespace

HMODULE GetModuleHandleW(LPCWSTR name)
{
    if (!name) {
        static HMODULE exe = cadhost::ModuleForPath(ExecutablePath());
        return exe;
    }
    std::wstring wanted(name);
    // Answered before the lock below is taken, because the first User32() call registers the
    // module under that same mutex.
    if (cadhost::EqualNoCase(wanted, L"USER32.DLL") || cadhost::EqualNoCase(wanted, L"USER32") ||
        wanted == kUser32Path)
        return User32();
    // A name with a separator must equal the whole path; a bare name is matched against the last
    // path component without regard to case, so "foo.dll" finds "/opt/x/Foo.dll".
    bool byPath = wanted.find_first_of(L"/\\") != std::wstring::npos;
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    for (auto& m : g_modules) {
        if (m.path.empty())
            continue;
        if (byPath ? m.path == wanted : cadhost::EqualNoCase(BaseName(m.path), wanted))
            return reinterpret_cast<HMODULE>(&m);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

namespace {

// Every exported function leaves as a FARPROC; the caller casts it back.
template <typename F>
FARPROC AsFarProc(F* f)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(f));
}

}  // namespace

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    static const struct {
        const char* name;
        FARPROC proc;
    } user32[] = {
        {"MonitorFromWindow", AsFarProc(&MonitorFromWindow)},
        {"GetMonitorInfoA", AsFarProc(&GetMonitorInfoA)},
        {"GetMonitorInfoW", AsFarProc(&GetMonitorInfoW)},
    };
    if (module && name && module == User32())
        for (const auto& entry : user32)
            if (std::strcmp(entry.name, name) == 0)
                return entry.proc;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR buffer, DWORD size)
{
    if (!source) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring in(source), out;
    size_t i = 0;
    while (i < in.size()) {
        if (in[i] == L'%') {
            size_t end = in.find(L'%', i + 1);
            // An empty name ("%%") or a lone percent sign is no variable; the sign is copied and
            // the scan moves on by one character.
            if (end != std::wstring::npos && end > i + 1) {
                std::wstring name = in.substr(i + 1, end - i - 1);
                std::string narrow = cadhost::ToUtf8(name);
                const char* value = std::getenv(narrow.c_str());
                // Declared outside the APPDATA branch because value may point into it until the
                // text is appended.
                std::string fallback;
                // An empty value is no folder: the profile is taken as unset.
                if ((!value || !*value) && cadhost::EqualNoCase(name, L"APPDATA")) {
                    value = nullptr;
                    // No roaming profile here: the per-user configuration folder takes its place.
                    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
                        fallback = xdg;
                    else if (const char* home = std::getenv("HOME"); home && *home)
                        fallback = std::string(home) + "/.config";
                    if (!fallback.empty())
                        value = fallback.c_str();
                }
                // Any other variable that is set but empty expands to nothing. An unset one loses
                // only its first percent sign to the output, so its closing sign may open the next
                // name: with NO unset, "%NO%HOME%" becomes "%NO" and the value of HOME.
                if (value) {
                    out += cadhost::FromUtf8(value);
                    i = end + 1;
                    continue;
                }
            }
        }
        out += in[i++];
    }
    DWORD needed = static_cast<DWORD>(out.size() + 1);
    if (buffer && size >= needed)
        std::wmemcpy(buffer, out.c_str(), needed);
    return needed;
}

void OutputDebugStringA(LPCSTR text)
{
    if (text)
        OutputDebugStringW(cadhost::FromUtf8(text).c_str());
}

void OutputDebugStringW(LPCWSTR text)
{
    if (!text)
        return;
    std::function<void(const std::wstring&)> echo;
    {
        std::lock_guard<std::mutex> lock(g_debugMutex);
        g_debugLog += text;
        // The echo is copied here and called after the lock is released, so it may itself write
        // debug output or replace the echo without a deadlock.
        echo = g_debugEcho;
    }
    if (echo)
        echo(text);
}

void GetSystemInfo(LPSYSTEM_INFO info)
{
    if (!info)
        return;
    *info = SYSTEM_INFO{};
    info->wProcessorArchitecture = 9;  // x64
    info->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
    unsigned n = std::thread::hardware_concurrency();
    info->dwNumberOfProcessors = n ? n : 1;
    // Shifting a 64-bit word by 64 is undefined, hence the separate case; 4 processors give 0xF,
    // and an unknown count (0) is taken as 1.
    info->dwActiveProcessorMask = n >= 64 ? ~DWORD_PTR(0) : ((DWORD_PTR(1) << info->dwNumberOfProcessors) - 1);
    info->dwAllocationGranularity = 65536;
}

void Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

DWORD GetCurrentThreadId()
{
    // The message queues are keyed by this number, so it must stay the same throughout a thread's
    // life.
    return static_cast<DWORD>(gettid());
}

DWORD GetFileAttributesW(LPCWSTR path)
{
    struct stat st {};
    // stat follows links, so a link to a folder counts as a folder. Any failure, not just a
    // missing file, reports ERROR_FILE_NOT_FOUND.
    if (!path || stat(cadhost::ToUtf8(path).c_str(), &st) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}
