// The host SDK's dbid.h: object ids.
#pragma once
#include "db/dbid.h"
