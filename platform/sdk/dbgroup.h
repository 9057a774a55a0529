// The host SDK's dbgroup.h: groups.
#pragma once
#include "db/dbgroup.h"
