// Status values of the plug-in's own functions and the integer thrown to stop
// the work after a cancel.
#pragma once

#define RESULT_OK 100
#define RESULT_FAIL 700
#define ABORT_CODE 755

// Command codes of the dispatcher.
#define COMMAND_BOUNDARY 100
#define COMMAND_CONFIG 180

// The status box's result when the user cancelled the running work.
#define DIALOG_RESULT_CANCELLED 333
