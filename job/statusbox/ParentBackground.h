// A brush that shows what a dialog paints behind one of its controls.
#pragma once
#include <windows.h>

// A new pattern brush, the caller's, of the parent's background behind the
// control; null when the parent cannot be painted.
HBRUSH CreateParentBackgroundBrush(HWND control, HWND parent);

// The control's cached background brush, built when there is none yet; null
// when the background cannot be captured.
HBRUSH EnsureParentBrush(HBRUSH& cached, HWND control, HWND parent);
// Deletes the cached brush, if any.
void DropBrush(HBRUSH& cached);
