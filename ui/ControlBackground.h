// What the themed controls share about the window whose background they show.
#pragma once
#include <windows.h>
#include "job/statusbox/ParentBackground.h"

// The end of the chain from the control up through parents while a window is
// a child, and through owners after that.
HWND FindTopParent(HWND control);
