// What the themed controls share about the window whose background they show.
#pragma once
#include "win/wintypes.h"

// The end of the chain from the control up through parents while a window is
// a child, and through owners after that.
HWND FindTopParent(HWND control);

// The cached background brush of the control, built when there is none yet;
// null when the background cannot be captured.
HBRUSH EnsureParentBrush(HBRUSH& cached, HWND control, HWND topParent);

// Deletes the cached brush, if any.
void DropBrush(HBRUSH& cached);
