// The live line of a running modal dialog: its labels as they change, for a
// host that shows them on a terminal while the transcript stays as it is.
#pragma once
#include "win/wintypes.h"

namespace winimpl {

// A label of `dialog` changed its text.
void LiveLabelChanged(HWND dialog);
// The modal dialog ended: the line is cleared.
void LiveLabelsEnded();

}  // namespace winimpl
