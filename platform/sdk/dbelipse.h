// The host SDK's dbelipse.h: ellipses.
#pragma once
#include "db/dbellipse.h"
