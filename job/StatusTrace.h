// Debugger traces of the database helpers: one format with one integer.
#pragma once

void TraceNumber(const wchar_t* format, int value);
