// The system's objidl.h: streams and global memory.
#pragma once
#include "win/stream.h"
