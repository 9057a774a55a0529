// The system's atlctrls.h: WTL's control wrappers.
#pragma once
#include "win/atlctrls.h"
