#include "ed/rxregistry.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "base/text.h"
#include "ed/hostcmd.h"

namespace {

// Registry entries are the service objects themselves, seen as opaque objects.
AcRxDynamicLinker g_linker;
AcEdCommandStack g_commandStack;

std::mutex g_commandMutex;
std::vector<cadhost::RegisteredCommand> g_commands;
std::function<void(const cadhost::RegisteredCommand&)> g_startHook;

// Atomic, so the locale can be set and read without g_commandMutex.
std::atomic<LCID> g_locale{1033};

}  // namespace

const AcRxResourceInstance& AcRxResourceInstance::empty()
{
    static const AcRxResourceInstance none;
    return none;
}

// Gives null for a null or unknown key; keys are compared in exact case.
AcRxObject* AcRxDictionary::at(const wchar_t* key) const
{
    if (!key)
        return nullptr;
    std::wstring k(key);
    if (k == ACRX_DYNAMIC_LINKER)
        return reinterpret_cast<AcRxObject*>(&g_linker);
    if (k == ACRX_COMMAND_DOCK)
        return reinterpret_cast<AcRxObject*>(&g_commandStack);
    return nullptr;
}

AcRxDictionary* acrxSysRegistry()
{
    static AcRxDictionary registry;
    return &registry;
}

// Compares addresses only and never looks into the object, which is not a real AcRxObject. Null or
// the command stack's pointer gives null.
AcRxDynamicLinker* AcRxDynamicLinker::cast(const AcRxObject* object)
{
    return reinterpret_cast<const AcRxDynamicLinker*>(object) == &g_linker ? &g_linker : nullptr;
}

AcRxDynamicLinker* acrxDynamicLinker()
{
    return &g_linker;
}

AcEdCommandStack* AcEdCommandStack::cast(const AcRxObject* object)
{
    return reinterpret_cast<const AcEdCommandStack*>(object) == &g_commandStack ? &g_commandStack : nullptr;
}

int AcEdCommandStack::addCommand(const wchar_t* groupName, const wchar_t* globalName, const wchar_t* localName,
                                 int32_t flags, AcRxFunctionPtr function, AcEdUIContext*, int functionCode,
                                 const AcRxResourceInstance& resourceInstance, AcEdCommand** commandOut)
{
    if (commandOut)
        *commandOut = nullptr;
    if (!groupName || !globalName || !function)
        return 2;  // eInvalidInput
    std::wstring global(globalName);
    // Global names are registered with or without the underscore; keep them without.
    if (!global.empty() && global[0] == L'_')
        global.erase(0, 1);
    // Without a local name the stripped global name serves for both: "_LINE" alone is stored as
    // LINE and LINE.
    std::wstring local = localName ? localName : global.c_str();
    std::lock_guard<std::mutex> lock(g_commandMutex);
    // Clashes are looked for inside the group only, so two groups may hold the same name;
    // FindCommand settles which one runs.
    for (const auto& c : g_commands)
        if (cadhost::EqualNoCase(c.group, groupName) &&
            (cadhost::EqualNoCase(c.globalName, global) || cadhost::EqualNoCase(c.localName, local)))
            return 1;  // eDuplicateKey
    g_commands.push_back(cadhost::RegisteredCommand{groupName, global, local, flags, function,
                                                    resourceInstance.instance(), functionCode});
    return 0;
}

int AcEdCommandStack::removeGroup(const wchar_t* groupName)
{
    if (!groupName)
        return 1;
    std::lock_guard<std::mutex> lock(g_commandMutex);
    auto before = g_commands.size();
    g_commands.erase(std::remove_if(g_commands.begin(), g_commands.end(),
                                    [&](const cadhost::RegisteredCommand& c) {
                                        return cadhost::EqualNoCase(c.group, groupName);
                                    }),
                     g_commands.end());
    return before == g_commands.size() ? 1 : 0;
}

AcLocale acrxProductLocale()
{
    return AcLocale(g_locale.load());
}

namespace cadhost {

void SetProductLocale(LCID locale)
{
    g_locale = locale;
}

bool FindCommand(const std::wstring& typedRaw, RegisteredCommand& command)
{
    std::wstring typed = typedRaw;
    while (!typed.empty() && typed.back() == L' ')
        typed.pop_back();
    while (!typed.empty() && typed.front() == L' ')
        typed.erase(typed.begin());
    // The underscore decides which name is compared: a command with global name LINE and local
    // name LINIE is found by _line and by linie, but not by line.
    bool global = !typed.empty() && typed[0] == L'_';
    std::wstring name = global ? typed.substr(1) : typed;
    std::lock_guard<std::mutex> lock(g_commandMutex);
    // The most recently registered definition of a name wins, as in the host.
    for (auto it = g_commands.rbegin(); it != g_commands.rend(); ++it) {
        if (EqualNoCase(global ? it->globalName : it->localName, name)) {
            command = *it;
            return true;
        }
    }
    return false;
}

std::vector<RegisteredCommand> Commands()
{
    std::lock_guard<std::mutex> lock(g_commandMutex);
    return g_commands;
}

void SetCommandStartHook(std::function<void(const RegisteredCommand&)> hook)
{
    std::lock_guard<std::mutex> lock(g_commandMutex);
    g_startHook = std::move(hook);
}

bool RunCommandLine(const std::wstring& typed)
{
    // A copy, so that a hook which removes the command's group does not pull the record away
    // before the call.
    RegisteredCommand command;
    if (!FindCommand(typed, command))
        return false;
    // The hook is copied out and called unlocked: g_commandMutex is not recursive, so a hook or
    // command that called addCommand or removeGroup under it would deadlock.
    std::function<void(const RegisteredCommand&)> hook;
    {
        std::lock_guard<std::mutex> lock(g_commandMutex);
        hook = g_startHook;
    }
    if (hook)
        hook(command);
    command.function();
    return true;
}

}  // namespace cadhost
