// The host program's side of modules, commands, system variables and help.
// Used by the host program and the tests, never by a plug-in.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ed/rxregistry.h"

namespace cadhost {

struct RegisteredCommand {
    std::wstring group, globalName, localName;
    int32_t flags = 0;
    AcRxFunctionPtr function = nullptr;
    HINSTANCE resourceInstance = nullptr;
    int functionCode = -1;
};

// A command by its local name or its underscore-prefixed global name, ignoring case.
bool FindCommand(const std::wstring& typed, RegisteredCommand& command);
std::vector<RegisteredCommand> Commands();
// Runs what was typed at the command prompt; false when no such command exists.
// The hook runs first with the command (the drawing side uses it for the pickfirst set).
bool RunCommandLine(const std::wstring& typed);
void SetCommandStartHook(std::function<void(const RegisteredCommand&)> hook);

// Modules. A module is loaded with dlopen, then its entry point runs with the
// process attach, then acrxEntryPoint gets kInitAppMsg; unloading sends
// kUnloadAppMsg, then the detach, then dlclose.
HMODULE LoadPlugin(const std::wstring& path, std::wstring& error);
bool UnloadPlugin(HMODULE module, std::wstring& error);
void UnloadAllPlugins();
std::vector<HMODULE> LoadedPlugins();
bool IsApplicationUnlocked(HMODULE module);
bool IsApplicationMDIAware(HMODULE module);
// Every message a module's entry point was sent, as "name:code", in order.
std::vector<std::wstring> EntryMessages();

void SetProductLocale(LCID locale);

// System variables. Values are kept as text and typed by the variable.
void SetSysVar(const std::wstring& name, const std::wstring& value);
std::wstring GetSysVar(const std::wstring& name);
void ResetSysVars();

// F1 help registered with acedSetFunHelp.
struct FunctionHelp {
    std::wstring file, topic;
    int command = 0;
};
bool GetFunctionHelp(const std::wstring& function, FunctionHelp& help);
void ClearFunctionHelp();

}  // namespace cadhost
