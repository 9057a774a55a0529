// The host SDK's imgent.h: image entities and wipeouts.
#pragma once
#include "db/dbwipeout.h"
