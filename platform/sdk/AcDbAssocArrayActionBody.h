// The host SDK's AcDbAssocArrayActionBody.h: associative arrays.
#pragma once
#include "db/dbblkref.h"
