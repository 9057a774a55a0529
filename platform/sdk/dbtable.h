// The host SDK's dbtable.h: tables.
#pragma once
#include "db/dbpieces.h"
