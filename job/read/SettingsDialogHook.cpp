#include "job/read/SettingsDialogHook.h"

#include <atomic>

namespace {

std::atomic<SettingsDialogRunner> g_SettingsDialogRunner{nullptr};

}  // namespace

void SetSettingsDialogRunner(SettingsDialogRunner runner) { g_SettingsDialogRunner = runner; }

SettingsDialogRunner GetSettingsDialogRunner() { return g_SettingsDialogRunner; }
