// How the selection prompt's settings keyword reaches the settings dialog: the
// dialog belongs to the layer above the job, which hands its runner in here
// when the module loads. Without a runner the keyword does nothing.
#pragma once
#include <windows.h>

// Runs the dialog modally over the owner and returns when it has closed.
typedef void (*SettingsDialogRunner)(HWND owner);

void SetSettingsDialogRunner(SettingsDialogRunner runner);
SettingsDialogRunner GetSettingsDialogRunner();
