// The system's shellapi.h: the shell's functions.
#pragma once
#include "win/shell.h"
