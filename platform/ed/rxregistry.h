// The host's run-time registry: the dynamic linker, the command stack and the
// entry messages a module receives.
#pragma once
#include <cstdint>

#include "win/wintypes.h"

class AcRxObject;

namespace AcRx {
enum AppMsgCode {
    kNullMsg = 0,
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,
    kSaveMsg = 9,
    kDependencyMsg = 10,
    kNoDependencyMsg = 11,
    kOleUnloadAppMsg = 12,
    kPreQuitMsg = 13,
    kInitDialogMsg = 14,
    kEndDialogMsg = 15,
    kSuspendMsg = 16,
};
enum AppRetCode { kRetOK = 0, kRetError = 3 };
}  // namespace AcRx

#define ACRX_DYNAMIC_LINKER L"DynamicLinker"
#define ACRX_COMMAND_DOCK L"ACAD_REGISTERED_COMMANDS"

#define ACRX_CMD_MODAL 0x00000000
#define ACRX_CMD_TRANSPARENT 0x00000001
#define ACRX_CMD_USEPICKSET 0x00000002
#define ACRX_CMD_REDRAW 0x00000004
#define ACRX_CMD_NOPERSPECTIVE 0x00000008
#define ACRX_CMD_NOMULTIPLE 0x00000010
#define ACRX_CMD_NOTILEMODE 0x00000020
#define ACRX_CMD_NOPAPERSPACE 0x00000040
#define ACRX_CMD_SESSION 0x00200000

typedef void (*AcRxFunctionPtr)();
class AcEdUIContext;
class AcEdCommand;

// Names the module whose resources a command uses.
class AcRxResourceInstance {
public:
    AcRxResourceInstance() = default;
    explicit AcRxResourceInstance(HINSTANCE instance) : m_instance(instance) {}
    HINSTANCE instance() const { return m_instance; }
    static const AcRxResourceInstance& empty();

private:
    HINSTANCE m_instance = nullptr;
};

// The system registry; its entries are the host's service objects.
class AcRxDictionary {
public:
    AcRxObject* at(const wchar_t* key) const;
};
AcRxDictionary* acrxSysRegistry();

class AcRxDynamicLinker {
public:
    static AcRxDynamicLinker* cast(const AcRxObject* object);
    // The application may be unloaded while the host runs.
    bool unlockApplication(void* appId) const;
    bool lockApplication(void* appId) const;
    bool isApplicationLocked(const wchar_t* name) const;
    // The application works with several open drawings.
    bool registerAppMDIAware(void* appId) const;
    bool loadModule(const wchar_t* fileName, bool printIt, bool asCmd = false);
};
AcRxDynamicLinker* acrxDynamicLinker();

class AcEdCommandStack {
public:
    static AcEdCommandStack* cast(const AcRxObject* object);
    // 0 (eOk) when added; 1 when the group already holds the name (eDuplicateKey).
    int addCommand(const wchar_t* groupName, const wchar_t* globalName, const wchar_t* localName,
                   int32_t flags, AcRxFunctionPtr function, AcEdUIContext* uiContext = nullptr,
                   int functionCode = -1,
                   const AcRxResourceInstance& resourceInstance = AcRxResourceInstance::empty(),
                   AcEdCommand** commandOut = nullptr);
    // 0 when removed; 1 when no such group exists.
    int removeGroup(const wchar_t* groupName);
};

// Loads a module (printed or not, as by a command or not); false on failure.
bool acrxLoadModule(const wchar_t* path, bool printIt, bool asCmd = false);

// The product's language.
class AcLocale {
public:
    explicit AcLocale(LCID lcid = 1033) : m_lcid(lcid) {}
    operator LCID() const { return m_lcid; }

private:
    LCID m_lcid;
};
AcLocale acrxProductLocale();
