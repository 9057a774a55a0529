// The host SDK's dbhatch.h: hatches.
#pragma once
#include "db/dbhatch.h"
