// Loading and unloading of modules: dlopen, the module's own entry point (the
// ELF entry address, as a DLL's entry is in its header), then acrxEntryPoint.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "base/hostio.h"
#include "ed/hostcmd.h"
#include "ed/rxregistry.h"
#include "win/hostwin.h"
#include "win/kernel.h"

namespace {

typedef BOOL (*DllEntryFunction)(HINSTANCE, DWORD, LPVOID);
typedef AcRx::AppRetCode (*ArxEntryFunction)(AcRx::AppMsgCode, void*);
typedef void* (*ApiVersionFunction)();

// The API version a module must be built for: the release the host is.
const uintptr_t kHostApiMajor = 23;

// LoadPlugin fills the record in as it goes, so a record seen while dlopen runs has only its
// handle and path. dllEntry stays null for a file whose header gives no entry address, and the
// calls to it are then skipped.
struct LoadedModule {
    HMODULE module = nullptr;
    void* dl = nullptr;
    std::wstring path;
    DllEntryFunction dllEntry = nullptr;
    ArxEntryFunction arxEntry = nullptr;
    bool unlocked = false;
    bool mdiAware = false;
};

// Recursive because module code runs while LoadPlugin and UnloadPlugin hold the lock, and that
// code may call back on the same thread, for example to unlockApplication or acrxLoadModule. With
// a plain mutex such a call would deadlock.
std::recursive_mutex g_moduleMutex;
// In order of loading, which UnloadAllPlugins relies on. A push or erase can move the records, so
// a pointer from Find must not be kept across a call into a module.
std::vector<LoadedModule> g_loaded;
std::vector<std::wstring> g_messages;

LoadedModule* Find(HMODULE module)
{
    for (auto& m : g_loaded)
        if (m.module == module)
            return &m;
    return nullptr;
}

// The id is the handle passed along with kInitAppMsg, so a module can hand it back unchanged.
LoadedModule* FindByAppId(void* appId)
{
    return Find(static_cast<HMODULE>(appId));
}

std::wstring BaseName(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The entry address recorded in the file's header, relative to its load base.
bool ReadEntryOffset(const std::string& path, Elf64_Addr& entry)
{
    std::ifstream f(path, std::ios::binary);
    Elf64_Ehdr eh{};
    if (!f.read(reinterpret_cast<char*>(&eh), sizeof eh))
        return false;
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64)
        return false;
    // Zero still counts as success and means that the file has no entry; LoadPlugin then leaves
    // dllEntry null.
    entry = eh.e_entry;
    return true;
}

void Message(const LoadedModule& m, const wchar_t* what)
{
    g_messages.push_back(BaseName(m.path) + L":" + what);
}

}  // namespace

namespace cadhost {

HMODULE LoadPlugin(const std::wstring& pathIn, std::wstring& error)
{
    std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
    std::string narrow = ToUtf8(pathIn);
    char resolved[4096];
    // Resolving links and relative parts gives one spelling per file, so a second load under
    // another path finds the same record below.
    if (!realpath(narrow.c_str(), resolved)) {
        error = L"cannot find " + pathIn;
        return nullptr;
    }
    std::wstring path = FromUtf8(resolved);
    HMODULE module = ModuleForPath(path);
    if (Find(module))
        return module;  // already loaded
    Elf64_Addr entryOffset = 0;
    // Tested before dlopen, since dlopen already runs the file's static constructors.
    if (!ReadEntryOffset(resolved, entryOffset)) {
        error = pathIn + L" is not a module";
        return nullptr;
    }
    LoadedModule m;
    m.module = module;
    m.path = path;
    g_loaded.push_back(m);  // the module's attach code may ask for its own record
    // RTLD_NOW makes a missing function fail here, not in the middle of a later call; RTLD_LOCAL
    // keeps the module's symbols from resolving those of modules loaded after it.
    void* dl = dlopen(resolved, RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        const char* why = dlerror();
        error = L"cannot load " + pathIn + L": " + FromUtf8(why ? why : "");
        g_loaded.pop_back();
        return nullptr;
    }
    // Looked up afresh because g_loaded may have grown and moved its records while constructors
    // ran.
    LoadedModule* rec = Find(module);
    rec->dl = dl;
    rec->arxEntry = reinterpret_cast<ArxEntryFunction>(dlsym(dl, "acrxEntryPoint"));
    auto apiVersion = reinterpret_cast<ApiVersionFunction>(dlsym(dl, "acrxGetApiVersion"));
    if (!rec->arxEntry || !apiVersion) {
        error = pathIn + L" is not an application of this host (no acrxEntryPoint or acrxGetApiVersion)";
        dlclose(dl);
        g_loaded.pop_back();
        return nullptr;
    }
    // The shift drops the low 16 bits: 0x170000 >> 16 is 0x17, which is 23 and passes, while
    // 0x180000 gives 24 and is refused.
    if (reinterpret_cast<uintptr_t>(apiVersion()) >> 16 != kHostApiMajor) {
        error = pathIn + L" was built for another release of this host";
        dlclose(dl);
        g_loaded.pop_back();
        return nullptr;
    }
    link_map* map = nullptr;
    // The header's entry is relative to the load base, so the address to call is their sum: base
    // 0x7f0000000000 and entry 0x1040 give 0x7f0000001040.
    if (entryOffset && dlinfo(dl, RTLD_DI_LINKMAP, &map) == 0 && map)
        rec->dllEntry = reinterpret_cast<DllEntryFunction>(map->l_addr + entryOffset);
    // The entry calls may load further modules: the record is copied, not held.
    const LoadedModule loaded = *rec;
    // A module whose attach or kInitAppMsg fails is detached and unloaded again.
    auto refuse = [&](const std::wstring& why, bool detach) {
        if (detach && loaded.dllEntry) {
            Message(loaded, L"detach");
            loaded.dllEntry(module, DLL_PROCESS_DETACH, nullptr);
        }
        // Searched by handle, not taken from the back: the entry calls may have loaded other
        // modules, whose records then follow this one.
        for (auto it = g_loaded.begin(); it != g_loaded.end(); ++it)
            if (it->module == module) {
                g_loaded.erase(it);
                break;
            }
        dlclose(dl);
        ForgetModule(module);
        error = pathIn + why;
        return nullptr;
    };
    if (loaded.dllEntry) {
        Message(loaded, L"attach");
        if (!loaded.dllEntry(module, DLL_PROCESS_ATTACH, nullptr))
            return refuse(L": its DLL entry failed", true);
    }
    Message(loaded, L"kInitAppMsg");
    // Only kRetError counts as failure; any other return value keeps the module loaded.
    if (loaded.arxEntry(AcRx::kInitAppMsg, module) == AcRx::kRetError)
        return refuse(L" failed to initialise", true);
    return module;
}

// Undoes loading in reverse: kUnloadAppMsg, then detach, then the record, then the library. The
// record stays until both calls are done so that the module can still be found, and dlclose comes
// after them because they run the module's code.
bool UnloadPlugin(HMODULE module, std::wstring& error)
{
    std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
    LoadedModule* rec = Find(module);
    if (!rec) {
        error = L"not loaded";
        return false;
    }
    // A copy, because the calls below may change g_loaded and leave rec dangling.
    LoadedModule m = *rec;
    Message(m, L"kUnloadAppMsg");
    m.arxEntry(AcRx::kUnloadAppMsg, module);
    if (m.dllEntry) {
        Message(m, L"detach");
        m.dllEntry(module, DLL_PROCESS_DETACH, nullptr);
    }
    for (auto it = g_loaded.begin(); it != g_loaded.end(); ++it)
        if (it->module == module) {
            g_loaded.erase(it);
            break;
        }
    dlclose(m.dl);
    // As after FreeLibrary, the handle no longer names a module.
    ForgetModule(module);
    return true;
}

void UnloadAllPlugins()
{
    std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
    // The host unloads in the reverse order of loading when it quits.
    while (!g_loaded.empty()) {
        std::wstring error;
        // The last record is read again on each pass, so modules loaded or unloaded by the call
        // itself are allowed for.
        UnloadPlugin(g_loaded.back().module, error);
    }
}

std::vector<HMODULE> LoadedPlugins()
{
    std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
    std::vector<HMODULE> out;
    for (auto& m : g_loaded)
        out.push_back(m.module);
    return out;
}

bool IsApplicationUnlocked(HMODULE module)
{
    std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
    LoadedModule* rec = Find(module);
    return rec && rec->unlocked;
}

bool IsApplicationMDIAware(HMODULE module)
{
    std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
    LoadedModule* rec = Find(module);
    return rec && rec->mdiAware;
}

std::vector<std::wstring> EntryMessages()
{
    std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
    return g_messages;
}

}  // namespace cadhost

bool AcRxDynamicLinker::unlockApplication(void* appId) const
{
    std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
    LoadedModule* rec = FindByAppId(appId);
    if (!rec)
        return false;
    rec->unlocked = true;
    return true;
}

bool AcRxDynamicLinker::lockApplication(void* appId) const
{
    std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
    LoadedModule* rec = FindByAppId(appId);
    if (!rec)
        return false;
    rec->unlocked = false;
    return true;
}

// Compares the file name without its folder, in exact case. A module starts out locked; false
// means either unlocked or not loaded.
bool AcRxDynamicLinker::isApplicationLocked(const wchar_t* name) const
{
    std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
    for (auto& m : g_loaded)
        if (name && BaseName(m.path) == name)
            return !m.unlocked;
    return false;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) const
{
    std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
    LoadedModule* rec = FindByAppId(appId);
    if (!rec)
        return false;
    rec->mdiAware = true;
    return true;
}

bool AcRxDynamicLinker::loadModule(const wchar_t* fileName, bool printIt, bool asCmd)
{
    return acrxLoadModule(fileName, printIt, asCmd);
}

bool acrxLoadModule(const wchar_t* path, bool printIt, bool)
{
    if (!path)
        return false;
    std::wstring error;
    HMODULE m = cadhost::LoadPlugin(path, error);
    if (printIt)
        cadhost::TranscriptWrite(m ? L"\n" + std::wstring(path) + L" loaded.\n" : L"\n" + error + L"\n");
    return m != nullptr;
}
