// The host SDK's dbobjptr.h: smart pointers that open objects.
#pragma once
#include "db/dbobject.h"
