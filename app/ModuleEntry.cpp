// What runs when the host loads and unloads the module.
#include <boost/filesystem/operations.hpp>

#include <windows.h>
#include <commctrl.h>
#include <gdiplus.h>
#include <atlbase.h>
#include <atlwin.h>
#include "aced.h"
#include "acedads.h"
#include "rxregsvc.h"
#include "frame/AppContext.h"
#include "app/CommandDispatcher.h"
#include "frame/DebugTrace.h"
#include "frame/Globals.h"
#include "job/read/SettingsDialogHook.h"
#include "ui/SettingsDlg.h"

namespace {

// Every command goes in under this one group name, and unloading removes them by the same name, so
// a command added under another group would outlive the module.
const wchar_t* const kCommandGroup = L"KLVN_VELMORA";
const int32_t kCommandFlags = ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET | ACRX_CMD_REDRAW;

// Looks beside the host's executable, since a null module handle means the process's own file,
// whereas RegisterHelp looks in GetModuleFolder().
void LoadCompanionModules()
{
    wchar_t buffer[1024] = {};
    GetModuleFileNameW(GetModuleHandleW(nullptr), buffer, 1024);
    boost::filesystem::path folder = boost::filesystem::path(buffer).parent_path();
    for (const wchar_t* name : {L"AcWipeout.arx", L"acISMui.arx"}) {
        boost::filesystem::path path = folder / name;
        boost::system::error_code error;
        // The error_code overload does not throw: a path that cannot be queried counts as absent
        // and is skipped.
        if (!boost::filesystem::exists(path, error))
            continue;
        acrxLoadModule(path.wstring().c_str(), false, true);
        DebugTrace(L"\nPath: <" + path.wstring() + L">");
    }
}

void RegisterHelp()
{
    const boost::filesystem::path folder = GetModuleFolder();
    // Locale 1049 picks the -RU file and any other value the -EN one: a product name of Abc gives
    // Abc-RU.chm or Abc-EN.chm.
    const wchar_t* format = GetProductLocale() == 1049 ? L"%s-RU.chm" : L"%s-EN.chm";
    wchar_t name[128] = {};
    swprintf_s(name, 128, format, g_ProductName.c_str());
    const boost::filesystem::path file = folder / name;
    boost::system::error_code error;
    if (!boost::filesystem::exists(file, error))
        return;
    acedSetFunHelp(L"C:VLMR", file.wstring().c_str(), L"help_index", 0);
    acedSetFunHelp(L"C:VELMORA", file.wstring().c_str(), L"help_index", 0);
}

}  // namespace

// Runs on the host's init message, after DllMain has set g_hInstance, which the command resources
// are taken from. Without a command stack no command is added, but the dialog hook, companion
// modules and help are still set up.
void InitApplication()
{
    AcEdCommandStack* commands = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
    if (commands) {
        const AcRxResourceInstance resources(g_hInstance);
        // VELMORA and VLMR are two names for one handler; only VLMR_CONFIG goes elsewhere.
        commands->addCommand(kCommandGroup, L"_VELMORA", L"VELMORA", kCommandFlags, OnBoundaryCommand, nullptr, -1,
                             resources);
        commands->addCommand(kCommandGroup, L"_VLMR", L"VLMR", kCommandFlags, OnBoundaryCommand, nullptr, -1,
                             resources);
        commands->addCommand(kCommandGroup, L"_VLMR_CONFIG", L"VLMR_CONFIG", kCommandFlags, OnConfigCommand, nullptr,
                             -1, resources);
    }
    // The selection prompt's settings keyword opens the dialog of the layer above the job.
    SetSettingsDialogRunner(&RunSettingsDialog);
    LoadCompanionModules();
    RegisterHelp();
}

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DefWindowProcW(nullptr, 0, 0, 0);
        INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        // Must be set while the library attaches, because the host calls acrxEntryPoint only
        // afterwards and InitApplication reads it there.
        g_hInstance = instance;
        // The dialogs' templates are this module's.
        ATL::_AtlBaseModule.SetResourceInstance(instance);
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&g_GdiplusToken, &input, nullptr);
    } else if (reason == DLL_PROCESS_DETACH) {
        Gdiplus::GdiplusShutdown(g_GdiplusToken);
        g_GdiplusToken = 0;
    }
    return TRUE;
}

// Exported with C linkage because the host finds the entry point by its unmangled name.
extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message,
                                                                                  void* appId)
{
    switch (message) {
    case AcRx::kInitAppMsg: {
        AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER));
        if (linker) {
            // An application stays locked in memory by default; unlocking it lets the user unload
            // it, which leads to the kUnloadAppMsg case.
            linker->unlockApplication(appId);
            linker->registerAppMDIAware(appId);
        }
        InitApplication();
        break;
    }
    case AcRx::kUnloadAppMsg: {
        AcEdCommandStack* commands = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
        // The commands hold pointers to functions in this module, so they have to go before its
        // code is unmapped.
        if (commands)
            commands->removeGroup(kCommandGroup);
        // Takes back the pointer to RunSettingsDialog that InitApplication handed over.
        SetSettingsDialogRunner(nullptr);
        break;
    }
    default:
        break;
    }
    return AcRx::kRetOK;
}
