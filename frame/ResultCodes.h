// Status values of the plug-in's own functions; ABORT_CODE, thrown to stop the
// work after a cancel, comes with them.
#pragma once
#include "frame/Cancellation.h"

#define RESULT_OK 100
#define RESULT_FAIL 700

// Command codes of the dispatcher.
#define COMMAND_BOUNDARY 100
#define COMMAND_CONFIG 180

// The status box's result when the user cancelled the running work.
#define DIALOG_RESULT_CANCELLED 333
