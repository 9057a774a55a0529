// Debugger output of the engine: always written, read by nobody but a debugger.
#pragma once

// printf-style; numbers only (%d, %f).
void DebugTrace(const wchar_t* format, ...);
