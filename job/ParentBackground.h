// A brush that shows what a dialog paints behind one of its controls.
#pragma once
#include "win/wintypes.h"

// A new pattern brush, the caller's, of the parent's background behind the
// control; null when the parent cannot be painted.
HBRUSH CreateParentBackgroundBrush(HWND control, HWND parent);
