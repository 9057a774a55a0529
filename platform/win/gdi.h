// GDI objects. Brushes are counted while they live, so that leaks and double
// deletes show.
#pragma once
#include "win/wintypes.h"

HBRUSH CreateSolidBrush(COLORREF color);
BOOL DeleteObject(HGDIOBJ object);

namespace cadhost {
// The colour of a live solid brush; false for a handle that is not one.
bool BrushColor(HBRUSH brush, COLORREF& color);
}  // namespace cadhost
