// The host SDK's dbidar.h: arrays of object ids.
#pragma once
#include "db/database.h"
