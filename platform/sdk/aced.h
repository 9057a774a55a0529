// The host SDK's aced.h: the editor and its command stack.
#pragma once
#include "ed/aced.h"
